#pragma once
#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Errors.h"

namespace eng {

// Base of everything a Ref can point at (objects and components). Each instance owns a slot in
// one table; a handle is the slot index and the slot's generation, so a handle to a destroyed
// instance reads as empty instead of dangling.
class Handled {
   public:
    Handled();
    Handled(const Handled&) = delete;
    Handled& operator=(const Handled&) = delete;
    virtual ~Handled();

    uint32_t SlotIndex() const { return slot; }
    uint32_t SlotGeneration() const { return generation; }

    static Handled* Resolve(uint32_t index, uint32_t generation);

   private:
    uint32_t slot;
    uint32_t generation;
};

std::string DemangledName(const std::type_info& t);

template <class T>
class Ref {
   public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        if (p) {
            index = p->SlotIndex() + 1;
            generation = p->SlotGeneration();
        }
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : Ref(o.Get()) {}

    // Null when unset or when the target is gone.
    T* Get() const {
        if (index == 0) return nullptr;
        return static_cast<T*>(Handled::Resolve(index - 1, generation));
    }
    // Reaching through an empty reference stops the current operation (see Guard).
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { index = generation = 0; }

   private:
    T* Checked() const {
        T* p = Get();
        if (!p)
            ThrowMissing((index == 0 ? "unset reference to " : "reference to a destroyed ") + DemangledName(typeid(T)));
        return p;
    }

    uint32_t index = 0;  // slot + 1; zero is null
    uint32_t generation = 0;
};

}  // namespace eng

#pragma once
#include <cstddef>
#include <iterator>
#include <string_view>

namespace eng {

// A fixed set of states that data, saves and scripts spell by name: specialise with
// CARSHOP_ENUM_NAMES and the field reads and writes as its name instead of a number.
template <class E>
struct EnumNames {
    static constexpr bool named = false;
};

template <class E>
requires EnumNames<E>::named std::string_view EnumName(E v) {
    auto i = static_cast<std::size_t>(v);
    return i < std::size(EnumNames<E>::names) ? EnumNames<E>::names[i] : std::string_view{};
}

template <class E>
requires EnumNames<E>::named bool EnumFromName(std::string_view name, E& out) {
    for (std::size_t i = 0; i < std::size(EnumNames<E>::names); ++i)
        if (EnumNames<E>::names[i] == name) {
            out = static_cast<E>(i);
            return true;
        }
    return false;
}

}  // namespace eng

// Names the enumerators of E in their order, at global scope: CARSHOP_ENUM_NAMES(Menu, "Garage", "Upgrade").
#define CARSHOP_ENUM_NAMES(E, ...)                                 \
    template <>                                                    \
    struct eng::EnumNames<E> {                                     \
        static constexpr bool named = true;                        \
        static constexpr std::string_view names[] = {__VA_ARGS__}; \
    }

#pragma once
#include <string>
#include <string_view>

#include "engine/core/Reflection.h"

namespace eng {
class World;
class Object;
class Component;
struct StaticTarget;
}  // namespace eng

namespace carshop {

// The object with that path ("/Root/Child/Leaf"), active or not; null when there is none.
eng::Object* FindObjectByPath(const eng::World& world, std::string_view path);

// Something in the running game that a script names:
//   "/Root/Child"               an object
//   "/Root/Child:Type.member"   a field or operation of that object's component of that type
//   "/Root/Child:Operation"     a message to every component of that object (calls only)
//   "Type.member"               a field or operation of the one component of that type in the open
//                               scenes (an active one first), or of the class-wide record of that name
struct ScriptTarget {
    std::string text;  // as written
    std::string path;
    std::string type;
    std::string member;

    // False with `why` when the text has none of these forms.
    static bool Parse(const std::string& text, ScriptTarget& out, std::string* why);

    bool HasPath() const { return !path.empty(); }
    bool HasMember() const { return !member.empty(); }

    // Checks against this build's registry, before anything runs. `fieldType` (may be null)
    // receives the field's type; `arg` the operation's argument kind (None for a message).
    bool CheckField(const eng::FieldType** fieldType, std::string* why) const;
    bool CheckMethod(eng::ArgKind* arg, std::string* why) const;

    // At run time.
    bool ReadField(eng::World& world, eng::Value& out, std::string* why) const;
    bool WriteField(eng::World& world, const eng::Value& value, std::string* why) const;
    // Runs the operation inside the error boundary (a failure inside it is an engine error line,
    // not a failed step); false when there is nothing to call or the argument does not fit.
    bool Call(eng::World& world, const eng::Value& arg, bool hasArg, std::string* why) const;
    // The object itself, or the object (or component) a field refers to.
    bool ResolveObject(eng::World& world, eng::Object*& object, eng::Component** component, std::string* why) const;

   private:
    struct Owner {
        eng::Object* object = nullptr;
        eng::Component* component = nullptr;
        const eng::StaticTarget* record = nullptr;
    };
    bool ResolveOwner(eng::World& world, Owner& owner, std::string* why) const;
};

}  // namespace carshop

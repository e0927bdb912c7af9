/*
 * Turns the text by which a script names something in the game into a target, and acts on it.
 * Parse splits the text into path, type and member; CheckField and CheckMethod then test those
 * names against the registry without a world, so a script can be checked before it runs.
 * ReadField, WriteField and Call go through ResolveOwner, which searches the world anew on each
 * call and keeps no pointer in the target, so a step sees objects that earlier steps made or
 * removed. ResolveObject builds on ReadField to follow a reference. A failure returns false with
 * its sentence in `why`.
 */
#include "app/ScriptTarget.h"

#include "app/ScriptValue.h"
#include "engine/core/Errors.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/StaticTargets.h"

namespace carshop {

namespace {

// Lets a caller set the message and leave in one return statement. `why` must point to a string;
// on success the callers leave it as it was.
bool Fail(std::string* why, const std::string& msg) {
    *why = msg;
    return false;
}

// The wording completes the messages in CheckArgument, such as "needs an argument (a whole
// number)".
const char* ArgName(eng::ArgKind k) {
    switch (k) {
        case eng::ArgKind::None:
            return "no argument";
        case eng::ArgKind::Bool:
            return "true or false";
        case eng::ArgKind::Int:
            return "a whole number";
        case eng::ArgKind::Float:
            return "a number";
        case eng::ArgKind::String:
            return "a text";
        case eng::ArgKind::Vec3:
            return "a vector [x, y, z]";
        case eng::ArgKind::Color:
            return "a colour [r, g, b, a]";
        case eng::ArgKind::Object:
            return "an object \"@/path\"";
    }
    // Reached only by a value outside the cases above. With no default case, a compiler that warns
    // about unhandled enumerators points here when a kind is added.
    return "?";
}

// `hasArg` is separate from `arg` because a script may pass null as a real argument. Presence is
// tested first, so a missing argument is reported as missing and not as a value that does not fit.
bool CheckArgument(const std::string& label, eng::ArgKind kind, const eng::Value& arg, bool hasArg, std::string* why) {
    if (kind == eng::ArgKind::None && hasArg) return Fail(why, label + " takes no argument");
    if (kind != eng::ArgKind::None && !hasArg) return Fail(why, label + " needs an argument (" + ArgName(kind) + ")");
    if (!ArgumentFits(kind, arg))
        return Fail(why,
                    "the argument " + arg.ToString() + " does not fit " + label + ", which takes " + ArgName(kind));
    return true;
}

}  // namespace

eng::Object* FindObjectByPath(const eng::World& world, std::string_view path) {
    if (path.empty() || path[0] != '/') return nullptr;
    // Without its leading slash "/Root/Child/Leaf" splits at the first remaining one: the root's
    // name is "Root" and FindChild gets "Child/Leaf". With no slash left, substr takes the whole
    // rest as the root's name.
    path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (auto& r : world.Roots()) {
        // Roots may share a name, so a root without the wanted child does not end the search; the
        // next one of that name is tried.
        if (r->name != rootName || r->IsDestroyed()) continue;
        eng::Object* o = slash == std::string_view::npos ? r.get() : r->FindChild(path.substr(slash + 1));
        if (o && !o->IsDestroyed()) return o;
    }
    return nullptr;
}

// `out` is reset first, and on failure it may be left partly filled. "/Root/Child:Lamp.on" gives
// path "/Root/Child", type "Lamp" and member "on"; "Lamp.on" gives the same type and member with
// an empty path.
bool ScriptTarget::Parse(const std::string& text, ScriptTarget& out, std::string* why) {
    out = ScriptTarget{};
    out.text = text;
    std::string rest = text;
    if (!text.empty() && text[0] == '/') {
        // The last colon separates path from member. A dot in the path does no harm, since only
        // the text after that colon is searched for one.
        size_t colon = text.rfind(':');
        out.path = text.substr(0, colon);
        // Refuses "/" alone, an empty path before the colon such as "/:x", and a trailing slash.
        if (out.path.size() < 2 || out.path.back() == '/')
            return Fail(why, "\"" + text + "\" is not an object path like \"/Root/Child\"");
        if (colon == std::string::npos) return true;
        rest = text.substr(colon + 1);
        // No dot after the colon means a message: the type stays empty, and that empty type is how
        // CheckMethod, ResolveOwner and Call recognise it.
        if (rest.find('.') == std::string::npos) {
            out.member = rest;
            if (rest.empty()) return Fail(why, "\"" + text + "\" names nothing after the ':'");
            return true;
        }
    }
    // The first dot splits, so "A.b.c" is type "A" and member "b.c". Both sides must be non-empty.
    size_t dot = rest.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == rest.size())
        return Fail(why, "\"" + text + "\" is neither \"Type.member\" nor \"/Object/Path[:Type.member]\"");
    out.type = rest.substr(0, dot);
    out.member = rest.substr(dot + 1);
    return true;
}

// A class-wide value of a component type ("GasButton.pressed") belongs to the class, not to a
// component in the scene: a record of the type's name that has the member answers first.
static const eng::StaticTarget* ClassWideRecord(const ScriptTarget& t) {
    // A path names one particular object, so the class-wide record is not considered for it.
    if (t.HasPath()) return nullptr;
    const eng::StaticTarget* s = eng::StaticTargets::Find(t.type);
    return s && (s->FindField(t.member) || s->FindMethod(t.member)) ? s : nullptr;
}

bool ScriptTarget::CheckField(const eng::FieldType** fieldType, std::string* why) const {
    if (fieldType) *fieldType = nullptr;
    if (type.empty())
        return Fail(why, "\"" + text + "\" names no field: write \"Type.field\" or \"/Object/Path:Type.field\"");
    // Same order as ResolveOwner: a record that has the member comes before a component type of
    // the same name.
    if (const eng::StaticTarget* s = ClassWideRecord(*this); s && s->FindField(member)) {
        if (fieldType) *fieldType = &s->FindField(member)->type;
        return true;
    }
    if (const eng::TypeInfo* t = eng::Registry::Find(type)) {
        const eng::FieldInfo* f = t->FindField(member);
        if (!f) return Fail(why, type + " has no field \"" + member + "\"");
        if (fieldType) *fieldType = &f->type;
        return true;
    }
    // A record that lacks the field gets the message about the field rather than the one about an
    // unknown type.
    if (const eng::StaticTarget* s = HasPath() ? nullptr : eng::StaticTargets::Find(type)) {
        const eng::StaticField* f = s->FindField(member);
        if (!f) return Fail(why, type + " has no field \"" + member + "\"");
        if (fieldType) *fieldType = &f->type;
        return true;
    }
    return Fail(why, "there is no component type or class-wide record named \"" + type + "\"");
}

bool ScriptTarget::CheckMethod(eng::ArgKind* arg, std::string* why) const {
    *arg = eng::ArgKind::None;
    if (!HasMember())
        return Fail(why,
                    "\"" + text + "\" names no operation: write \"Type.Operation\" or \"/Object/Path:Type.Operation\"");
    // `arg` stays None here, which for a message does not mean that an argument is refused: Call
    // passes it on without checking its kind.
    if (type.empty()) return true;  // a message: its receivers are only known at run time
    if (const eng::StaticTarget* s = ClassWideRecord(*this); s && s->FindMethod(member)) {
        *arg = s->FindMethod(member)->arg;
        return true;
    }
    if (const eng::TypeInfo* t = eng::Registry::Find(type)) {
        const eng::MethodInfo* m = t->FindMethod(member);
        if (!m) return Fail(why, type + " has no operation \"" + member + "\"");
        *arg = m->arg;
        return true;
    }
    if (const eng::StaticTarget* s = HasPath() ? nullptr : eng::StaticTargets::Find(type)) {
        const eng::StaticMethod* m = s->FindMethod(member);
        if (!m) return Fail(why, type + " has no operation \"" + member + "\"");
        *arg = m->arg;
        return true;
    }
    return Fail(why, "there is no component type or class-wide record named \"" + type + "\"");
}

// On success either `record` is set alone, or `object` is set, with `component` beside it unless
// the target is a message or a bare path. Callers test `record` first.
bool ScriptTarget::ResolveOwner(eng::World& world, Owner& owner, std::string* why) const {
    if (HasPath()) {
        owner.object = FindObjectByPath(world, path);
        if (!owner.object) return Fail(why, "there is no object " + path);
        if (type.empty()) return true;
        owner.component = owner.object->GetComponentByName(type);
        if (!owner.component) return Fail(why, path + " has no " + type);
        return true;
    }
    // Must come before the component search, or a class-wide value would be looked for on an
    // instance in the scene.
    if ((owner.record = ClassWideRecord(*this))) return true;
    owner.component = world.FindComponentByName(type, false);
    // Inactive components are searched only after the active ones gave nothing, so an active one
    // wins.
    if (!owner.component) owner.component = world.FindComponentByName(type, true);
    if (owner.component) {
        owner.object = owner.component->OwnerObject();
        return true;
    }
    // Last resort: a record without the member still resolves, and the caller then reports the
    // missing member by name.
    owner.record = eng::StaticTargets::Find(type);
    if (!owner.record) return Fail(why, "there is no " + type + " in the open scenes");
    return true;
}

bool ScriptTarget::ReadField(eng::World& world, eng::Value& out, std::string* why) const {
    Owner o;
    if (!ResolveOwner(world, o, why)) return false;
    if (o.record) {
        const eng::StaticField* f = o.record->FindField(member);
        if (!f) return Fail(why, type + " has no field \"" + member + "\"");
        out = f->get();
        return true;
    }
    // The component is null when the target has a path but no type, so a message or a bare path
    // fails here with a reason instead of being dereferenced.
    const eng::FieldInfo* f = o.component && o.component->Type() ? o.component->Type()->FindField(member) : nullptr;
    if (!f) return Fail(why, text + ": " + type + " has no field \"" + member + "\"");
    out = f->get(*o.component);
    return true;
}

bool ScriptTarget::WriteField(eng::World& world, const eng::Value& value, std::string* why) const {
    Owner o;
    if (!ResolveOwner(world, o, why)) return false;
    bool fits = false;
    if (o.record) {
        const eng::StaticField* f = o.record->FindField(member);
        if (!f) return Fail(why, type + " has no field \"" + member + "\"");
        // The setter itself tells whether the value converts; both branches share the one message
        // below.
        fits = f->set(value);
    } else {
        const eng::FieldInfo* f = o.component && o.component->Type() ? o.component->Type()->FindField(member) : nullptr;
        if (!f) return Fail(why, text + ": " + type + " has no field \"" + member + "\"");
        fits = f->set(*o.component, value);
    }
    if (!fits) return Fail(why, "the value " + value.ToString() + " (" + value.KindName() + ") does not fit " + text);
    return true;
}

bool ScriptTarget::Call(eng::World& world, const eng::Value& arg, bool hasArg, std::string* why) const {
    Owner o;
    if (!ResolveOwner(world, o, why)) return false;
    if (type.empty()) {
        // SendMessage returns how many components took the message; zero is the only failure a
        // message can report.
        if (o.object->SendMessage(member, arg) == 0)
            return Fail(why, "no component of " + path + " has an operation \"" + member + "\"");
        return true;
    }
    if (o.record) {
        const eng::StaticMethod* m = o.record->FindMethod(member);
        if (!m) return Fail(why, type + " has no operation \"" + member + "\"");
        if (!CheckArgument(text, m->arg, arg, hasArg, why)) return false;
        // The step counts as done even when the operation fails inside the guard; see the header.
        eng::Guard(type, m->name.c_str(), [&] { m->invoke(arg); });
        return true;
    }
    // `component` is set here: ResolveOwner fails for a typed target that has neither a component
    // nor a record.
    const eng::MethodInfo* m = o.component->Type() ? o.component->Type()->FindMethod(member) : nullptr;
    if (!m) return Fail(why, type + " has no operation \"" + member + "\"");
    if (!CheckArgument(text, m->arg, arg, hasArg, why)) return false;
    eng::Component* c = o.component;
    eng::Guard(c, m->name.c_str(), [&] { m->invoke(*c, arg); });
    return true;
}

bool ScriptTarget::ResolveObject(eng::World& world, eng::Object*& object, eng::Component** component,
                                 std::string* why) const {
    object = nullptr;
    if (component) *component = nullptr;
    // Without a member the target is the object at the path; otherwise the member must be a field
    // holding a reference, and that reference is followed.
    if (!HasMember()) {
        object = FindObjectByPath(world, path);
        if (!object) return Fail(why, "there is no object " + path);
        return true;
    }
    eng::Value v;
    if (!ReadField(world, v, why)) return false;
    object = v.ToObject();
    // The held value goes into the message, which tells an empty reference from a field of another
    // kind.
    if (!object) return Fail(why, text + " refers to no object (it holds " + v.ToString() + ")");
    if (component) *component = v.ToComponent();
    return true;
}

}  // namespace carshop

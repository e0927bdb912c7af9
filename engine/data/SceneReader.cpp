/*
 * Builds object trees from JSON text, for scenes and for templates. Reading takes two passes:
 * ReadNode creates objects, components and plain field values from the top down and queues fields
 * that can hold references, then ResolvePending looks those up once the whole file stands. A
 * ReadContext carries the queue, the file name for messages and the object count through both.
 * Helpers report bad data by throwing; the two text readers near the end catch it and hand back a
 * message instead of objects. A nested template comes through Resources, which may run this reader
 * again with a context of its own.
 */
#include "engine/data/SceneReader.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/data/Json.h"
#include "engine/data/Resources.h"

using nlohmann::json;

namespace eng {

namespace {

// Carries a finished message from any depth of the reading up to the text readers, which catch it
// as std::exception.
struct DataError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A reference or a list holding references waits until every object of the file exists.
struct PendingRef {
    // Asked again when the queue is worked off; if the component is gone by then, the entry is
    // skipped.
    Ref<Component> component;
    const FieldInfo* field;
    json value;
    std::string objectPath;
    std::string fieldLabel;
    Object* fileRoot;  // relative references start here (null for a scene: the loaded roots)
};

// State of one file being read. sceneRoots is set for scenes only and points at the list still
// being filled, so absolute references can find objects that are not in the world yet.
struct ReadContext {
    World& world;
    std::string file;
    std::vector<PendingRef> pending;
    std::vector<std::unique_ptr<Object>>* sceneRoots = nullptr;
    size_t objects = 0;  // made so far, counting the copies of nested templates
    bool isTemplate = false;
};

// Never returns. A full message reads like "Scenes/Town.json, object /Car/Wheel, field layer:
// expected a whole number"; empty parts are left out.
[[noreturn]] void Fail(const ReadContext& ctx, const std::string& objectPath, const std::string& field,
                       const std::string& msg) {
    std::string s = ctx.file;
    if (!objectPath.empty()) s += ", object " + objectPath;
    if (!field.empty()) s += ", field " + field;
    throw DataError(s + ": " + msg);
}

std::string Describe(const json& j) { return JsonSnippet(j, 60); }

// Templates nest: without a cap, a few small files could ask for millions of objects.
constexpr size_t kMaxTemplateObjects = 20000;
// Object trees are walked recursively (copy, destroy, search): keep them shallow enough for any stack.
constexpr int kMaxObjectDepth = 128;

struct TreeSize {
    size_t objects = 0;
    int depth = 0;
};

// Walks with its own stack instead of recursion. The root counts as depth 1, so a root with one
// child that has one child gives 3 objects and depth 3.
TreeSize Measure(const Object& root) {
    TreeSize size;
    std::vector<std::pair<const Object*, int>> stack{{&root, 1}};
    while (!stack.empty()) {
        auto [o, d] = stack.back();
        stack.pop_back();
        ++size.objects;
        size.depth = std::max(size.depth, d);
        for (auto& c : o->Children()) stack.push_back({c.get(), d + 1});
    }
    return size;
}

// Must name every kind for which Convert calls resolve, because SetField converts all other kinds
// at once with a resolver that finds nothing. Lists count by their element type, at any nesting.
bool ContainsRefs(const FieldType& t) {
    if (t.kind == FieldKind::ObjectRef || t.kind == FieldKind::ComponentRef || t.kind == FieldKind::Binding)
        return true;
    return t.kind == FieldKind::List && t.element && ContainsRefs(*t.element);
}

// Numbers beyond a float's range are refused where they are read (IsNumberArray, FloatFits).
float Num(const json& j) { return static_cast<float>(j.get<double>()); }

// Whole numbers pass too. The limit is checked on the double, before Num narrows it.
bool FloatFits(const json& j) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    return std::isfinite(d) && std::fabs(d) <= double(std::numeric_limits<float>::max());
}

// Unsigned values are compared on their own, since a very large one would not survive the
// conversion to int64_t. 3000000000 is refused for its size, and 2.0 because it is stored as a
// floating-point number.
bool IntFits(const json& j) {
    if (!j.is_number_integer()) return false;
    if (j.is_number_unsigned()) return j.get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max());
    int64_t v = j.get<int64_t>();
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

// The length must match exactly, which is how callers tell a three-part colour from a four-part
// one.
bool IsNumberArray(const json& j, size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    for (auto& e : j)
        if (!FloatFits(e)) return false;
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Converts JSON to a Value of the field type; `resolve` turns a reference text into an object.
template <class Resolve>
Value Convert(ReadContext& ctx, const FieldType& t, const json& j, Resolve&& resolve, const std::string& path,
              const std::string& field) {
    // Always throws; the Value return type only lets the cases below write "return bad(...)".
    auto bad = [&](const char* expected) -> Value {
        Fail(ctx, path, field, std::string("expected ") + expected + ", found " + Describe(j));
    };
    switch (t.kind) {
        case FieldKind::Bool:
            if (!j.is_boolean()) return bad("true or false");
            return j.get<bool>();
        case FieldKind::Int:
            if (!IntFits(j)) return bad("a whole number from -2147483648 to 2147483647");
            return j.get<int>();
        case FieldKind::Float:
            if (!FloatFits(j)) return bad("a number within the range of a float");
            return Num(j);
        case FieldKind::String:
            if (!j.is_string()) return bad("a text");
            return j.get<std::string>();
        case FieldKind::Vec2:
            if (!IsNumberArray(j, 2)) return bad("[x, y]");
            return Vec2{Num(j[0]), Num(j[1])};
        case FieldKind::Vec3:
            if (!IsNumberArray(j, 3)) return bad("[x, y, z]");
            return Vec3{Num(j[0]), Num(j[1]), Num(j[2])};
        case FieldKind::Color:
            if (IsNumberArray(j, 3)) return Color{Num(j[0]), Num(j[1]), Num(j[2]), 1};
            if (IsNumberArray(j, 4)) return Color{Num(j[0]), Num(j[1]), Num(j[2]), Num(j[3])};
            if (j.is_string()) {
                std::string s = j.get<std::string>();
                // Six digits leave alpha at 1, eight set it. "#ff8000" runs three rounds: ff gives
                // 255/255 = 1, 80 gives 128/255 = about 0.502, 00 gives 0.
                if (!s.empty() && s[0] == '#' && (s.size() == 7 || s.size() == 9)) {
                    float c[4] = {0, 0, 0, 1};
                    bool ok = true;
                    for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
                        int hi = HexDigit(s[1 + 2 * i]), lo = HexDigit(s[2 + 2 * i]);
                        // A bad digit makes c[i] meaningless, but ok keeps the array from being
                        // used and the text is reported below.
                        if (hi < 0 || lo < 0) ok = false;
                        c[i] = (hi * 16 + lo) / 255.0f;
                    }
                    if (ok) return Color{c[0], c[1], c[2], c[3]};
                }
            }
            return bad("a colour [r, g, b, a] or \"#rrggbb\"");
        case FieldKind::ObjectRef:
        // Both kinds yield the Object that the path names. Whether it suits the field is decided
        // by the field's set function, and ResolvePending reports a refusal. A JSON null clears
        // the reference.
        case FieldKind::ComponentRef: {
            if (j.is_null()) return Value{};
            if (!j.is_string() || j.get<std::string>().empty() || j.get<std::string>()[0] != '@')
                return bad("a reference \"@/path\"");
            Object* o = resolve(j.get<std::string>());
            if (!o) Fail(ctx, path, field, "the reference " + j.get<std::string>() + " names no object");
            return Value(o);
        }
        case FieldKind::Resource: {
            if (j.is_null()) return Value{std::shared_ptr<Resource>()};
            if (!j.is_string()) return bad("a resource path");
            auto r = ctx.world.GetResources().Load(j.get<std::string>(), t.resourceType);
            // Unlike a bad reference, a missing resource does not stop the file: it leaves a
            // warning, and the field gets a null pointer.
            if (!r)
                Log::Warning(ctx.file + ", object " + path + ", field " + field + ": no " + t.resourceType + " \"" +
                             j.get<std::string>() + "\"");
            return Value{r};
        }
        case FieldKind::Binding: {
            if (!j.is_object() || !j.contains("call") || !j["call"].is_string())
                return bad("a binding {\"target\": \"@/path\", \"call\": \"Type.Operation\"}");
            // Unknown keys are refused, so a misspelt "target" is reported instead of quietly
            // giving a binding without one.
            for (auto& [k, v] : j.items())
                if (k != "target" && k != "call" && k != "arg")
                    Fail(ctx, path, field, "a binding has no property " + k);
            // A call that names no operation would fail only when the button is pressed: say so now.
            if (std::string call = j["call"].get<std::string>(); call.find('.') != std::string::npos) {
                // Splits at the first dot: "Door.Open" gives type Door and operation Open. A call
                // without a dot skips this check and is stored as written.
                std::string typeName = call.substr(0, call.find('.')), op = call.substr(call.find('.') + 1);
                const TypeInfo* type = Registry::Find(typeName);
                if (!type)
                    Fail(ctx, path, field,
                         "the binding calls " + call + ", but there is no component type " + typeName);
                if (!type->FindMethod(op))
                    Fail(ctx, path, field,
                         "the binding calls " + call + ", but " + typeName + " has no operation " + op);
            }
            Object* o = nullptr;
            if (j.contains("target")) {
                auto& tj = j["target"];
                if (!tj.is_string() || tj.get<std::string>().empty() || tj.get<std::string>()[0] != '@')
                    return bad("a binding target \"@/path\"");
                o = resolve(tj.get<std::string>());
                if (!o) Fail(ctx, path, field, "the binding target " + tj.get<std::string>() + " names no object");
            }
            // The order is fixed: target, call, then the argument if there is one. Without a
            // target the first item holds a null object, so the call stays second.
            ValueList l{Value(o), Value(j["call"].get<std::string>())};
            if (j.contains("arg")) {
                // The order of the tests decides the type. 3 becomes an int and 3.5 a float, while
                // 3000000000 fits neither branch and is refused instead of being rounded. A text
                // that starts with "@" is a reference, so it cannot be passed as plain text.
                auto& a = j["arg"];
                if (a.is_boolean())
                    l.push_back(a.get<bool>());
                else if (IntFits(a))
                    l.push_back(a.get<int>());
                else if (FloatFits(a) && !a.is_number_integer())
                    l.push_back(Num(a));
                else if (a.is_string() && !a.get<std::string>().empty() && a.get<std::string>()[0] == '@') {
                    Object* ao = resolve(a.get<std::string>());
                    if (!ao)
                        Fail(ctx, path, field, "the binding argument " + a.get<std::string>() + " names no object");
                    l.push_back(Value(ao));
                } else if (a.is_string())
                    l.push_back(a.get<std::string>());
                else if (IsNumberArray(a, 3))
                    l.push_back(Vec3{Num(a[0]), Num(a[1]), Num(a[2])});
                else if (IsNumberArray(a, 4))
                    l.push_back(Color{Num(a[0]), Num(a[1]), Num(a[2]), Num(a[3])});
                else
                    return bad("a binding argument (bool, number, text, @reference, [x,y,z] or [r,g,b,a])");
            }
            return l;
        }
        case FieldKind::List: {
            if (!j.is_array()) return bad("a list");
            ValueList list;
            // Each element adds its index to the label, so an error names the exact place, such as
            // "Route.points[2]". One bad element fails the whole list.
            for (size_t i = 0; i < j.size(); ++i)
                list.push_back(Convert(ctx, *t.element, j[i], resolve, path, field + "[" + std::to_string(i) + "]"));
            return list;
        }
    }
    return Value{};
}

// Expects a text that starts with "@", as Convert has checked. Inside a template "@." is the
// file's root and "@Wheel" is searched from that root; "@/Car/Wheel" starts at a root object named
// Car. A scene has no file root, so there "@Car/Wheel" means the same as "@/Car/Wheel" and "@."
// finds nothing.
Object* ResolvePath(ReadContext& ctx, Object* fileRoot, const std::string& ref) {
    std::string p = ref.substr(1);
    if (p == ".") return fileRoot;
    bool absolute = !p.empty() && p[0] == '/';
    if (absolute) p = p.substr(1);
    if (!absolute && fileRoot) return p.empty() ? fileRoot : fileRoot->FindChild(p);
    size_t slash = p.find('/');
    std::string rootName = p.substr(0, slash);
    std::string rest = slash == std::string::npos ? "" : p.substr(slash + 1);
    // A root with the right name but without the rest of the path gives null, so the search goes
    // on to later roots of the same name.
    auto tryRoot = [&](Object* r) -> Object* {
        if (r->name != rootName) return nullptr;
        return rest.empty() ? r : r->FindChild(rest);
    };
    // Roots of the file being read come before those in the world, so a scene's own Car wins over
    // a Car that is already there.
    if (ctx.sceneRoots)
        for (auto& r : *ctx.sceneRoots)
            if (auto o = tryRoot(r.get())) return o;
    for (auto& r : ctx.world.Roots())
        if (auto o = tryRoot(r.get())) return o;
    return nullptr;
}

// Sets one field now, or queues it if its type can hold references, since the object it names may
// come later in the file. Errors in a queued value therefore show up only in ResolvePending.
void SetField(ReadContext& ctx, Component& c, const TypeInfo& type, const std::string& fieldName, const json& value,
              const std::string& objectPath, Object* fileRoot) {
    const FieldInfo* f = type.FindField(fieldName);
    std::string label = type.name + "." + fieldName;
    if (!f) Fail(ctx, objectPath, label, "no such field");
    if (ContainsRefs(f->type)) {
        // The JSON value is copied into the queue along with the path and label, so a late failure
        // is reported just like an early one.
        ctx.pending.push_back({Ref<Component>(&c), f, value, objectPath, label, fileRoot});
        return;
    }
    Value v = Convert(
        ctx, f->type, value, [](const std::string&) { return nullptr; }, objectPath, label);
    // The value had the right JSON shape, yet the field itself may still refuse it.
    if (!f->set(c, v)) Fail(ctx, objectPath, label, "the value " + Describe(value) + " does not fit");
}

Vec3 ReadVec3(ReadContext& ctx, const json& j, const std::string& path, const char* field) {
    if (!IsNumberArray(j, 3)) Fail(ctx, path, field, "expected [x, y, z], found " + Describe(j));
    return {Num(j[0]), Num(j[1]), Num(j[2])};
}

// Adds to the components the object already has, so on a template copy the listed ones join the
// copied ones.
void ReadComponents(ReadContext& ctx, Object& o, const json& list, const std::string& path, Object* fileRoot) {
    if (!list.is_array()) Fail(ctx, path, "components", "expected a list");
    for (auto& cj : list) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
            Fail(ctx, path, "components", "each component needs a \"type\"");
        std::string typeName = cj["type"].get<std::string>();
        const TypeInfo* t = Registry::Find(typeName);
        // A registered type without a create function cannot be made from data and is reported
        // like an unknown one.
        if (!t || !t->create) Fail(ctx, path, typeName, "unknown component type");
        auto c = t->create();
        // Keeps access to the component after its ownership moves to the object on the next line.
        Component* raw = c.get();
        o.AttachComponent(std::move(c));
        // This json type keeps its keys sorted, so fields are set in key order, not in the order
        // of the file.
        for (auto& [k, v] : cj.items()) {
            if (k == "type") continue;
            if (k == "enabled") {
                if (!v.is_boolean()) Fail(ctx, path, typeName + ".enabled", "expected true or false");
                raw->SetEnabled(v.get<bool>());
                continue;
            }
            SetField(ctx, *raw, *t, k, v, path, fileRoot);
        }
    }
}

std::unique_ptr<Object> ReadNode(ReadContext& ctx, const json& j, const std::string& parentPath, Object* fileRoot,
                                 bool isFileRoot, int depth);

// Changes components that the template copy brought along; the shared template stays as it is.
// ReadNode calls this before it reads the node's own "components" and "children", so a key cannot
// reach those.
void ApplyOverrides(ReadContext& ctx, Object& o, const json& ov, const std::string& path, Object* fileRoot) {
    if (!ov.is_object()) Fail(ctx, path, "overrides", "expected an object of \"[Child/Path:]Type.field\": value");
    for (auto& [key, v] : ov.items()) {
        std::string target = key, member = key;
        Object* obj = &o;
        // "Body/Door:Hinge.angle" means child Body/Door, component Hinge, field angle. Without a
        // colon the key refers to the node itself.
        if (auto colon = key.find(':'); colon != std::string::npos) {
            obj = o.FindChild(key.substr(0, colon));
            if (!obj) Fail(ctx, path, key, "the template has no child " + key.substr(0, colon));
            member = key.substr(colon + 1);
        }
        auto dot = member.find('.');
        if (dot == std::string::npos) Fail(ctx, path, key, "expected Type.field");
        std::string typeName = member.substr(0, dot), field = member.substr(dot + 1);
        Component* c = obj->GetComponentByName(typeName);
        if (!c) Fail(ctx, path, key, "the object has no component " + typeName);
        // Switches the component itself. A value that is not a boolean falls through to SetField,
        // which treats "enabled" as a field name.
        if (field == "enabled" && v.is_boolean()) {
            c->SetEnabled(v.get<bool>());
            continue;
        }
        // For a child the path gets the part before the colon, so a message names the child and
        // not just the node that holds the overrides.
        SetField(ctx, *c, *c->Type(), field, v, path + (obj == &o ? "" : "/" + key.substr(0, key.find(':'))), fileRoot);
    }
}

// Touches only the properties that are present, so a template copy keeps its own name, position
// and flags for the rest.
void ReadTransformAndFlags(ReadContext& ctx, Object& o, const json& j, const std::string& path) {
    for (auto& [k, v] : j.items()) {
        if (k == "name") {
            if (!v.is_string()) Fail(ctx, path, "name", "expected a text");
            o.name = v.get<std::string>();
        } else if (k == "tag") {
            if (!v.is_string()) Fail(ctx, path, "tag", "expected a text");
            o.tag = v.get<std::string>();
        } else if (k == "layer") {
            if (!IntFits(v)) Fail(ctx, path, "layer", "expected a whole number");
            o.layer = v.get<int>();
        } else if (k == "active") {
            if (!v.is_boolean()) Fail(ctx, path, "active", "expected true or false");
            o.SetActive(v.get<bool>());
        } else if (k == "position") {
            o.SetLocalPosition(ReadVec3(ctx, v, path, "position"));
        } else if (k == "rotation") {
            o.SetLocalEulerAngles(ReadVec3(ctx, v, path, "rotation"));
        } else if (k == "scale") {
            // A single number scales all axes alike: 2 gives (2, 2, 2). Everything else must be a
            // list of three.
            if (FloatFits(v))
                o.SetLocalScale(Vec3::One() * Num(v));
            else
                o.SetLocalScale(ReadVec3(ctx, v, path, "scale"));
        } else if (k == "components" || k == "children" || k == "template" || k == "overrides" || k == "comment" ||
                   k == "keepAlive") {
        } else {
            Fail(ctx, path, k, "unknown object property");
        }
    }
}

// Makes one node and, through recursion, all below it. The order matters: both limits are checked
// before anything is copied, and the object exists before its properties, overrides, components
// and children are applied. If a step throws, the unique_ptr destroys the part built so far.
std::unique_ptr<Object> ReadNode(ReadContext& ctx, const json& j, const std::string& parentPath, Object* fileRoot,
                                 bool isFileRoot, int depth) {
    if (!j.is_object()) Fail(ctx, parentPath, "", "expected an object, found " + Describe(j));
    // Early name for error paths only; a name that is not a text is refused later, in
    // ReadTransformAndFlags.
    std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "Object";
    std::unique_ptr<Object> o;
    TreeSize size{1, 1};
    if (j.contains("template")) {
        if (!j["template"].is_string()) Fail(ctx, parentPath + "/" + name, "template", "expected a template path");
        std::string tp = j["template"].get<std::string>();
        auto t = ctx.world.GetResources().Load<Template>(tp);
        if (!t || !t->Root()) Fail(ctx, parentPath + "/" + name, "template", "no template \"" + tp + "\"");
        // The loaded tree already contains copies of the templates it uses, so measuring it covers
        // every level of nesting.
        size = Measure(*t->Root());
        if (!j.contains("name")) name = t->Root()->name;
    }
    // depth counts the levels above this node, starting at 0. A template 3 levels deep fits at
    // depth 125 (128) and is refused at 126 (129).
    if (depth + size.depth > kMaxObjectDepth)
        Fail(ctx, parentPath + "/" + name, "",
             "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    ctx.objects += size.objects;
    // Scenes are counted but not capped. A plain root with four copies of a 5000-object template
    // reaches 1 + 4 * 5000 = 20001 and is refused at the fourth copy, before that copy is made.
    if (ctx.isTemplate && ctx.objects > kMaxTemplateObjects)
        Fail(ctx, parentPath + "/" + name, "",
             "the template would create more than " + std::to_string(kMaxTemplateObjects) + " objects");
    if (j.contains("template")) {
        // Comes from the cache, which the Load above has filled, so the file is not read twice.
        auto t = ctx.world.GetResources().Load<Template>(j["template"].get<std::string>());
        o = ctx.world.CloneTree(*t->Root());
        if (!j.contains("name")) name = o->name;
    } else {
        o = std::make_unique<Object>(name);
    }
    std::string path = parentPath + "/" + name;
    // True only for the top node of a template; its children receive this pointer. Scenes pass
    // false, and fileRoot stays null throughout.
    if (isFileRoot && !fileRoot) fileRoot = o.get();
    ReadTransformAndFlags(ctx, *o, j, path);
    if (j.contains("overrides")) ApplyOverrides(ctx, *o, j["overrides"], path, fileRoot);
    if (j.contains("components")) ReadComponents(ctx, *o, j["components"], path, fileRoot);
    if (j.contains("children")) {
        if (!j["children"].is_array()) Fail(ctx, path, "children", "expected a list");
        // Listed children are added to those a template copy already has.
        for (auto& cj : j["children"]) World::AttachUnplaced(*o, ReadNode(ctx, cj, path, fileRoot, false, depth + 1));
    }
    return o;
}

// Call it once all nodes are read. The queue holds this file's entries alone, because a nested
// template resolves its own before Resources caches it. One reference that names nothing fails the
// whole file.
void ResolvePending(ReadContext& ctx) {
    for (auto& p : ctx.pending) {
        Component* c = p.component.Get();
        if (!c) continue;
        Value v = Convert(
            ctx, p.field->type, p.value, [&](const std::string& r) { return ResolvePath(ctx, p.fileRoot, r); },
            p.objectPath, p.fieldLabel);
        if (!p.field->set(*c, v))
            Fail(ctx, p.objectPath, p.fieldLabel,
                 "the reference " + Describe(p.value) + " has no component of the field's type");
    }
    ctx.pending.clear();
}

// The parser's message already begins with the label, so it is thrown as it is and not sent
// through Fail.
json ParseOrFail(const std::string& text, const std::string& label) {
    json j;
    std::string error;
    if (!ParseJson(text, label, j, &error)) throw DataError(error);
    return j;
}

}  // namespace

// Accepts either a bare list or an object with an "objects" list. On failure the result is empty,
// but "[]" also gives an empty result without an error, so the message tells the two apart.
std::vector<std::unique_ptr<Object>> ReadObjectsFromText(World& world, const std::string& text,
                                                         const std::string& label, std::string* error) {
    std::vector<std::unique_ptr<Object>> roots;
    ReadContext ctx{world, label, {}, &roots};
    try {
        json j = ParseOrFail(text, label);
        const json* list = &j;
        if (j.is_object()) {
            if (!j.contains("objects")) Fail(ctx, "", "objects", "a scene needs a list of \"objects\"");
            list = &j["objects"];
        }
        if (!list->is_array()) Fail(ctx, "", "objects", "expected a list of objects");
        // Adds exactly one root for each list item, in order; the keepAlive loop below relies on
        // equal indexes.
        for (auto& oj : *list) roots.push_back(ReadNode(ctx, oj, "", nullptr, false, 0));
        ResolvePending(ctx);
        // Roots marked keepAlive in data survive later loads.
        for (size_t i = 0; i < roots.size(); ++i)
            if ((*list)[i].is_object() && (*list)[i].value("keepAlive", false)) world.DontDestroyOnLoad(roots[i].get());
    } catch (const std::exception& e) {
        *error = e.what();
        // Nothing half-built gets out: one bad object discards the whole scene.
        roots.clear();
    }
    return roots;
}

std::string SceneFilePath(const World& world, const std::string& name) {
    return world.dataDirectory + "/Scenes/" + name + ".json";
}

bool SceneFileExists(const World& world, const std::string& name) {
    // A scene name is a plain file name without its extension. Names with "/" or ".." count as
    // missing, without a look at the disk.
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(SceneFilePath(world, name), ec);
}

std::vector<std::unique_ptr<Object>> ReadScene(World& world, const std::string& name, std::string* error) {
    if (!SceneFileExists(world, name)) {
        *error = "there is no scene named \"" + name + "\"";
        return {};
    }
    std::string label = "Scenes/" + name + ".json";
    std::string text;
    // A file that exists but cannot be read ends here, with the message from ReadTextFile.
    if (!ReadTextFile(SceneFilePath(world, name), label, text, error)) return {};
    return ReadObjectsFromText(world, text, label, error);
}

// file is the path that is opened; label is the resource path without extension, used for
// messages.
std::unique_ptr<Object> ReadTemplateFile(World& world, const std::string& file, const std::string& label,
                                         std::string* error) {
    std::string text;
    if (!ReadTextFile(file, "Resources/" + label + ".json", text, error)) return nullptr;
    return ReadTemplateText(world, text, label, error);
}

// The text must hold a single object, which becomes the root; a list is refused by ReadNode.
// References are resolved before the tree is returned, so Resources never caches one with entries
// still queued. Without sceneRoots, absolute references search only the roots already in the
// world.
std::unique_ptr<Object> ReadTemplateText(World& world, const std::string& text, const std::string& label,
                                         std::string* error) {
    ReadContext ctx{world, "Resources/" + label + ".json", {}, nullptr};
    ctx.isTemplate = true;
    try {
        json j = ParseOrFail(text, ctx.file);
        auto root = ReadNode(ctx, j, "", nullptr, true, 0);
        ResolvePending(ctx);
        return root;
    } catch (const std::exception& e) {
        *error = e.what();
        return nullptr;
    }
}

}  // namespace eng

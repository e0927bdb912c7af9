#include "engine/data/SceneReader.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"

using nlohmann::json;

namespace eng {

namespace {

struct DataError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A reference or a list holding references waits until every object of the file exists.
struct PendingRef {
    Ref<Component> component;
    const FieldInfo* field;
    json value;
    std::string objectPath;
    std::string fieldLabel;
    Object* fileRoot;  // relative references start here (null for a scene: the loaded roots)
};

struct ReadContext {
    World& world;
    std::string file;
    std::vector<PendingRef> pending;
    std::vector<std::unique_ptr<Object>>* sceneRoots = nullptr;
};

[[noreturn]] void Fail(const ReadContext& ctx, const std::string& objectPath, const std::string& field, const std::string& msg) {
    std::string s = ctx.file;
    if (!objectPath.empty()) s += ", object " + objectPath;
    if (!field.empty()) s += ", field " + field;
    throw DataError(s + ": " + msg);
}

std::string Describe(const json& j) {
    std::string d = j.dump();
    if (d.size() > 60) d = d.substr(0, 57) + "...";
    return d;
}

bool ContainsRefs(const FieldType& t) {
    if (t.kind == FieldKind::ObjectRef || t.kind == FieldKind::ComponentRef || t.kind == FieldKind::Binding) return true;
    return t.kind == FieldKind::List && t.element && ContainsRefs(*t.element);
}

float Num(const json& j) { return j.get<float>(); }

bool IsNumberArray(const json& j, size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    for (auto& e : j)
        if (!e.is_number()) return false;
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
    auto bad = [&](const char* expected) -> Value { Fail(ctx, path, field, std::string("expected ") + expected + ", found " + Describe(j)); };
    switch (t.kind) {
        case FieldKind::Bool:
            if (!j.is_boolean()) return bad("true or false");
            return j.get<bool>();
        case FieldKind::Int:
            if (!j.is_number_integer()) return bad("a whole number");
            return j.get<int>();
        case FieldKind::Float:
            if (!j.is_number()) return bad("a number");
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
                if (!s.empty() && s[0] == '#' && (s.size() == 7 || s.size() == 9)) {
                    float c[4] = {0, 0, 0, 1};
                    bool ok = true;
                    for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
                        int hi = HexDigit(s[1 + 2 * i]), lo = HexDigit(s[2 + 2 * i]);
                        if (hi < 0 || lo < 0) ok = false;
                        c[i] = (hi * 16 + lo) / 255.0f;
                    }
                    if (ok) return Color{c[0], c[1], c[2], c[3]};
                }
            }
            return bad("a colour [r, g, b, a] or \"#rrggbb\"");
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef: {
            if (j.is_null()) return Value{};
            if (!j.is_string() || j.get<std::string>().empty() || j.get<std::string>()[0] != '@') return bad("a reference \"@/path\"");
            Object* o = resolve(j.get<std::string>());
            if (!o) Fail(ctx, path, field, "the reference " + j.get<std::string>() + " names no object");
            return Value(o);
        }
        case FieldKind::Resource: {
            if (j.is_null()) return Value{std::shared_ptr<Resource>()};
            if (!j.is_string()) return bad("a resource path");
            auto r = ctx.world.GetResources().Load(j.get<std::string>(), t.resourceType);
            if (!r) Log::Warning(ctx.file + ", object " + path + ", field " + field + ": no " + t.resourceType + " \"" + j.get<std::string>() + "\"");
            return Value{r};
        }
        case FieldKind::Binding: {
            if (!j.is_object() || !j.contains("call") || !j["call"].is_string()) return bad("a binding {\"target\": \"@/path\", \"call\": \"Type.Operation\"}");
            for (auto& [k, v] : j.items())
                if (k != "target" && k != "call" && k != "arg") Fail(ctx, path, field, "a binding has no property " + k);
            Object* o = nullptr;
            if (j.contains("target")) {
                auto& tj = j["target"];
                if (!tj.is_string() || tj.get<std::string>().empty() || tj.get<std::string>()[0] != '@') return bad("a binding target \"@/path\"");
                o = resolve(tj.get<std::string>());
                if (!o) Fail(ctx, path, field, "the binding target " + tj.get<std::string>() + " names no object");
            }
            ValueList l{Value(o), Value(j["call"].get<std::string>())};
            if (j.contains("arg")) {
                auto& a = j["arg"];
                if (a.is_boolean()) l.push_back(a.get<bool>());
                else if (a.is_number_integer()) l.push_back(a.get<int>());
                else if (a.is_number()) l.push_back(a.get<float>());
                else if (a.is_string() && !a.get<std::string>().empty() && a.get<std::string>()[0] == '@') {
                    Object* ao = resolve(a.get<std::string>());
                    if (!ao) Fail(ctx, path, field, "the binding argument " + a.get<std::string>() + " names no object");
                    l.push_back(Value(ao));
                } else if (a.is_string()) l.push_back(a.get<std::string>());
                else if (IsNumberArray(a, 3)) l.push_back(Vec3{Num(a[0]), Num(a[1]), Num(a[2])});
                else if (IsNumberArray(a, 4)) l.push_back(Color{Num(a[0]), Num(a[1]), Num(a[2]), Num(a[3])});
                else return bad("a binding argument (bool, number, text, @reference, [x,y,z] or [r,g,b,a])");
            }
            return l;
        }
        case FieldKind::List: {
            if (!j.is_array()) return bad("a list");
            ValueList list;
            for (size_t i = 0; i < j.size(); ++i)
                list.push_back(Convert(ctx, *t.element, j[i], resolve, path, field + "[" + std::to_string(i) + "]"));
            return list;
        }
    }
    return Value{};
}

Object* ResolvePath(ReadContext& ctx, Object* fileRoot, const std::string& ref) {
    std::string p = ref.substr(1);
    if (p == ".") return fileRoot;
    bool absolute = !p.empty() && p[0] == '/';
    if (absolute) p = p.substr(1);
    if (!absolute && fileRoot) return p.empty() ? fileRoot : fileRoot->FindChild(p);
    size_t slash = p.find('/');
    std::string rootName = p.substr(0, slash);
    std::string rest = slash == std::string::npos ? "" : p.substr(slash + 1);
    auto tryRoot = [&](Object* r) -> Object* {
        if (r->name != rootName) return nullptr;
        return rest.empty() ? r : r->FindChild(rest);
    };
    if (ctx.sceneRoots)
        for (auto& r : *ctx.sceneRoots)
            if (auto o = tryRoot(r.get())) return o;
    for (auto& r : ctx.world.Roots())
        if (auto o = tryRoot(r.get())) return o;
    return nullptr;
}

void SetField(ReadContext& ctx, Component& c, const TypeInfo& type, const std::string& fieldName, const json& value,
              const std::string& objectPath, Object* fileRoot) {
    const FieldInfo* f = type.FindField(fieldName);
    std::string label = type.name + "." + fieldName;
    if (!f) Fail(ctx, objectPath, label, "no such field");
    if (ContainsRefs(f->type)) {
        ctx.pending.push_back({Ref<Component>(&c), f, value, objectPath, label, fileRoot});
        return;
    }
    Value v = Convert(ctx, f->type, value, [](const std::string&) { return nullptr; }, objectPath, label);
    if (!f->set(c, v)) Fail(ctx, objectPath, label, "the value " + Describe(value) + " does not fit");
}

Vec3 ReadVec3(ReadContext& ctx, const json& j, const std::string& path, const char* field) {
    if (!IsNumberArray(j, 3)) Fail(ctx, path, field, "expected [x, y, z], found " + Describe(j));
    return {Num(j[0]), Num(j[1]), Num(j[2])};
}

void ReadComponents(ReadContext& ctx, Object& o, const json& list, const std::string& path, Object* fileRoot) {
    if (!list.is_array()) Fail(ctx, path, "components", "expected a list");
    for (auto& cj : list) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) Fail(ctx, path, "components", "each component needs a \"type\"");
        std::string typeName = cj["type"].get<std::string>();
        const TypeInfo* t = Registry::Find(typeName);
        if (!t || !t->create) Fail(ctx, path, typeName, "unknown component type");
        auto c = t->create();
        Component* raw = c.get();
        o.AttachComponent(std::move(c));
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

std::unique_ptr<Object> ReadNode(ReadContext& ctx, const json& j, const std::string& parentPath, Object* fileRoot, bool isFileRoot);

void ApplyOverrides(ReadContext& ctx, Object& o, const json& ov, const std::string& path, Object* fileRoot) {
    if (!ov.is_object()) Fail(ctx, path, "overrides", "expected an object of \"[Child/Path:]Type.field\": value");
    for (auto& [key, v] : ov.items()) {
        std::string target = key, member = key;
        Object* obj = &o;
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
        if (field == "enabled" && v.is_boolean()) {
            c->SetEnabled(v.get<bool>());
            continue;
        }
        SetField(ctx, *c, *c->Type(), field, v, path + (obj == &o ? "" : "/" + key.substr(0, key.find(':'))), fileRoot);
    }
}

void ReadTransformAndFlags(ReadContext& ctx, Object& o, const json& j, const std::string& path) {
    for (auto& [k, v] : j.items()) {
        if (k == "name") {
            if (!v.is_string()) Fail(ctx, path, "name", "expected a text");
            o.name = v.get<std::string>();
        } else if (k == "tag") {
            if (!v.is_string()) Fail(ctx, path, "tag", "expected a text");
            o.tag = v.get<std::string>();
        } else if (k == "layer") {
            if (!v.is_number_integer()) Fail(ctx, path, "layer", "expected a whole number");
            o.layer = v.get<int>();
        } else if (k == "active") {
            if (!v.is_boolean()) Fail(ctx, path, "active", "expected true or false");
            o.SetActive(v.get<bool>());
        } else if (k == "position") {
            o.SetLocalPosition(ReadVec3(ctx, v, path, "position"));
        } else if (k == "rotation") {
            o.SetLocalEulerAngles(ReadVec3(ctx, v, path, "rotation"));
        } else if (k == "scale") {
            if (v.is_number())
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

std::unique_ptr<Object> ReadNode(ReadContext& ctx, const json& j, const std::string& parentPath, Object* fileRoot, bool isFileRoot) {
    if (!j.is_object()) Fail(ctx, parentPath, "", "expected an object, found " + Describe(j));
    std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "Object";
    std::unique_ptr<Object> o;
    if (j.contains("template")) {
        if (!j["template"].is_string()) Fail(ctx, parentPath + "/" + name, "template", "expected a template path");
        std::string tp = j["template"].get<std::string>();
        auto t = ctx.world.GetResources().Load<Template>(tp);
        if (!t || !t->Root()) Fail(ctx, parentPath + "/" + name, "template", "no template \"" + tp + "\"");
        o = ctx.world.CloneTree(*t->Root());
        if (!j.contains("name")) name = o->name;
    } else {
        o = std::make_unique<Object>(name);
    }
    std::string path = parentPath + "/" + name;
    if (isFileRoot && !fileRoot) fileRoot = o.get();
    ReadTransformAndFlags(ctx, *o, j, path);
    if (j.contains("overrides")) ApplyOverrides(ctx, *o, j["overrides"], path, fileRoot);
    if (j.contains("components")) ReadComponents(ctx, *o, j["components"], path, fileRoot);
    if (j.contains("children")) {
        if (!j["children"].is_array()) Fail(ctx, path, "children", "expected a list");
        for (auto& cj : j["children"]) World::AttachUnplaced(*o, ReadNode(ctx, cj, path, fileRoot, false));
    }
    return o;
}

void ResolvePending(ReadContext& ctx) {
    for (auto& p : ctx.pending) {
        Component* c = p.component.Get();
        if (!c) continue;
        Value v = Convert(
            ctx, p.field->type, p.value, [&](const std::string& r) { return ResolvePath(ctx, p.fileRoot, r); }, p.objectPath,
            p.fieldLabel);
        if (!p.field->set(*c, v))
            Fail(ctx, p.objectPath, p.fieldLabel, "the reference " + Describe(p.value) + " has no component of the field's type");
    }
    ctx.pending.clear();
}

std::string ReadFileText(const std::string& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        *error = file + ": cannot be read";
        return {};
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

json ParseJson(const std::string& text, const std::string& label) {
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        size_t pos = std::min<size_t>(e.byte, text.size());
        int line = 1, col = 1;
        for (size_t i = 0; i + 1 < pos; ++i) {
            if (text[i] == '\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
        }
        std::string what = e.what();
        if (auto k = what.find("syntax error"); k != std::string::npos) what = what.substr(k);
        throw DataError(label + ": line " + std::to_string(line) + ", column " + std::to_string(col) + ": " + what);
    }
}

}  // namespace

std::vector<std::unique_ptr<Object>> ReadObjectsFromText(World& world, const std::string& text, const std::string& label,
                                                         std::string* error) {
    std::vector<std::unique_ptr<Object>> roots;
    ReadContext ctx{world, label, {}, &roots};
    try {
        json j = ParseJson(text, label);
        const json* list = &j;
        if (j.is_object()) {
            if (!j.contains("objects")) Fail(ctx, "", "objects", "a scene needs a list of \"objects\"");
            list = &j["objects"];
        }
        if (!list->is_array()) Fail(ctx, "", "objects", "expected a list of objects");
        for (auto& oj : *list) roots.push_back(ReadNode(ctx, oj, "", nullptr, false));
        ResolvePending(ctx);
        // Roots marked keepAlive in data survive later loads.
        for (size_t i = 0; i < roots.size(); ++i)
            if ((*list)[i].is_object() && (*list)[i].value("keepAlive", false)) world.DontDestroyOnLoad(roots[i].get());
    } catch (const std::exception& e) {
        *error = e.what();
        roots.clear();
    }
    return roots;
}

std::string SceneFilePath(const World& world, const std::string& name) { return world.dataDirectory + "/Scenes/" + name + ".json"; }

bool SceneFileExists(const World& world, const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(SceneFilePath(world, name), ec);
}

std::vector<std::unique_ptr<Object>> ReadScene(World& world, const std::string& name, std::string* error) {
    if (!SceneFileExists(world, name)) {
        *error = "there is no scene named \"" + name + "\"";
        return {};
    }
    std::string file = SceneFilePath(world, name);
    std::string text = ReadFileText(file, error);
    if (!error->empty()) return {};
    return ReadObjectsFromText(world, text, "Scenes/" + name + ".json", error);
}

std::unique_ptr<Object> ReadTemplateFile(World& world, const std::string& file, const std::string& label, std::string* error) {
    std::string text = ReadFileText(file, error);
    if (!error->empty()) return nullptr;
    ReadContext ctx{world, "Resources/" + label + ".json", {}, nullptr};
    try {
        json j = ParseJson(text, ctx.file);
        auto root = ReadNode(ctx, j, "", nullptr, true);
        ResolvePending(ctx);
        return root;
    } catch (const std::exception& e) {
        *error = e.what();
        return nullptr;
    }
}

}  // namespace eng

/*
 * Turns material files into Material objects and answers lookups of their named properties. The
 * loader is registered during static initialization; it checks the shape of the JSON first, then
 * goes through the top-level keys and fills the material's maps, and the first bad value ends the
 * load with a message and no material. Lookups take the opposite line: a name that is not set
 * gives a default instead of an error. Materials are handed out as shared pointers, so a holder
 * that wants to change one for itself takes a Clone first.
 */
#include "engine/render/Material.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/data/Json.h"
#include "engine/render/Texture.h"

namespace eng {

namespace {
// A material file (".mat", JSON):
//   { "shader": "CarPaint", "renderQueue": 2000,
//     "colors": { "_Color": [1, 0, 0, 1] }, "floats": { "_Glossiness": 0.9 },
//     "textures": { "_OverlayMainTex": "Vinyls/Plain/000" }, "vectors": { "_Offset": [0, 0, 0] } }
std::shared_ptr<Resource> LoadMaterial(Resources& res, const std::string& file, const std::string& path,
                                       std::string* error) {
    nlohmann::json j;
    if (!ReadJsonFile(file, "Resources/" + path + ".mat", j, error)) return nullptr;
    auto fail = [&](const std::string& what) -> std::shared_ptr<Resource> {
        *error = "Resources/" + path + ".mat: " + what;
        return nullptr;
    };
    // The range is tested as a double, before the cast: 1e39 is a valid JSON number but does not
    // fit a float, so it is refused.
    auto number = [](const nlohmann::json& n) {
        return n.is_number() && std::fabs(n.get<double>()) <= double(std::numeric_limits<float>::max());
    };
    // True for an array of from to to numbers, so a colour asks for 3 to 4 and a vector for
    // exactly 3.
    auto numbers = [&](const nlohmann::json& a, size_t from, size_t to) {
        if (!a.is_array() || a.size() < from || a.size() > to) return false;
        for (auto& e : a)
            if (!number(e)) return false;
        return true;
    };
    auto f = [](const nlohmann::json& n) { return static_cast<float>(n.get<double>()); };
    if (!j.is_object()) return fail("expected an object");
    // Done before the loop because items() also walks arrays, with "0", "1" and so on as keys. A
    // list given for a group would otherwise be stored under those names.
    for (const char* group : {"colors", "floats", "textures", "vectors"})
        if (j.contains(group) && !j[group].is_object())
            return fail(std::string(group) + " must be an object of named values");
    auto m = std::make_shared<Material>();
    // nlohmann::json keeps object keys sorted, so with several mistakes in a file the one reported
    // first goes by key, not by position in the file.
    for (auto& [k, v] : j.items()) {
        if (k == "shader") {
            // Stays false for a value that is not a string, so a wrong type and an unknown name
            // end in the same error.
            bool ok = false;
            if (v.is_string()) m->shader = Material::ShaderFromName(v.get<std::string>(), &ok);
            if (!ok) return fail("unknown shader " + JsonSnippet(v));
        } else if (k == "renderQueue") {
            if (!v.is_number_integer() || std::llabs(v.get<long long>()) > 1000000)
                return fail("renderQueue must be a whole number");
            m->renderQueue = v.get<int>();
        } else if (k == "colors") {
            for (auto& [name, c] : v.items()) {
                if (!numbers(c, 3, 4)) return fail("colour " + name + " must be [r, g, b(, a)]");
                // Alpha may be left out: [1, 0, 0] becomes opaque red, (1, 0, 0, 1).
                m->SetColor(name, {f(c[0]), f(c[1]), f(c[2]), c.size() == 4 ? f(c[3]) : 1.0f});
            }
        } else if (k == "floats") {
            for (auto& [name, x] : v.items()) {
                if (!number(x)) return fail("float " + name + " must be a number");
                m->SetFloat(name, f(x));
            }
        } else if (k == "textures") {
            for (auto& [name, t] : v.items()) {
                if (!t.is_string()) return fail("texture " + name + " must be a resource path");
                // A null from Load is stored like any other texture. The material still loads,
                // GetTexture gives null for the name, and HasProperty counts it as present.
                m->SetTexture(name, res.Load<Texture>(t.get<std::string>()));
            }
        } else if (k == "vectors") {
            for (auto& [name, t] : v.items()) {
                if (!numbers(t, 3, 3)) return fail("vector " + name + " must be [x, y, z]");
                m->SetVector(name, {f(t[0]), f(t[1]), f(t[2])});
            }
        } else if (k != "comment") {
            // Unknown keys are errors so that a misspelt one shows up. "comment" is the one key
            // passed over, with a value of any kind.
            return fail("unknown property " + k);
        }
    }
    return m;
}

[[maybe_unused]] const bool registered = [] {
    Resources::RegisterType("Material", {".mat"}, LoadMaterial);
    return true;
}();
}  // namespace

// Looks up with find, as operator[] would add the name and make HasProperty true. A colour that is
// not set reads as white.
Color Material::GetColor(const std::string& name) const {
    auto it = colors.find(name);
    return it == colors.end() ? Color::White() : it->second;
}
float Material::GetFloat(const std::string& name) const {
    auto it = floats.find(name);
    return it == floats.end() ? 0.0f : it->second;
}
std::shared_ptr<Texture> Material::GetTexture(const std::string& name) const {
    auto it = textures.find(name);
    return it == textures.end() ? nullptr : it->second;
}
Vec3 Material::GetVector(const std::string& name) const {
    auto it = vectors.find(name);
    return it == vectors.end() ? Vec3{} : it->second;
}
// True if one of the four maps holds the name, whatever its type, so a name set as a float also
// counts for a caller after a colour.
bool Material::HasProperty(const std::string& n) const {
    return colors.count(n) || floats.count(n) || textures.count(n) || vectors.count(n);
}

// The maps are copied, so setting a property on the copy leaves the original alone, while the
// textures in them stay shared. The path is cleared because the copy no longer stands for the
// resource at that path.
std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>(*this);
    m->path.clear();
    return m;
}

// Compares exactly, including case. An unknown name gives Standard, so a caller that must tell it
// from a real "Standard" has to pass ok, as LoadMaterial does.
ShaderKind Material::ShaderFromName(const std::string& n, bool* ok) {
    static const std::pair<const char*, ShaderKind> names[] = {{"Standard", ShaderKind::Standard},
                                                               {"CarPaint", ShaderKind::CarPaint},
                                                               {"Glass", ShaderKind::Glass},
                                                               {"Unlit", ShaderKind::Unlit},
                                                               {"UnlitTransparent", ShaderKind::UnlitTransparent},
                                                               {"Emissive", ShaderKind::Emissive},
                                                               {"Projector", ShaderKind::Projector},
                                                               {"Flare", ShaderKind::Flare},
                                                               {"Sky", ShaderKind::Sky}};
    for (auto& [name, kind] : names)
        if (n == name) {
            if (ok) *ok = true;
            return kind;
        }
    if (ok) *ok = false;
    return ShaderKind::Standard;
}

}  // namespace eng

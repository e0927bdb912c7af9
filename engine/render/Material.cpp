#include "engine/render/Material.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/render/Texture.h"

namespace eng {

namespace {
// A material file (".mat", JSON):
//   { "shader": "CarPaint", "renderQueue": 2000,
//     "colors": { "_Color": [1, 0, 0, 1] }, "floats": { "_Glossiness": 0.9 },
//     "textures": { "_OverlayMainTex": "Vinyls/Plain/000" }, "vectors": { "_Offset": [0, 0, 0] } }
std::shared_ptr<Resource> LoadMaterial(Resources& res, const std::string& file, const std::string& path, std::string* error) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(ss.str());
    } catch (const std::exception& e) {
        *error = "Resources/" + path + ".mat: " + e.what();
        return nullptr;
    }
    auto fail = [&](const std::string& what) -> std::shared_ptr<Resource> {
        *error = "Resources/" + path + ".mat: " + what;
        return nullptr;
    };
    if (!j.is_object()) return fail("expected an object");
    auto m = std::make_shared<Material>();
    for (auto& [k, v] : j.items()) {
        if (k == "shader") {
            bool ok = false;
            if (v.is_string()) m->shader = Material::ShaderFromName(v.get<std::string>(), &ok);
            if (!ok) return fail("unknown shader " + v.dump());
        } else if (k == "renderQueue") {
            if (!v.is_number_integer()) return fail("renderQueue must be a whole number");
            m->renderQueue = v.get<int>();
        } else if (k == "colors") {
            for (auto& [name, c] : v.items()) {
                if (!c.is_array() || (c.size() != 3 && c.size() != 4)) return fail("colour " + name + " must be [r, g, b(, a)]");
                m->SetColor(name, {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c.size() == 4 ? c[3].get<float>() : 1.0f});
            }
        } else if (k == "floats") {
            for (auto& [name, f] : v.items()) {
                if (!f.is_number()) return fail("float " + name + " must be a number");
                m->SetFloat(name, f.get<float>());
            }
        } else if (k == "textures") {
            for (auto& [name, t] : v.items()) {
                if (!t.is_string()) return fail("texture " + name + " must be a resource path");
                m->SetTexture(name, res.Load<Texture>(t.get<std::string>()));
            }
        } else if (k == "vectors") {
            for (auto& [name, t] : v.items()) {
                if (!t.is_array() || t.size() != 3) return fail("vector " + name + " must be [x, y, z]");
                m->SetVector(name, {t[0].get<float>(), t[1].get<float>(), t[2].get<float>()});
            }
        } else if (k != "comment") {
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
bool Material::HasProperty(const std::string& n) const {
    return colors.count(n) || floats.count(n) || textures.count(n) || vectors.count(n);
}

std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>(*this);
    m->path.clear();
    return m;
}

ShaderKind Material::ShaderFromName(const std::string& n, bool* ok) {
    static const std::pair<const char*, ShaderKind> names[] = {
        {"Standard", ShaderKind::Standard}, {"CarPaint", ShaderKind::CarPaint}, {"Glass", ShaderKind::Glass},
        {"Unlit", ShaderKind::Unlit}, {"UnlitTransparent", ShaderKind::UnlitTransparent}, {"Emissive", ShaderKind::Emissive},
        {"Projector", ShaderKind::Projector}, {"Flare", ShaderKind::Flare}, {"Sky", ShaderKind::Sky}};
    for (auto& [name, kind] : names)
        if (n == name) {
            if (ok) *ok = true;
            return kind;
        }
    if (ok) *ok = false;
    return ShaderKind::Standard;
}

}  // namespace eng

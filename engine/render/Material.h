#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/data/Resources.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"

namespace eng {

class Texture;

// How the backend shades a material.
enum class ShaderKind { Standard, CarPaint, Glass, Unlit, UnlitTransparent, Emissive, Projector, Flare, Sky };

// Named properties ("_Color", "_Glossiness", "_Metallic", "_ReflectionGlossiness", "_OverlayMainTex",
// "_OverlayColor", "_Intensity", "_Alpha", "_MainTex", "_EmissionColor"). A material is shared: every renderer
// holding the same pointer shows a change at once.
class Material : public Resource {
   public:
    static const char* ResourceTypeName() { return "Material"; }

    ShaderKind shader = ShaderKind::Standard;
    int renderQueue = 2000;  // >= 3000 draws after opaque geometry, blended

    void SetColor(const std::string& name, Color c) { colors[name] = c; }
    Color GetColor(const std::string& name) const;
    void SetFloat(const std::string& name, float v) { floats[name] = v; }
    float GetFloat(const std::string& name) const;
    void SetTexture(const std::string& name, std::shared_ptr<Texture> t) { textures[name] = std::move(t); }
    std::shared_ptr<Texture> GetTexture(const std::string& name) const;
    void SetVector(const std::string& name, Vec3 v) { vectors[name] = v; }
    Vec3 GetVector(const std::string& name) const;
    bool HasProperty(const std::string& name) const;

    // "_Color" shorthands.
    Color color() const { return GetColor("_Color"); }
    void SetMainColor(Color c) { SetColor("_Color", c); }

    // A copy that is no longer shared.
    std::shared_ptr<Material> Clone() const;

    std::map<std::string, Color> colors;
    std::map<std::string, float> floats;
    std::map<std::string, std::shared_ptr<Texture>> textures;
    std::map<std::string, Vec3> vectors;

    static ShaderKind ShaderFromName(const std::string& name, bool* ok = nullptr);
};

}  // namespace eng

#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace eng {
class Mesh;
class Texture;
}  // namespace eng

// Sets shadow casting and receiving on every mesh renderer under the object.
class MeshShadowEditor : public eng::Component {
   public:
    bool editCastingShadows = false;
    bool editReceivingShadows = false;
    bool castShadows = true;
    bool receiveShadows = true;
    bool useStart = false;
    bool callManually = false;

    void Awake() override;
    void Start() override;
    void EditRenderers();
};

// Puts the object and everything under it on one render layer.
class LayerEditor : public eng::Component {
   public:
    int layerNo = 0;
    bool useStart = false;
    bool callManually = false;

    void Awake() override;
    void Start() override;
    void EditLayers();
};

// Off-road hills from a height-map picture: one vertex per pixel, red is height.
class MeshFromHeightMap : public eng::Component {
   public:
    std::shared_ptr<eng::Texture> HeightMap;
    float MaxHeight = 30;
    bool RebuildTerrain = false;

    std::shared_ptr<eng::Mesh> thisMesh;
    std::vector<eng::Vec3> verts;
    std::vector<eng::Vec2> uvs;
    std::vector<int> tris;
    int VertCount = 0;

    void Start() override;
    void Update() override;
    void BuildTerrain();
};

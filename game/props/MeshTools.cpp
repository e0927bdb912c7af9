#include "game/props/MeshTools.h"

#include <functional>

#include "engine/core/Errors.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderers.h"
#include "engine/render/Texture.h"

CARSHOP_COMPONENT(MeshShadowEditor) {
    t.Field("editCastingShadows", &MeshShadowEditor::editCastingShadows)
        .Field("editReceivingShadows", &MeshShadowEditor::editReceivingShadows)
        .Field("castShadows", &MeshShadowEditor::castShadows)
        .Field("receiveShadows", &MeshShadowEditor::receiveShadows)
        .Field("useStart", &MeshShadowEditor::useStart)
        .Field("callManually", &MeshShadowEditor::callManually)
        .Method("EditRenderers", &MeshShadowEditor::EditRenderers);
}
CARSHOP_COMPONENT(LayerEditor) {
    t.Field("layerNo", &LayerEditor::layerNo)
        .Field("useStart", &LayerEditor::useStart)
        .Field("callManually", &LayerEditor::callManually)
        .Method("EditLayers", &LayerEditor::EditLayers);
}
CARSHOP_COMPONENT(MeshFromHeightMap) {
    t.Field("HeightMap", &MeshFromHeightMap::HeightMap)
        .Field("MaxHeight", &MeshFromHeightMap::MaxHeight)
        .Field("RebuildTerrain", &MeshFromHeightMap::RebuildTerrain)
        .Field("VertCount", &MeshFromHeightMap::VertCount)
        .Method("BuildTerrain", &MeshFromHeightMap::BuildTerrain);
}

void MeshShadowEditor::Awake() {
    if (!callManually && !useStart) EditRenderers();
}
void MeshShadowEditor::Start() {
    if (useStart && !callManually) EditRenderers();
}
void MeshShadowEditor::EditRenderers() {
    for (eng::MeshRenderer* r : GetObject().GetComponentsInChildren<eng::MeshRenderer>(true)) {
        if (editCastingShadows) r->castShadows = castShadows;
        if (editReceivingShadows) r->receiveShadows = receiveShadows;
    }
}

void LayerEditor::Awake() {
    if (!callManually && !useStart) EditLayers();
}
void LayerEditor::Start() {
    if (useStart && !callManually) EditLayers();
}
void LayerEditor::EditLayers() {
    std::function<void(eng::Object&)> set = [&](eng::Object& o) {
        o.layer = layerNo;
        for (auto& child : o.Children()) set(*child);
    };
    set(GetObject());
}

void MeshFromHeightMap::Start() { BuildTerrain(); }

void MeshFromHeightMap::Update() {
    if (!RebuildTerrain) return;
    RebuildTerrain = false;
    BuildTerrain();
}

void MeshFromHeightMap::BuildTerrain() {
    if (!HeightMap) return;
    const eng::Texture& map = *HeightMap;
    const int w = map.width, h = map.height;
    if (w <= 0 || h <= 0) return;
    VertCount = w * h;
    verts.assign(static_cast<size_t>(VertCount), {});
    uvs.assign(static_cast<size_t>(VertCount), {});
    // Centred on the object in its own space: the mesh is drawn at the object's pose, so adding the
    // object's position here as well would move the hills away from where they are placed. Rows run
    // along x and columns along z, so x is centred by the height and z by the width.
    const eng::Vec3 origin{-h / 2.0f, 0, -w / 2.0f};
    for (int i = 0; i < w; ++i) {
        for (int j = 0; j < h; ++j) {
            // Row 0 is the bottom of the picture, as image editors' y axis runs up for height maps.
            float red = map.GetPixel(i, h - 1 - j).r;
            size_t k = static_cast<size_t>(i + j * w);
            verts[k] = origin + eng::Vec3{static_cast<float>(j), MaxHeight * red, static_cast<float>(i)};
            // Each axis by its own size: dividing the rows by the width stretched non-square maps.
            uvs[k] = {static_cast<float>(i) / w, static_cast<float>(j) / h};
        }
    }
    tris.assign(static_cast<size_t>(6 * std::max(0, w - 1) * std::max(0, h - 1)), 0);
    for (int i = 0; i + 1 < w; ++i) {
        for (int j = 0; j + 1 < h; ++j) {
            int d = i + j * w, e = d + w;
            size_t at = static_cast<size_t>(6 * i + 6 * (w - 1) * j);
            int six[6] = {e, d, e + 1, d, d + 1, e + 1};
            for (int n = 0; n < 6; ++n) tris[at + n] = six[n];
        }
    }

    thisMesh = std::make_shared<eng::Mesh>();
    thisMesh->vertices.resize(verts.size());
    for (size_t k = 0; k < verts.size(); ++k) thisMesh->vertices[k] = {verts[k], {0, 1, 0}, uvs[k]};
    thisMesh->indices.assign(tris.begin(), tris.end());
    thisMesh->RecalculateBounds();
    thisMesh->RecalculateNormals();
    eng::MeshRenderer& renderer =
        eng::Need(GetObject().GetComponent<eng::MeshRenderer>(), "mesh renderer for the terrain");
    renderer.mesh = thisMesh;
    // The ground one drives on: a collider beside it follows the new shape.
    if (auto* collider = GetObject().GetComponent<eng::MeshCollider>()) {
        collider->mesh = thisMesh;
        if (collider->Enabled()) {
            // Off and on again: the physics world takes the shape when a collider is enabled.
            collider->SetEnabled(false);
            collider->SetEnabled(true);
        }
    }
}

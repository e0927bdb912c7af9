#pragma once
// Internal to the GL backend: draws the UI trees of a world over the frame.
#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlText.h"
#include "engine/ui/UISystem.h"

namespace eng {
class World;
class Texture;
class Sprite;
class Label;
class TextureView;
}  // namespace eng

namespace eng::gl {

class ResourceCache;

class UiPainter {
   public:
    bool Init(std::string* error);
    // Puts the frame on screen: the scene's picture (stretched to the screen) with every active UI
    // root over it in sort order. Returns the quads drawn. `liveTextures` are render textures
    // drawn into this frame: views of them always redraw.
    int Present(World& world, int width, int height, ResourceCache& cache,
                const std::vector<const Texture*>& liveTextures, GLuint scene);

   private:
    struct Vertex {
        float x, y, u, v, r, g, b, a, mode;
    };
    struct Scissor {
        bool on = false;
        int x = 0, y = 0, w = 0, h = 0;
        bool operator==(const Scissor&) const = default;
    };
    // A widget's rectangle on screen: fractions (u, v) of the rectangle, from its bottom-left
    // corner, map to corner + ex * u + ey * v (exact under the widget's turn and scale).
    struct Placement {
        Vec2 corner, ex, ey;
        float rectW = 1, rectH = 1;  // the rectangle in the widget's own units
        Vec2 At(float u, float v) const { return corner + ex * u + ey * v; }
        float PixelScale() const { return ex.Length() / (rectW > 0 ? rectW : 1); }
    };

    void DrawSprite(const Sprite& s, const Placement& p, Color c);
    void DrawTextureView(const TextureView& t, const Placement& p, Color c);
    void DrawLabel(const Label& l, const Placement& p, Color c);
    void Quad(const Placement& p, Vec2 uvLo, Vec2 uvHi, Vec2 texLo, Vec2 texHi, Color c, float mode);
    void Use(GLuint texture, bool flipV, const Scissor& s);
    void Flush();
    const TextBlock& LayoutCached(const std::string& font, int px, const std::string& text, float maxWidth,
                                  float spacing);

    Program program;
    GLuint vao = 0, vbo = 0, white = 0;
    TextSystem text;
    ResourceCache* cache = nullptr;
    int width = 0, height = 0;
    std::vector<Vertex> vertices;
    GLuint batchTexture = 0;
    Scissor batchScissor;
    Scissor current;
    bool batchFlip = true;
    int quads = 0;

   public:
    int batches = 0;
    std::unordered_map<std::string, TextBlock> layouts;

    // A UI that stays the same is drawn once into `cached` and then only laid over the frame.
    uint64_t Signature(const std::vector<const Texture*>& liveTextures);
    void DrawItems(World& world);
    std::vector<UISystem::DrawItem> items;
    void PutScene(GLuint scene, GLuint ui);
    Program present;
    GLuint emptyVao = 0;
    GLuint cacheFbo = 0, cacheColor = 0;
    int cacheW = 0, cacheH = 0;
    uint64_t lastSignature = 0;
    uint64_t liveCounter = 0;
    bool cacheValid = false;
};

}  // namespace eng::gl

#pragma once
// Internal to the GL backend: GPU copies of the render model's meshes and textures.
#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>

namespace eng {
class Mesh;
class Texture;
}  // namespace eng

namespace eng::gl {

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
};

struct GpuTexture {
    GLuint id = 0;
    bool flipV = true;  // uploaded images have row 0 at the top; rendered ones at the bottom
};

// A colour texture with a depth texture beside it, drawn into by cameras.
struct RenderTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    void Resize(int w, int h);
    void Release();
    ~RenderTarget() { Release(); }
};

// Uploads on first use and again when the model's version changes; drops what the model freed.
class ResourceCache {
   public:
    ~ResourceCache();
    const GpuMesh* GetMesh(const std::shared_ptr<Mesh>& mesh);
    // A render texture gives its target's colour; null texture gives 0.
    GpuTexture GetTexture(const std::shared_ptr<Texture>& texture);
    RenderTarget* GetTarget(const std::shared_ptr<Texture>& renderTexture);
    // Frees GPU copies whose model objects are gone. Call once a frame.
    void Collect();

   private:
    struct MeshEntry {
        std::weak_ptr<Mesh> owner;
        uint64_t version = 0;
        GpuMesh gpu;
    };
    struct TextureEntry {
        std::weak_ptr<Texture> owner;
        uint64_t version = 0;
        GLuint id = 0;
    };
    struct TargetEntry {
        std::weak_ptr<Texture> owner;
        std::unique_ptr<RenderTarget> target;
        long long lastUsed = 0;  // the frame it was last drawn into or shown
    };
    std::unordered_map<const Mesh*, MeshEntry> meshes;
    std::unordered_map<const Texture*, TextureEntry> textures;
    std::unordered_map<const Texture*, TargetEntry> targets;
    int collectCountdown = 0;
    long long frame = 0;
};

}  // namespace eng::gl

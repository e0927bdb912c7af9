#include "engine/render/gl/GlResources.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace eng::gl {

namespace {
// Uploads happen in the middle of drawing: they use a spare texture unit and put back the
// framebuffers, so the draw they interrupt finds its state as it left it.
constexpr GLenum kScratchUnit = GL_TEXTURE0 + 15;

struct KeepBindings {
    GLint unit = 0, drawFbo = 0, readFbo = 0;
    GLboolean scissor = GL_FALSE, depthWrites = GL_TRUE;
    KeepBindings() {
        glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFbo);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFbo);
        scissor = glIsEnabled(GL_SCISSOR_TEST);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
        glActiveTexture(kScratchUnit);
    }
    ~KeepBindings() {
        glActiveTexture(static_cast<GLenum>(unit));
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawFbo));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFbo));
        // Enabling is enough: if the test was off at the start, the code under this guard has left
        // it off.
        if (scissor) glEnable(GL_SCISSOR_TEST);
        glDepthMask(depthWrites);
    }
};
// The next smaller level of a mip chain, each texel the mean of the 2 x 2 above it (the last row
// or column of an odd size repeated), as the driver's own generation would make it.
void HalveInto(const uint8_t* src, int w, int h, std::vector<uint8_t>& out, int* ow, int* oh) {
    int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
    out.resize(static_cast<size_t>(nw) * nh * 4);
    for (int y = 0; y < nh; ++y) {
        int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
        for (int x = 0; x < nw; ++x) {
            int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
            const uint8_t* a = src + (static_cast<size_t>(y0) * w + x0) * 4;
            const uint8_t* b = src + (static_cast<size_t>(y0) * w + x1) * 4;
            const uint8_t* c = src + (static_cast<size_t>(y1) * w + x0) * 4;
            const uint8_t* d = src + (static_cast<size_t>(y1) * w + x1) * 4;
            uint8_t* o = out.data() + (static_cast<size_t>(y) * nw + x) * 4;
            for (int k = 0; k < 4; ++k) o[k] = static_cast<uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
        }
    }
    *ow = nw;
    *oh = nh;
}

}  // namespace

// Sizes below 1 become 1, so 0 x 300 gives a 1 x 300 target. An unchanged size returns early and
// keeps the picture; any other size throws the old one away and starts black.
void RenderTarget::Resize(int w, int h) {
    w = std::max(1, w);
    h = std::max(1, h);
    if (fbo && w == width && h == height) return;
    KeepBindings keep;
    Release();
    width = w;
    height = h;
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Only level 0 exists, and GL's default minifying filter expects mipmaps, so without this the
    // texture would be incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenTextures(1, &depth);
    glBindTexture(GL_TEXTURE_2D, depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
    // A new target starts black, not with whatever the driver left in it.
    glDisable(GL_SCISSOR_TEST);
    // glClear obeys the depth mask: with depth writes off, the new depth buffer would keep
    // undefined values.
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Zeroing the names makes a second call harmless and makes the next Resize rebuild even at the
// same size, since width and height keep their old values.
void RenderTarget::Release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color) glDeleteTextures(1, &color);
    if (depth) glDeleteTextures(1, &depth);
    fbo = color = depth = 0;
}

ResourceCache::~ResourceCache() {
    for (auto& [k, e] : meshes) {
        glDeleteVertexArrays(1, &e.gpu.vao);
        glDeleteBuffers(1, &e.gpu.vbo);
        glDeleteBuffers(1, &e.gpu.ibo);
    }
    for (auto& [k, e] : textures) glDeleteTextures(1, &e.id);
}

// Returns null when there is nothing to draw. An upload leaves no vertex array bound, so fetch the
// mesh before binding one for a draw. The pointer refers to the cache entry, which Collect erases
// once the mesh is gone.
const GpuMesh* ResourceCache::GetMesh(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh) return nullptr;
    auto found = meshes.find(mesh.get());
    // A mesh that let its vertices go once uploaded (a merged batch) draws from its GPU copy.
    if (found != meshes.end() && found->second.gpu.vao && found->second.version == mesh->version &&
        found->second.owner.lock() == mesh && mesh->vertices.empty())
        return found->second.gpu.indexCount ? &found->second.gpu : nullptr;
    // A mesh whose vertices were released but whose version has since changed also ends here, as
    // there is no data left to upload.
    if (mesh->indices.empty() || mesh->vertices.empty()) return nullptr;
    auto& e = meshes[mesh.get()];
    // The same address may hold a newer mesh once the old one was freed.
    bool stale = e.owner.expired() || e.owner.lock() != mesh;
    if (!e.gpu.vao) {
        glGenVertexArrays(1, &e.gpu.vao);
        glGenBuffers(1, &e.gpu.vbo);
        glGenBuffers(1, &e.gpu.ibo);
        stale = true;
    }
    if (stale || e.version != mesh->version) {
        e.owner = mesh;
        e.version = mesh->version;
        // Indices past the vertex list would read outside the buffer: draw nothing instead.
        uint32_t maxIndex = *std::max_element(mesh->indices.begin(), mesh->indices.end());
        // With 4 vertices the highest valid index is 3; an index of 4 sets the count to 0. The
        // version is stored regardless, so the mesh stays undrawn until its version changes.
        bool valid = maxIndex < mesh->vertices.size();
        glBindVertexArray(e.gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, e.gpu.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(Vertex)),
                     mesh->vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.gpu.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
                     mesh->indices.data(), GL_STATIC_DRAW);
        // Slots 0, 1 and 2 carry position, normal and uv, and vertex shaders must use the same
        // numbers. Each pointer call records the buffer bound at that moment, so the vbo has to be
        // bound first.
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
        glBindVertexArray(0);
        // Rounds down to whole triangles: 8 indices draw as 6.
        e.gpu.indexCount = valid ? static_cast<GLsizei>(mesh->indices.size() / 3 * 3) : 0;
    }
    return e.gpu.indexCount ? &e.gpu : nullptr;
}

GpuTexture ResourceCache::GetTexture(const std::shared_ptr<Texture>& texture) {
    if (!texture) return {};
    if (texture->isRenderTexture) {
        RenderTarget* t = GetTarget(texture);
        return {t ? t->color : 0, false};
    }
    if (texture->width <= 0 || texture->height <= 0 ||
        texture->pixels.size() < static_cast<size_t>(texture->width) * texture->height * 4)
        return {};
    auto& e = textures[texture.get()];
    bool stale = e.owner.expired() || e.owner.lock() != texture;
    if (!e.id) {
        glGenTextures(1, &e.id);
        stale = true;
    }
    if (stale || e.version != texture->version) {
        KeepBindings keep;
        e.owner = texture;
        e.version = texture->version;
        glBindTexture(GL_TEXTURE_2D, e.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture->pixels.data());
        bool mips = texture->filterLinear && texture->width > 4 && texture->height > 4;
        // The smaller levels made here: the software rasteriser makes each by a draw of its own
        // and waits for it, which is most of a scene's first frame when it brings its textures.
        if (mips) {
            std::vector<uint8_t> mipA, mipB;
            int w = texture->width, h = texture->height, level = 0;
            const uint8_t* src = texture->pixels.data();
            while (w > 1 || h > 1) {
                auto& dst = (level & 1) ? mipB : mipA;
                HalveInto(src, w, h, dst, &w, &h);
                glTexImage2D(GL_TEXTURE_2D, ++level, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, dst.data());
                src = dst.data();
            }
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        mips ? GL_LINEAR_MIPMAP_LINEAR : (texture->filterLinear ? GL_LINEAR : GL_NEAREST));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, texture->filterLinear ? GL_LINEAR : GL_NEAREST);
        GLint wrap = texture->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    }
    return {e.id, true};
}

RenderTarget* ResourceCache::GetTarget(const std::shared_ptr<Texture>& rt) {
    if (!rt || !rt->isRenderTexture || rt->width <= 0 || rt->height <= 0) return nullptr;
    auto& e = targets[rt.get()];
    if (!e.target || e.owner.expired() || e.owner.lock() != rt) {
        e.owner = rt;
        e.target = std::make_unique<RenderTarget>();
    }
    // Keeps its picture between frames: a camera that stopped drawing into it leaves a still image.
    e.target->Resize(std::min(rt->width, 8192), std::min(rt->height, 8192));
    e.lastUsed = frame;
    return e.target.get();
}

void ResourceCache::Collect() {
    ++frame;
    if (--collectCountdown > 0) return;
    collectCountdown = 60;
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (it->second.owner.expired()) {
            glDeleteVertexArrays(1, &it->second.gpu.vao);
            glDeleteBuffers(1, &it->second.gpu.vbo);
            glDeleteBuffers(1, &it->second.gpu.ibo);
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
    // A target that nothing drew into or showed for a few seconds (a still kept by a menu that
    // closed) gives its megabytes back; shown again, it starts black, as a new one does.
    constexpr long long kIdleTargetFrames = 180;
    for (auto it = targets.begin(); it != targets.end();) {
        if (it->second.owner.expired() || frame - it->second.lastUsed > kIdleTargetFrames)
            it = targets.erase(it);
        else
            ++it;
    }
}

}  // namespace eng::gl

/*
 * Turns the UI system's draw list into batches of textured triangles and lays them over the scene
 * on the default framebuffer. Present hashes the list first: a changed hash draws the items
 * straight to the screen, the first repeat draws them into an offscreen picture, and further
 * repeats only composite that picture. DrawItems maps each item to pixels and hands it to a draw
 * method, which calls Use to pick texture and scissor before adding vertices; Flush sends what has
 * gathered. Init must have succeeded before Present, which also sets the size and resource cache
 * the other methods read.
 */
#include "engine/render/gl/GlUiPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlResources.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextureView.h"
#include "engine/ui/UISystem.h"

namespace eng::gl {

namespace {

// Positions arrive in pixels with y growing downwards, so y is negated on the way to clip space:
// on an 800 by 600 screen, (200, 0) becomes (-0.5, 1). The locations must match the attribute
// indices set in Init.
const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in float aMode;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out float vMode;
void main() {
    vUv = aUv;
    vColor = aColor;
    vMode = aMode;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Mode 0: a picture tinted by the colour; 1: text, the atlas holding coverage.
const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in float vMode;
out vec4 oColor;
uniform sampler2D uTex;
void main() {
    vec4 t = texture(uTex, vUv);
    if (vMode > 0.5) oColor = vec4(vColor.rgb, vColor.a * t.r);
    else oColor = t * vColor;
}
)";

// FNV-1a over the bytes of whatever describes a frame's UI.
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        auto* b = static_cast<const uint8_t*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void Add(const T& v) {
        // Hashes the raw bytes of the value, so a pointer counts by its address and not by what it
        // points to.
        Bytes(&v, sizeof v);
    }
    // Strings need their own overload, as the template would hash the string object and not its
    // characters. The length goes in first so that "ab" then "c" differs from "a" then "bc".
    void Add(const std::string& s) {
        Add(s.size());
        Bytes(s.data(), s.size());
    }
};

// The scene stretched to the screen, with the cached UI (premultiplied) over it.
const char* kPresentVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The UI colour is already multiplied by its alpha, so it is added as it is and only the scene is
// dimmed. With uWithUi at 0 both the colour and the alpha vanish and the scene passes through
// unchanged.
const char* kPresentFragment = R"(#version 330 core
in vec2 vUv;
out vec4 oColor;
uniform sampler2D uScene;
uniform sampler2D uUi;
uniform float uWithUi;
void main() {
    vec3 scene = texture(uScene, vUv).rgb;
    vec4 ui = texture(uUi, vUv) * uWithUi;
    oColor = vec4(ui.rgb + scene * (1.0 - ui.a), 1.0);
}
)";

}  // namespace

bool UiPainter::Init(std::string* error) {
    if (!program.Build("ui", kUiVertex, kUiFragment, error)) return false;
    if (!present.Build("present", kPresentVertex, kPresentFragment, error)) return false;
    // A core profile refuses to draw without a vertex array bound, even when the shader builds its
    // positions from gl_VertexID as the present pass does.
    glGenVertexArrays(1, &emptyVao);

    if (!text.Init(error)) return false;
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    // The buffer has to be bound before the glVertexAttribPointer calls, since each of them
    // records the buffer bound at that moment into the vertex array.
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, mode)));
    glBindVertexArray(0);
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    const uint8_t px[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    // The default minifying filter expects mipmaps, and with this single level the texture would
    // count as incomplete and not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
}

// Call this before adding vertices: the pending ones are flushed under the old texture and scissor
// before the new ones are stored. A change of flipV alone needs no flush, because the flip is
// applied to each vertex on the CPU as it is added.
void UiPainter::Use(GLuint texture, bool flipV, const Scissor& s) {
    if (texture != batchTexture || !(s == batchScissor)) Flush();
    batchTexture = texture;
    batchScissor = s;
    batchFlip = flipV;
}

// Relies on the program, vertex array and blending that DrawItems has set. With no vertices it
// does nothing, so the first Use of a pass costs no draw call.
void UiPainter::Flush() {
    if (vertices.empty()) return;
    if (batchScissor.on) {
        glEnable(GL_SCISSOR_TEST);
        // GL counts scissor rows from the bottom while the batch counts from the top: at height
        // 600, a box at y 100 of height 50 starts at row 450. Negative sizes would be a GL error,
        // hence the clamp to 0.
        glScissor(batchScissor.x, height - (batchScissor.y + batchScissor.h), std::max(0, batchScissor.w),
                  std::max(0, batchScissor.h));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, batchTexture);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    vertices.clear();
    ++batches;
}

// uvLo..uvHi: the part of the widget's rectangle (fractions); texLo..texHi: texture coordinates
// with v = 0 at the picture's bottom.
void UiPainter::Quad(const Placement& p, Vec2 uvLo, Vec2 uvHi, Vec2 texLo, Vec2 texHi, Color c, float mode) {
    // Corners run bottom-left, top-left, top-right, bottom-right, and the triangles 0-1-2 and
    // 0-2-3 share the diagonal. The position and texture arrays must keep the same order.
    Vec2 pos[4] = {p.At(uvLo.x, uvLo.y), p.At(uvLo.x, uvHi.y), p.At(uvHi.x, uvHi.y), p.At(uvHi.x, uvLo.y)};
    Vec2 tex[4] = {{texLo.x, texLo.y}, {texLo.x, texHi.y}, {texHi.x, texHi.y}, {texHi.x, texLo.y}};
    for (int i : {0, 1, 2, 0, 2, 3}) {
        // Reads the flip left by the last Use, so a v of 0.25 becomes 0.75 for a flipped texture.
        float tv = batchFlip ? 1 - tex[i].y : tex[i].y;
        vertices.push_back({pos[i].x, pos[i].y, tex[i].x, tv, c.r, c.g, c.b, c.a, mode});
    }
    ++quads;
}

void UiPainter::DrawSprite(const Sprite& s, const Placement& p, Color c) {
    GpuTexture t = s.texture ? cache->GetTexture(s.texture) : GpuTexture{};
    // A sprite without a usable texture falls back to the white pixel and so shows as a plain
    // rectangle of its colour.
    Use(t.id ? t.id : white, t.id ? t.flipV : false, current);
    // A partial fill is handled before slicing, so the borders play no part while fillAmount is
    // below 1.
    if (s.fillMethod != FillMethod::None && s.fillAmount < 1) {
        auto poly = s.FillPolygon();
        if (poly.size() < 3) return;
        // A fan round the first vertex; uv over the whole rectangle is also the texture coordinate.
        auto emit = [&](const FillVertex& v) {
            Vec2 q = p.At(v.uv.x, v.uv.y);
            float tv = batchFlip ? 1 - v.uv.y : v.uv.y;
            vertices.push_back({q.x, q.y, v.uv.x, tv, c.r, c.g, c.b, c.a, 0});
        };
        // A polygon of n points gives n - 2 triangles, so 5 points give 3. The whole fan still
        // counts as one quad.
        for (size_t i = 1; i + 1 < poly.size(); ++i) {
            emit(poly[0]);
            emit(poly[i]);
            emit(poly[i + 1]);
        }
        ++quads;
        return;
    }
    if (s.sliced && s.texture && s.texture->width > 0 && s.texture->height > 0) {
        // Nine parts: the borders keep their size (texture pixels = widget units), the middle stretches.
        float tw = static_cast<float>(s.texture->width), th = static_cast<float>(s.texture->height);
        float w = p.rectW, h = p.rectH;
        // Each border is capped at half the widget, so opposite borders can meet but not cross. At
        // width 30 with borders of 20, both become 15, xs is {0, 0.5, 0.5, 1}, and the loop skips
        // the empty middle column.
        float l = std::min(s.borderMin.x, w * 0.5f), r = std::min(s.borderMax.x, w * 0.5f);
        float b = std::min(s.borderMin.y, h * 0.5f), tp = std::min(s.borderMax.y, h * 0.5f);
        float xs[4] = {0, l / w, 1 - r / w, 1}, ys[4] = {0, b / h, 1 - tp / h, 1};
        // Texture cuts use the uncapped borders. With a 64 pixel texture, borders of 20 and a
        // width of 100, xs is {0, 0.2, 0.8, 1} while us is {0, 0.3125, 0.6875, 1}.
        float us[4] = {0, s.borderMin.x / tw, 1 - s.borderMax.x / tw, 1},
              vs[4] = {0, s.borderMin.y / th, 1 - s.borderMax.y / th, 1};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                    Quad(p, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, c, 0);
        return;
    }
    Quad(p, {0, 0}, {1, 1}, {0, 0}, {1, 1}, c, 0);
}

void UiPainter::DrawTextureView(const TextureView& v, const Placement& p, Color c) {
    GpuTexture t = cache->GetTexture(v.texture);
    // Unlike a sprite, a view with no texture draws nothing instead of a white box.
    if (!t.id) return;
    Use(t.id, t.flipV, current);
    Quad(p, {0, 0}, {1, 1}, v.uvPosition, v.uvPosition + v.uvSize, c, 0);
}

// The returned reference lives in the map and lasts only until a later call clears it, so callers
// must take the new reference after each call. Separators between the key's fields keep
// neighbouring numbers from running together.
const TextBlock& UiPainter::LayoutCached(const std::string& font, int px, const std::string& s, float maxWidth,
                                         float spacing) {
    std::string key = font + '\x1f' + std::to_string(px) + '\x1f' + std::to_string(static_cast<int>(maxWidth)) +
                      '\x1f' + std::to_string(spacing) + '\x1f' + s;
    auto it = layouts.find(key);
    if (it != layouts.end()) return it->second;
    // Past 4000 entries the whole cache is dropped, which bounds memory when texts keep changing;
    // the layouts still in use are rebuilt on demand.
    if (layouts.size() > 4000) layouts.clear();
    TextBlock b = text.Layout(font, px, s, maxWidth, spacing);
    // Laying out may have cleared the atlas: every other cached layout now points at stale places.
    if (text.TakeAtlasReset()) layouts.clear();
    // Inserted after the clear above, so the block just laid out stays in the cache.
    return layouts.emplace(key, std::move(b)).first->second;
}

void UiPainter::DrawLabel(const Label& l, const Placement& p, Color c) {
    if (l.text.empty() || l.fontSize <= 0) return;
    // Screen pixels per widget unit. Layout and alignment below work in pixels, and the result is
    // turned back into fractions of the rectangle for placing.
    float scale = p.PixelScale();
    float boxW = p.rectW * scale, boxH = p.rectH * scale;
    int px = std::clamp(static_cast<int>(std::lround(l.fontSize * scale)), 1, 400);
    // Text this small is not drawn. A scale of zero ends here too, because px is then clamped to
    // 1, before anything is divided by the box size.
    if (px < 3) return;
    bool wrap = l.overflow == TextOverflow::Wrap;
    const TextBlock* block = &LayoutCached(l.font, px, l.text, wrap ? boxW : 0, l.lineSpacing);
    if (l.overflow == TextOverflow::Shrink) {
        int minPx = std::max(3, static_cast<int>(std::lround(std::max(1, l.minFontSize) * scale)));
        // Each step cuts the size by about 8 percent and rounds down, so it drops by at least one
        // pixel and the loop ends: 30, 27, 24, 22 and so on, down to minPx. Half a pixel of
        // overflow is tolerated. Passing 0 as the width keeps the lines unwrapped.
        while ((block->width > boxW + 0.5f || block->height > boxH + 0.5f) && px > minPx) {
            px = std::max(minPx, static_cast<int>(px * 0.92f));
            block = &LayoutCached(l.font, px, l.text, 0, l.lineSpacing);
        }
    }
    bool clip = l.overflow == TextOverflow::Clip || wrap;
    Use(text.AtlasTexture(), false, current);
    float inv = 1.0f / static_cast<float>(text.AtlasSize());

    // Distance in pixels from the box's top down to the block's top. A block 30 high in a box 40
    // high gets 0, 10 or 5 for top, bottom and middle; a block taller than its box gets a negative
    // value unless aligned to the top.
    float top;
    switch (l.verticalAlignment) {
        case TextVerticalAlignment::Top:
            top = 0;
            break;
        case TextVerticalAlignment::Bottom:
            top = boxH - block->height;
            break;
        default:
            top = (boxH - block->height) * 0.5f;
            break;
    }
    // Whole pixels on an upright label keep the glyphs sharp.
    bool upright = std::fabs(p.ex.y) < 1e-3f && std::fabs(p.ey.x) < 1e-3f;
    Vec2 topLeft = p.At(0, 1);
    Vec2 snap{0, 0};
    // The shift that brings the block's origin to whole pixels: a corner at x 10.3 gives -0.3. It
    // is added to each glyph corner, and left is rounded separately so that every line also starts
    // on a whole pixel.
    if (upright) snap = {std::round(topLeft.x) - topLeft.x, std::round(topLeft.y + top) - (topLeft.y + top)};
    for (const TextLine& line : block->lines) {
        float left;
        switch (l.alignment) {
            case TextAlignment::Left:
                left = 0;
                break;
            case TextAlignment::Right:
                left = boxW - line.width;
                break;
            default:
                left = (boxW - line.width) * 0.5f;
                break;
        }
        if (upright) left = std::round(left);
        for (size_t i = line.first; i < line.first + line.count; ++i) {
            const PositionedGlyph& g = block->glyphs[i];
            // Pixels from the box's top-left, then fractions of the rectangle (v up).
            float x0 = left + g.x, y0 = top + g.y, x1 = x0 + g.glyph->w, y1 = y0 + g.glyph->h;
            float s0 = static_cast<float>(g.glyph->x), t0 = static_cast<float>(g.glyph->y);
            float s1 = s0 + g.glyph->w, t1 = t0 + g.glyph->h;
            if (clip) {
                // Glyphs wholly outside are dropped. Any glyph that still crosses an edge
                // therefore has a width and height above zero, which cut relies on when it divides
                // by span.
                if (x1 <= 0 || y1 <= 0 || x0 >= boxW || y0 >= boxH) continue;
                // Trims one axis of the glyph and moves its atlas edge by the same share. A glyph
                // from -4 to 12 showing atlas columns 100 to 116 becomes 0 to 12 showing 104 to
                // 116. Trimming happens along the box's own axes, so it follows a turned label and
                // needs no scissor change.
                auto cut = [](float& a0, float& a1, float& b0, float& b1, float lo, float hi) {
                    float span = a1 - a0;
                    if (a0 < lo) b0 += (lo - a0) / span * (b1 - b0), a0 = lo;
                    if (a1 > hi) b1 -= (a1 - hi) / span * (b1 - b0), a1 = hi;
                };
                float bs0 = s0, bs1 = s1, bt0 = t0, bt1 = t1;
                float cx0 = x0, cx1 = x1, cy0 = y0, cy1 = y1;
                cut(cx0, cx1, bs0, bs1, 0, boxW);
                cut(cy0, cy1, bt0, bt1, 0, boxH);
                x0 = cx0, x1 = cx1, y0 = cy0, y1 = cy1, s0 = bs0, s1 = bs1, t0 = bt0, t1 = bt1;
            }
            // Pixels run down from the top but fractions run up from the bottom: in a box 40 high,
            // a glyph top at 10 gives v = 0.75.
            Vec2 uvLo{x0 / boxW, 1 - y1 / boxH}, uvHi{x1 / boxW, 1 - y0 / boxH};
            Vec2 pos[4] = {p.At(uvLo.x, uvLo.y) + snap, p.At(uvLo.x, uvHi.y) + snap, p.At(uvHi.x, uvHi.y) + snap,
                           p.At(uvHi.x, uvLo.y) + snap};
            // The atlas rows run top to bottom like the glyph.
            Vec2 tex[4] = {{s0 * inv, t1 * inv}, {s0 * inv, t0 * inv}, {s1 * inv, t0 * inv}, {s1 * inv, t1 * inv}};
            for (int k : {0, 1, 2, 0, 2, 3})
                vertices.push_back({pos[k].x, pos[k].y, tex[k].x, tex[k].y, c.r, c.g, c.b, c.a, 1});
            ++quads;
        }
    }
}

// Hashes the inputs that decide whether the cached picture can be reused. Anything new that
// changes how a widget looks must be added here, or the screen keeps showing the old picture once
// the UI holds still.
uint64_t UiPainter::Signature(const std::vector<const Texture*>& liveTextures) {
    Hasher hs;
    hs.Add(width);
    hs.Add(height);
    for (const UISystem::DrawItem& item : items) {
        const Widget* w = item.widget;
        hs.Add(w);
        hs.Add(item.quad);
        hs.Add(item.color);
        hs.Add(item.clipped);
        // The clip rectangle counts only while it is in force, so a leftover value in an unclipped
        // item does not force a redraw.
        if (item.clipped) hs.Add(item.clip);
        if (auto* sp = dynamic_cast<const Sprite*>(w)) {
            hs.Add(sp->texture.get());
            // The address stays the same when a texture's contents are replaced; the version is
            // what tells such a change apart.
            if (sp->texture) hs.Add(sp->texture->version);
            hs.Add(sp->fillAmount);
            hs.Add(sp->fillMethod);
            hs.Add(sp->fillOrigin);
            hs.Add(sp->fillClockwise);
            hs.Add(sp->sliced);
            hs.Add(sp->borderMin);
            hs.Add(sp->borderMax);
        } else if (auto* tv = dynamic_cast<const TextureView*>(w)) {
            hs.Add(tv->texture.get());
            if (tv->texture) hs.Add(tv->texture->version);
            hs.Add(tv->uvPosition);
            hs.Add(tv->uvSize);
            // A picture a camera draws into changes every frame it draws.
            if (std::find(liveTextures.begin(), liveTextures.end(), tv->texture.get()) != liveTextures.end())
                hs.Add(++liveCounter);
        } else if (auto* l = dynamic_cast<const Label*>(w)) {
            hs.Add(l->text);
            hs.Add(l->font);
            hs.Add(l->fontSize);
            hs.Add(l->minFontSize);
            hs.Add(l->alignment);
            hs.Add(l->verticalAlignment);
            hs.Add(l->overflow);
            hs.Add(l->lineSpacing);
            // The box in widget units decides the pixel scale and the wrapping width, which the
            // quad on screen does not reveal by itself.
            hs.Add(w->rect);
        }
    }
    return hs.h;
}

// Pass 0 as ui for the scene alone; the white texture then fills the second unit and uWithUi
// cancels it. Blending is off because the shader does the mixing itself, so DrawItems has to turn
// it on again afterwards.
void UiPainter::PutScene(GLuint scene, GLuint ui) {
    present.Use();
    present.Set("uScene", 0);
    present.Set("uUi", 1);
    present.Set("uWithUi", ui ? 1.0f : 0.0f);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, ui ? ui : white);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene);
    glDisable(GL_BLEND);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

int UiPainter::Present(World& world, int w, int h, ResourceCache& resources,
                       const std::vector<const Texture*>& liveTextures, GLuint scene) {
    cache = &resources;
    width = w;
    height = h;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_DEPTH_TEST);
    // Each way out of this method turns depth writes back on, because the mask also governs
    // glClear and a later depth clear would otherwise do nothing.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, w, h);
    UISystem* ui = world.GetSystem<UISystem>();
    if (!ui) {
        PutScene(scene, 0);
        glDepthMask(GL_TRUE);
        return 0;
    }

    // Drawn straight over the scene while it changes; once it has held still for a frame it is
    // drawn into the cache, and from then on the scene and the cache go on screen in one pass.
    items = ui->DrawList();
    uint64_t signature = Signature(liveTextures);
    bool still = signature == lastSignature;
    lastSignature = signature;
    quads = 0;
    if (!still) {
        cacheValid = false;
        PutScene(scene, 0);
        DrawItems(world);
        glDepthMask(GL_TRUE);
        return quads;
    }
    if (!cacheValid || cacheW != w || cacheH != h) {
        // The texture is rebuilt only for a new size; when just the contents are out of date, the
        // existing one is cleared and drawn again.
        if (!cacheFbo || cacheW != w || cacheH != h) {
            if (cacheFbo) {
                glDeleteFramebuffers(1, &cacheFbo);
                glDeleteTextures(1, &cacheColor);
            }
            glGenTextures(1, &cacheColor);
            glBindTexture(GL_TEXTURE_2D, cacheColor);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glGenFramebuffers(1, &cacheFbo);
            glBindFramebuffer(GL_FRAMEBUFFER, cacheFbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, cacheColor, 0);
            cacheW = w;
            cacheH = h;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, cacheFbo);
        // Cleared to zero alpha so that pixels no widget touches let the scene through. The
        // scissor test must be off here, since it would limit the clear.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        DrawItems(world);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, w, h);
        cacheValid = true;
    }
    PutScene(scene, cacheColor);
    glDepthMask(GL_TRUE);
    // Counts only quads drawn in this call, so a frame served wholly from the cache returns 0.
    return quads;
}

// Draws into whichever framebuffer is bound, so the same code serves the screen and the cache. It
// expects items, width and height to be set by Present.
void UiPainter::DrawItems(World& world) {
    UISystem* ui = world.GetSystem<UISystem>();
    int w = width, h = height;
    batches = 0;
    Vec2 uiScreen = ui->ScreenSize();
    // Pixels per UI unit: a UI 1920 wide on a screen 960 wide gives 0.5. An empty UI size falls
    // back to 1 to avoid dividing by zero.
    float sx = uiScreen.x > 0 ? w / uiScreen.x : 1, sy = uiScreen.y > 0 ? h / uiScreen.y : 1;

    program.Use();
    program.Set("uScreen", Vec2{static_cast<float>(w), static_cast<float>(h)});
    program.Set("uTex", 0);
    glBindVertexArray(vao);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that a cleared target ends up premultiplied. Red at alpha 0.5
    // over empty pixels stores colour 0.5 and alpha 0.5; using the colour factors for alpha as
    // well would store 0.25 and let too much scene through.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    batchTexture = 0;
    batchScissor = {};
    for (const UISystem::DrawItem& item : items) {
        if (item.color.a <= 0.001f || !item.widget) continue;
        // Starts each item unclipped, so that the scissor of the item before does not carry over.
        // The draw methods pass this value on to Use.
        current = {};
        if (item.clipped) {
            current.on = true;
            current.x = static_cast<int>(std::floor(item.clip.x * sx));
            current.y = static_cast<int>(std::floor(item.clip.y * sy));
            current.w = static_cast<int>(std::ceil(item.clip.width * sx));
            current.h = static_cast<int>(std::ceil(item.clip.height * sy));
            if (current.w <= 0 || current.h <= 0) continue;
        }
        // Quad corners: bottom-left, top-left, top-right, bottom-right.
        Vec2 q[4];
        for (int i = 0; i < 4; ++i) q[i] = {item.quad[i].x * sx, item.quad[i].y * sy};
        Placement p;
        p.corner = q[0];
        // Three corners are enough, because a turned or scaled rectangle stays a parallelogram: ex
        // runs along the bottom edge and ey up the left one.
        p.ex = q[3] - q[0];
        p.ey = q[1] - q[0];
        p.rectW = item.widget->rect.width;
        p.rectH = item.widget->rect.height;
        // Widgets without an area are dropped here, which the nine-part sprite and label code need
        // because they divide by the width and height.
        if (p.rectW <= 0 || p.rectH <= 0) continue;
        if (auto* s = dynamic_cast<const Sprite*>(item.widget))
            DrawSprite(*s, p, item.color);
        else if (auto* t = dynamic_cast<const TextureView*>(item.widget))
            DrawTextureView(*t, p, item.color);
        else if (auto* l = dynamic_cast<const Label*>(item.widget))
            DrawLabel(*l, p, item.color);
    }
    // The last batch has no following Use to push it out, so without this call the topmost widgets
    // would be missing.
    Flush();
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace eng::gl

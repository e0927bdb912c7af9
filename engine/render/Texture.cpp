/*
 * Makes textures from a plain colour, raw pixels, an image file or as an empty render target, and
 * reads, edits and saves their pixels. Solid and LoadFile end in FromPixels, which fixes the
 * buffer at four bytes per pixel. SetPixel leaves the version alone, so MarkChanged must follow a
 * round of edits.
 */
#include "engine/render/Texture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Runs while the program's static objects are set up and ties the image extensions to LoadFile.
[[maybe_unused]] const bool registered = [] {
    Resources::RegisterType(
        "Texture", {".png", ".jpg"},
        [](Resources&, const std::string& file, const std::string&, std::string* error) -> std::shared_ptr<Resource> {
            return Texture::LoadFile(file, error);
        });
    return true;
}();

// Clamps before rounding, so that out-of-range colours do not wrap: 0.5 gives 128 and 1.7 gives
// 255.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

std::shared_ptr<Texture> Texture::Solid(Color c, int w, int h) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = ToByte(c.r);
        px[i + 1] = ToByte(c.g);
        px[i + 2] = ToByte(c.b);
        px[i + 3] = ToByte(c.a);
    }
    return FromPixels(w, h, std::move(px));
}

std::shared_ptr<Texture> Texture::FromPixels(int w, int h, std::vector<uint8_t> rgba) {
    auto t = std::make_shared<Texture>();
    t->width = w;
    t->height = h;
    t->pixels = std::move(rgba);
    // Short input is filled with zeros and long input is cut, so later indexing by width and
    // height stays inside the buffer.
    t->pixels.resize(static_cast<size_t>(w) * h * 4);
    return t;
}

std::shared_ptr<Texture> Texture::RenderTarget(int w, int h) {
    auto t = std::make_shared<Texture>();
    t->width = w;
    t->height = h;
    // The pixels stay empty, which makes SavePng return false and GetPixel return a default
    // colour.
    t->isRenderTexture = true;
    t->repeat = false;
    return t;
}

std::shared_ptr<Texture> Texture::LoadFile(const std::string& file, std::string* error) {
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 4);
    if (!data) {
        if (error) *error = file + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "not an image");
        return nullptr;
    }
    std::vector<uint8_t> px(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return FromPixels(w, h, std::move(px));
}

bool Texture::SavePng(const std::string& file) const {
    if (pixels.empty()) return false;
    return stbi_write_png(file.c_str(), width, height, 4, pixels.data(), width * 4) != 0;
}

Color Texture::GetPixel(int x, int y) const {
    if (pixels.empty() || width <= 0 || height <= 0) return {};
    // Reads outside the image take the nearest edge pixel, whereas SetPixel ignores such
    // positions.
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width || y >= height || pixels.empty()) return;
    uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

}  // namespace eng

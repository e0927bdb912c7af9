#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/Resources.h"
#include "engine/math/Color.h"

namespace eng {

// An RGBA8 image (PNG from data, made at run time, or a render target the backend draws into).
class Texture : public Resource {
   public:
    static const char* ResourceTypeName() { return "Texture"; }

    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // RGBA8, row 0 at the top; empty for a render texture
    bool isRenderTexture = false;
    bool repeat = true;  // wrap or clamp at the edges
    bool filterLinear = true;
    uint64_t version = 1;  // bumped when the pixels change, so the backend re-uploads

    static std::shared_ptr<Texture> Solid(Color c, int w = 4, int h = 4);
    static std::shared_ptr<Texture> FromPixels(int w, int h, std::vector<uint8_t> rgba);
    static std::shared_ptr<Texture> RenderTarget(int w, int h);
    // Decodes a PNG (or any format stb reads); null with `error` set when it cannot.
    static std::shared_ptr<Texture> LoadFile(const std::string& file, std::string* error);
    bool SavePng(const std::string& file) const;

    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    void MarkChanged() { ++version; }
};

}  // namespace eng

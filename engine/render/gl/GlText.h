#pragma once
// Internal to the GL backend: fonts through SDL_ttf, glyphs kept in one atlas texture.
#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng::gl {

// A glyph placed in the atlas; drawn with its box's top-left corner at the pen on the line's top.
struct Glyph {
    int x = 0, y = 0, w = 0, h = 0;  // in the atlas
    int offsetX = 0, offsetY = 0;    // of the inked box from the pen on the line's top
    int advance = 0;
    bool present = false;  // some font of the chain has it
};

struct PositionedGlyph {
    const Glyph* glyph;
    float x, y;  // top-left in pixels, relative to the text block's top-left
};

struct TextLine {
    size_t first = 0, count = 0;  // glyphs of the line
    float width = 0;
};

struct TextBlock {
    std::vector<PositionedGlyph> glyphs;
    std::vector<TextLine> lines;
    float width = 0, height = 0;  // of the laid-out block
    int pixelSize = 0;
};

// The fonts a label can name, each followed by fallbacks (DejaVu Sans for Latin, WenQuanYi Micro
// Hei for Chinese), so that mixed text draws every character it can.
class TextSystem {
   public:
    TextSystem();
    ~TextSystem();
    bool Init(std::string* error);

    // Lays out UTF-8 text at a pixel size. maxWidth > 0 breaks lines there (at spaces, or between
    // any two CJK characters).
    TextBlock Layout(const std::string& fontName, int pixelSize, const std::string& text, float maxWidth,
                     float lineSpacing);
    int LineHeight(const std::string& fontName, int pixelSize);

    GLuint AtlasTexture() const { return atlas; }
    int AtlasSize() const { return kAtlasSize; }
    // True once since the atlas was cleared to make room: cached layouts are stale.
    bool TakeAtlasReset();

    static std::string FindFontFile(const std::string& name);

   private:
    static constexpr int kAtlasSize = 2048;
    struct Face;
    Face* FaceFor(const std::string& file, int index, int pixelSize);
    const Glyph& GlyphFor(const std::vector<Face*>& chain, uint32_t codepoint, int pixelSize);
    std::vector<Face*> Chain(const std::string& fontName, int pixelSize);
    bool Pack(int w, int h, int* x, int* y);
    void ClearAtlas();

    GLuint atlas = 0;
    std::map<std::pair<std::string, int>, std::unique_ptr<Face>> faces;
    std::unordered_map<uint64_t, Glyph> glyphs;  // (chain key, size, codepoint)
    std::map<std::string, int> chainIds;
    int shelfX = 0, shelfY = 0, shelfH = 0;
    bool atlasReset = false;
    bool ttfStarted = false;
};

}  // namespace eng::gl

/*
 * Turns UTF-8 strings into positioned glyphs that share one single-channel atlas texture. Layout
 * finds a chain of fonts, breaks the text into lines and asks GlyphFor for each character, which
 * draws it with SDL_ttf and uploads it on first use. Init must succeed first, with a GL context
 * current. Fonts stay open until the TextSystem is destroyed, but a full atlas drops every cached
 * glyph at once. A TextBlock points into that cache, so blocks laid out before such a reset must
 * be laid out again; atlasReset carries the news.
 */
#include "engine/render/gl/GlText.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace eng::gl {

namespace {

// Only the directory of this path is used: FindFontFile adds the file name and style suffix
// itself.
const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kMicroHei = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// Turns bytes into code points, with U+FFFD for what it cannot read. The lead byte gives the first
// bits and the number of bytes to follow, each of which adds six more: C3 A9 gives 3, then 3 << 6
// | 0x29, which is U+00E9.
std::vector<uint32_t> DecodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        uint32_t cp;
        int extra;
        if (c < 0x80)
            cp = c, extra = 0;
        else if ((c >> 5) == 6)
            cp = c & 0x1f, extra = 1;
        else if ((c >> 4) == 14)
            cp = c & 0x0f, extra = 2;
        else if ((c >> 3) == 30)
            cp = c & 0x07, extra = 3;
        else {
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) >> 6) != 2) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
        }
        // Only the lead byte is skipped, so a good character right after a broken sequence
        // survives: E4 followed by 'A' gives U+FFFD and then 'A'.
        if (!ok) {
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

// Decides where Layout may break without a space. The ranges take in kana, Hangul and full-width
// forms as well as ideographs.
bool IsCjk(uint32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FA1F);
}

// fontconfig answers with its closest match, so the file may belong to another family than the one
// asked for. An empty string means the command gave nothing.
std::string FcMatch(const std::string& pattern) {
    std::string cmd = "fc-match -f '%{file}' '" + pattern + "' 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return "";
    char buf[1024];
    std::string out;
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
    return out;
}

}  // namespace

struct TextSystem::Face {
    TTF_Font* font = nullptr;
    int lineSkip = 0;
    int height = 0;
    ~Face() {
        if (font) TTF_CloseFont(font);
    }
};

TextSystem::TextSystem() = default;

// Fonts have to be closed before TTF_Quit shuts the library down, so the faces go first instead of
// waiting for member destruction. The GL context must still be current for the texture.
TextSystem::~TextSystem() {
    faces.clear();
    if (atlas) glDeleteTextures(1, &atlas);
    if (ttfStarted) TTF_Quit();
}

// On failure ttfStarted stays false, so the destructor will not call TTF_Quit. Missing fonts only
// bring a warning, since the remaining ones can still draw.
bool TextSystem::Init(std::string* error) {
    if (TTF_Init() != 0) {
        *error = std::string("the font library did not start: ") + TTF_GetError();
        return false;
    }
    ttfStarted = true;
    glGenTextures(1, &atlas);
    glBindTexture(GL_TEXTURE_2D, atlas);
    std::vector<uint8_t> zero(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, zero.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (FindFontFile("DejaVuSans").empty()) Log::Warning("No DejaVu Sans font found: Latin text will not show");
    if (FindFontFile("WenQuanYi Micro Hei").empty())
        Log::Warning("No WenQuanYi Micro Hei font found: Chinese text will not show");
    return true;
}

// Looks in the game's fonts, then the usual system paths, then asks fontconfig. Each answer is
// remembered for the whole process, an empty one too, so a font added later is not noticed. Init
// looks up the two fallback names, which settles them from then on.
std::string TextSystem::FindFontFile(const std::string& name) {
    namespace fs = std::filesystem;
    static std::map<std::string, std::string> found;
    if (auto it = found.find(name); it != found.end()) return it->second;
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string file;
    std::error_code ec;
    // The game's own fonts first, from the world's data (which CARSHOP_DATA may move), then the
    // system's.
    const World* world = World::CurrentPtr();
    const fs::path data =
        world && !world->dataDirectory.empty() ? fs::path(world->dataDirectory) : fs::path(CARSHOP_DATA_DIR);
    for (const char* ext : {".ttf", ".ttc", ".otf"}) {
        fs::path p = data / "Resources" / "Fonts" / (name + ext);
        if (fs::exists(p, ec)) {
            file = p.string();
            break;
        }
    }
    bool chinese = lower.find("wenquanyi") != std::string::npos || lower.find("wqy") != std::string::npos ||
                   lower.find("micro hei") != std::string::npos || lower.find("microhei") != std::string::npos;
    if (file.empty()) {
        if (chinese) {
            if (fs::exists(kMicroHei, ec)) file = kMicroHei;
        } else if (lower.rfind("dejavusans", 0) == 0 || lower.rfind("dejavu sans", 0) == 0) {
            // Keeps the style part of the name: "DejaVuSans-Bold" loses 10 characters and leaves
            // "-Bold", giving DejaVuSans-Bold.ttf. The spaced spelling is one character longer,
            // hence 11.
            std::string suffix = name.substr(lower.rfind("dejavusans", 0) == 0 ? 10 : 11);
            fs::path p = fs::path(kDejaVu).parent_path() / ("DejaVuSans" + suffix + ".ttf");
            if (fs::exists(p, ec)) file = p.string();
        }
    }
    if (file.empty()) {
        // Any of the Chinese spellings accepted above is replaced by the full family name, which
        // fontconfig can match.
        std::string m = FcMatch(chinese ? "WenQuanYi Micro Hei" : name);
        if (!m.empty() && fs::exists(m, ec)) file = m;
    }
    found[name] = file;
    return file;
}

// SDL_ttf opens a font at one size, so each file, index and pixel size has its own face. Faces
// stay at the same address once made, which GlyphFor relies on when it builds keys from their
// pointers.
TextSystem::Face* TextSystem::FaceFor(const std::string& file, int index, int pixelSize) {
    auto key = std::make_pair(file + "#" + std::to_string(index), pixelSize);
    auto it = faces.find(key);
    if (it != faces.end()) return it->second.get();
    auto face = std::make_unique<Face>();
    face->font = TTF_OpenFontIndex(file.c_str(), pixelSize, index);
    if (face->font) {
        TTF_SetFontHinting(face->font, TTF_HINTING_LIGHT);
        face->lineSkip = TTF_FontLineSkip(face->font);
        face->height = TTF_FontHeight(face->font);
    } else {
        Log::Warning("Font " + file + " cannot be opened: " + TTF_GetError());
    }
    Face* raw = face->font ? face.get() : nullptr;
    faces[key] = std::move(face);
    return raw;
}

// The order is the order of preference: the requested font, then Latin, then Chinese. The first
// one also sets line height and kerning for the whole text.
std::vector<TextSystem::Face*> TextSystem::Chain(const std::string& fontName, int pixelSize) {
    std::vector<Face*> chain;
    for (const std::string& n : {fontName, std::string("DejaVuSans"), std::string("WenQuanYi Micro Hei")}) {
        std::string file = FindFontFile(n);
        if (file.empty()) continue;
        Face* f = FaceFor(file, 0, pixelSize);
        // Asking for DejaVuSans itself finds the same face twice; keeping it once avoids a second
        // chain key for the same fonts.
        if (f && std::find(chain.begin(), chain.end(), f) == chain.end()) chain.push_back(f);
    }
    return chain;
}

// Fills the atlas in rows, left to right, each as tall as its tallest glyph. A 10x12 glyph
// followed by an 8x15 one puts the second at x 11, and the next row starts at y 16. The spare
// pixel keeps linear filtering from picking up a neighbour. False means no room, and x and y are
// then left unset.
bool TextSystem::Pack(int w, int h, int* x, int* y) {
    if (w > kAtlasSize || h > kAtlasSize) return false;
    if (shelfX + w > kAtlasSize) {
        shelfX = 0;
        shelfY += shelfH + 1;
        shelfH = 0;
    }
    if (shelfY + h > kAtlasSize) return false;
    *x = shelfX;
    *y = shelfY;
    shelfX += w + 1;
    shelfH = std::max(shelfH, h);
    return true;
}

// Every Glyph pointer or reference handed out before this call is dead afterwards. Chain ids are
// kept, so keys stay the same.
void TextSystem::ClearAtlas() {
    glyphs.clear();
    shelfX = shelfY = shelfH = 0;
    atlasReset = true;
}

// Reading clears the flag, so a reset is reported once, to whoever asks first.
bool TextSystem::TakeAtlasReset() {
    bool r = atlasReset;
    atlasReset = false;
    return r;
}

// Returns the cached glyph, or draws, packs and uploads it. The reference holds only until the
// atlas is next cleared, which a later call to this same method may do.
const Glyph& TextSystem::GlyphFor(const std::vector<Face*>& chain, uint32_t cp, int pixelSize) {
    std::string chainKey;
    for (Face* f : chain) chainKey += std::to_string(reinterpret_cast<uintptr_t>(f)) + ",";
    // A chain seen before keeps its id; a new one gets the current count, so ids run 0, 1, 2.
    auto [cit, inserted] = chainIds.emplace(chainKey, static_cast<int>(chainIds.size()));
    // The code point fills the low 32 bits, the size the ten bits above, and the chain id starts
    // at bit 44. Sizes up to 1023 stay distinct.
    uint64_t key = (static_cast<uint64_t>(cit->second) << 44) | (static_cast<uint64_t>(pixelSize & 0x3ff) << 32) | cp;
    if (auto it = glyphs.find(key); it != glyphs.end()) return it->second;

    Glyph g;
    Face* face = nullptr;
    for (Face* f : chain)
        if (TTF_GlyphIsProvided32(f->font, cp)) {
            face = f;
            break;
        }
    if (!face && !chain.empty() && cp != ' ') face = chain.front();  // its "missing" box
    if (face) {
        int minx, maxx, miny, maxy, advance;
        if (TTF_GlyphMetrics32(face->font, cp, &minx, &maxx, &miny, &maxy, &advance) == 0) g.advance = advance;
        g.present = TTF_GlyphIsProvided32(face->font, cp) != 0;
        SDL_Color white{255, 255, 255, 255};
        // Spaces and control characters keep their advance but take no atlas room.
        SDL_Surface* s = cp > ' ' ? TTF_RenderGlyph32_Blended(face->font, cp, white) : nullptr;
        if (s) {
            SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(s);
            if (conv) {
                SDL_LockSurface(conv);
                // Keep only the inked box: glyph surfaces are as tall as the whole line.
                int x0 = conv->w, y0 = conv->h, x1 = -1, y1 = -1;
                auto alphaAt = [&](int x, int y) {
                    const uint32_t* row =
                        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(conv->pixels) + y * conv->pitch);
                    return static_cast<uint8_t>(row[x] >> 24);
                };
                for (int y = 0; y < conv->h; ++y)
                    for (int x = 0; x < conv->w; ++x)
                        if (alphaAt(x, y)) {
                            x0 = std::min(x0, x), x1 = std::max(x1, x);
                            y0 = std::min(y0, y), y1 = std::max(y1, y);
                        }
                // With no inked pixel x1 is still -1, and nothing is packed.
                if (x1 >= x0) {
                    int w = x1 - x0 + 1, h = y1 - y0 + 1, ax = 0, ay = 0;
                    // A full atlas is emptied whole and filled again from this glyph on. That can
                    // drop glyphs of the very text being laid out, which is why Layout has a
                    // second pass.
                    if (!Pack(w, h, &ax, &ay)) {
                        ClearAtlas();
                        Pack(w, h, &ax, &ay);
                    }
                    std::vector<uint8_t> px(static_cast<size_t>(w) * h);
                    for (int y = 0; y < h; ++y)
                        for (int x = 0; x < w; ++x) px[static_cast<size_t>(y) * w + x] = alphaAt(x0 + x, y0 + y);
                    glBindTexture(GL_TEXTURE_2D, atlas);
                    // Rows are w bytes long with no padding. Under GL's default alignment of 4, a
                    // glyph 5 pixels wide would be read in steps of 8 bytes and come out skewed.
                    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
                    glTexSubImage2D(GL_TEXTURE_2D, 0, ax, ay, w, h, GL_RED, GL_UNSIGNED_BYTE, px.data());
                    g.x = ax, g.y = ay, g.w = w, g.h = h, g.offsetX = x0, g.offsetY = y0;
                    // A line's glyphs share its top: centre a fallback font's glyphs on the first font's line.
                    if (face != chain.front()) g.offsetY += (chain.front()->height - face->height) / 2;
                }
                SDL_UnlockSurface(conv);
                SDL_FreeSurface(conv);
            }
        }
    }
    // Stored after any ClearAtlas above, so the new entry is not wiped along with the old ones.
    return glyphs.emplace(key, g).first->second;
}

// Falls back to the pixel size when no font is found, so callers still get a usable step.
int TextSystem::LineHeight(const std::string& fontName, int pixelSize) {
    auto chain = Chain(fontName, pixelSize);
    return chain.empty() ? pixelSize : chain.front()->lineSkip;
}

// A maxWidth of 0 or less turns wrapping off, and line breaks in the text still count. Empty text
// gives one empty line with the font's height; with no font at all the block has no lines.
TextBlock TextSystem::Layout(const std::string& fontName, int pixelSize, const std::string& text, float maxWidth,
                             float lineSpacing) {
    TextBlock block;
    block.pixelSize = pixelSize;
    auto chain = Chain(fontName, pixelSize);
    if (chain.empty()) return block;
    float lineH = chain.front()->lineSkip * (lineSpacing > 0 ? lineSpacing : 1.0f);
    auto cps = DecodeUtf8(text);

    // Break into lines first (by width), then place; glyph lookups may clear the atlas, so the
    // glyph pointers are taken only after every glyph of the text exists.
    std::vector<std::vector<uint32_t>> lines(1);
    auto widthOf = [&](const std::vector<uint32_t>& line) {
        float w = 0;
        for (uint32_t c : line) w += static_cast<float>(GlyphFor(chain, c, pixelSize).advance);
        return w;
    };
    float x = 0;
    int breakAt = -1;  // the current line may break before this index
    for (uint32_t cp : cps) {
        if (cp == '\r') continue;
        if (cp == '\n') {
            lines.emplace_back();
            x = 0;
            breakAt = -1;
            continue;
        }
        float adv = static_cast<float>(GlyphFor(chain, cp, pixelSize).advance);
        auto& line = lines.back();
        // With advances of 10 and a maxWidth of 40, the last letter of "aa bb" would reach 50. The
        // line is cut at index 3, becomes "aa", and "b" moves down before the new letter joins it.
        // Spaces may hang over the edge, so they never force a break.
        if (maxWidth > 0 && x + adv > maxWidth + 0.5f && !line.empty() && cp != ' ') {
            // Chinese breaks between any two characters; other text at its last space, or
            // mid-word when a single word is wider than the line.
            size_t cut = IsCjk(cp) || breakAt < 0 ? line.size() : static_cast<size_t>(breakAt);
            std::vector<uint32_t> rest(line.begin() + static_cast<long>(cut), line.end());
            line.resize(cut);
            while (!line.empty() && line.back() == ' ') line.pop_back();
            while (!rest.empty() && rest.front() == ' ') rest.erase(rest.begin());
            // Growing the vector may move its lines and leave the reference "line" dangling, so
            // from here on the code goes through lines.back().
            lines.push_back(std::move(rest));
            x = widthOf(lines.back());
            breakAt = -1;
        }
        lines.back().push_back(cp);
        x += adv;
        // The index lies after the character, so a space stays on the upper line, where a break
        // trims it.
        if (cp == ' ' || IsCjk(cp)) breakAt = static_cast<int>(lines.back().size());
    }

    // Lay out twice at most: the first pass may have evicted glyphs while filling the atlas.
    for (int pass = 0; pass < 2; ++pass) {
        // Forgets resets from the line breaking above, so the check at the end of the pass speaks
        // for this pass alone.
        TakeAtlasReset();
        block.glyphs.clear();
        block.lines.clear();
        block.width = 0;
        float y = 0;
        for (auto& line : lines) {
            TextLine tl;
            tl.first = block.glyphs.size();
            float px = 0;
            uint32_t p = 0;
            for (uint32_t cp : line) {
                const Glyph& g = GlyphFor(chain, cp, pixelSize);
                // p is 0 at the start of a line, where there is no pair to kern. Line breaking
                // leaves kerning out, so a finished line can differ slightly from the width
                // measured there.
                if (p) px += static_cast<float>(TTF_GetFontKerningSizeGlyphs32(chain.front()->font, p, cp));
                if (g.w > 0) block.glyphs.push_back({&g, px + g.offsetX, y + g.offsetY});
                px += static_cast<float>(g.advance);
                p = cp;
            }
            tl.count = block.glyphs.size() - tl.first;
            tl.width = px;
            block.width = std::max(block.width, px);
            block.lines.push_back(tl);
            y += lineH;
        }
        // The last line counts with the font's height, not the line step: three lines with a step
        // of 20 and a height of 18 make 58.
        block.height = lines.empty()
                           ? 0
                           : lineH * static_cast<float>(lines.size() - 1) + static_cast<float>(chain.front()->height);
        // No reset means that every pointer stored in this pass is still good.
        if (!TakeAtlasReset()) break;
    }
    return block;
}

}  // namespace eng::gl

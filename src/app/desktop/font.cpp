/*
 * Bakes a font's printable ASCII characters into one bitmap at a fixed height, then lays out text
 * by scaling the baked measurements. Load must have succeeded before Layout or Width, which index
 * the glyph table it fills. Both advance the pen by the same rule, so Width is where Layout's pen
 * ends.
 */
#include "app/desktop/font.h"

#include <fstream>
#include <iterator>

// The implementation is compiled here, file-local, with the third-party warnings left to its authors.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace desktop {

namespace {
// Codes 32 to 126. A glyph's index is its code less kFirst, so 'A' (65) is entry 33.
constexpr int kFirst = 32, kCount = 95;
}

bool Font::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read font " + path;
        return false;
    }
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    atlas_.assign(kAtlasSize * kAtlasSize, 0);
    std::vector<stbtt_bakedchar> baked(kCount);
    // Zero or a negative result means that not all characters fitted, and a partly filled atlas is
    // refused.
    if (stbtt_BakeFontBitmap(ttf.data(), 0, kBakeHeight, atlas_.data(), kAtlasSize, kAtlasSize - 4, kFirst, kCount,
                             baked.data()) <= 0) {
        error = "font " + path + " does not fit its atlas";
        return false;
    }
    // The last rows stay free for a white block that solid quads sample.
    for (int y = kAtlasSize - 4; y < kAtlasSize; ++y)
        for (int x = kAtlasSize - 4; x < kAtlasSize; ++x) atlas_[y * kAtlasSize + x] = 255;
    // The middle of the 4 by 4 white block, so smoothing between neighbouring texels still reads
    // pure white.
    whiteUV_ = (kAtlasSize - 2.0f) / kAtlasSize;
    stbtt_fontinfo info;
    stbtt_InitFont(&info, ttf.data(), 0);
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // Font units become pixels at the bake height.
    ascent_ = ascent * stbtt_ScaleForPixelHeight(&info, kBakeHeight);
    glyphs_.clear();
    for (const stbtt_bakedchar& b : baked)
        glyphs_.push_back({float(b.x0), float(b.y0), float(b.x1), float(b.y1), b.xoff, b.yoff,
                           b.xoff + (b.x1 - b.x0), b.yoff + (b.y1 - b.y0), b.xadvance});
    return true;
}

std::vector<Font::Quad> Font::Layout(const std::string& text, float pixelHeight) const {
    std::vector<Quad> quads;
    float scale = pixelHeight / kBakeHeight, pen = 0;
    for (unsigned char ch : text) {
        // Text is read byte by byte, so a two-byte UTF-8 letter such as "é" shows as two question
        // marks.
        if (ch < kFirst || ch >= kFirst + kCount) ch = '?';
        const Glyph& g = glyphs_[ch - kFirst];
        quads.push_back({pen + g.xoff * scale, g.yoff * scale, pen + g.xoff2 * scale, g.yoff2 * scale,
                         g.x0 / kAtlasSize, g.y0 / kAtlasSize, g.x1 / kAtlasSize, g.y1 / kAtlasSize});
        pen += g.xadvance * scale;
    }
    return quads;
}

float Font::Width(const std::string& text, float pixelHeight) const {
    float scale = pixelHeight / kBakeHeight, pen = 0;
    for (unsigned char ch : text) {
        // The same substitution as in Layout, or the measured and drawn widths would differ.
        if (ch < kFirst || ch >= kFirst + kCount) ch = '?';
        pen += glyphs_[ch - kFirst].xadvance * scale;
    }
    return pen;
}

}  // namespace desktop

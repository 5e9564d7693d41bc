#pragma once
// A baked font atlas (printable ASCII plus a white texel for solid quads) from a TrueType file.
#include <string>
#include <vector>

namespace desktop {

class Font {
public:
    static constexpr int kAtlasSize = 1024;
    static constexpr float kBakeHeight = 64.0f;

    bool Load(const std::string& path, std::string& error);
    const std::vector<unsigned char>& atlas() const { return atlas_; }

    struct Quad {
        float x0, y0, x1, y1;  // pixels, relative to the pen, y down
        float u0, v0, u1, v1;
    };
    // Quads for each glyph of `text` at `pixelHeight`, starting at pen (0, baseline 0).
    std::vector<Quad> Layout(const std::string& text, float pixelHeight) const;
    float Width(const std::string& text, float pixelHeight) const;
    float Ascent(float pixelHeight) const { return ascent_ * pixelHeight / kBakeHeight; }
    // Atlas coordinates of a white texel.
    float whiteU() const { return whiteUV_; }
    float whiteV() const { return whiteUV_; }

private:
    struct Glyph {
        float x0, y0, x1, y1, xoff, yoff, xoff2, yoff2, xadvance;
    };
    std::vector<unsigned char> atlas_;
    std::vector<Glyph> glyphs_;  // printable ASCII from 32
    float ascent_ = 0;
    float whiteUV_ = 0;
};

}  // namespace desktop

#pragma once
// Pictures for the UI: PNG files (rasterised from the SVG sources at build time) packed into one
// RGBA atlas, so every image and text of a frame still draws in a single batch.
#include <map>
#include <string>
#include <vector>

namespace desktop {

struct RgbaImage {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;  // rows top down, 4 bytes a pixel
};

bool LoadPng(const std::string& path, RgbaImage& image, std::string& error);

// Where one picture lies in the atlas, in texture coordinates (v down, like the picture).
struct PictureRegion {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    // A frame border as a fraction of the picture's side, for nine-slice panels (0: stretch).
    float border = 0;
};

// Picture names match loosely: case and punctuation are ignored, so "iceCream", "Ice_Cream" and
// the file "icecream.png" are one picture.
std::string PictureKey(const std::string& name);

class PictureAtlas {
public:
    static constexpr int kCell = 256;
    // Packs every PNG of `directory` into a grid of cells; unreadable files are skipped with a
    // message in `warnings`.
    void Build(const std::string& directory, std::vector<std::string>& warnings);
    const PictureRegion* Find(const std::string& name) const;
    const RgbaImage& image() const { return atlas_; }
    size_t size() const { return regions_.size(); }

private:
    RgbaImage atlas_;
    std::map<std::string, PictureRegion> regions_;
};

}  // namespace desktop

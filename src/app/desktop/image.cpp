/*
 * Decodes PNG files to RGBA and copies them into equal cells of one atlas, recording each cell's
 * texture rectangle under a normalised name. Build does this in one pass: it lists and sorts the
 * files, sizes the grid from their number, then loads and places them one at a time. Find sends
 * its argument through the same PictureKey that Build used for the file stems, so both sides must
 * keep sharing it.
 */
#include "app/desktop/image.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace desktop {

namespace {
// Panel frames stretch their middle and keep their rounded border.
float BorderOf(const std::string& key) { return key.rfind("panel", 0) == 0 ? 0.2f : 0.0f; }
}  // namespace

bool LoadPng(const std::string& path, RgbaImage& image, std::string& error) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb expand grey, palette or RGB files to RGBA, so the size computed below
    // holds whatever `channels` reports. On failure `image` is left as it was.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        error = "cannot read picture " + path + ": " + stbi_failure_reason();
        return false;
    }
    image.width = w;
    image.height = h;
    image.pixels.assign(data, data + size_t(w) * h * 4);
    stbi_image_free(data);
    return true;
}

std::string PictureKey(const std::string& name) {
    std::string key;
    // The unsigned type matters: isalnum and tolower are undefined for negative values, which
    // bytes above 127 become where char is signed.
    for (unsigned char c : name)
        if (std::isalnum(c)) key += char(std::tolower(c));
    return key;
}

void PictureAtlas::Build(const std::string& directory, std::vector<std::string>& warnings) {
    regions_.clear();
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(directory, ec))
        if (entry.path().extension() == ".png") files.push_back(entry.path());
    if (ec) warnings.push_back("no pictures in " + directory + ": " + ec.message());
    // Directory order is unspecified; sorting makes the layout repeatable and decides which file
    // wins when two stems give the same key (the later one).
    std::sort(files.begin(), files.end());

    // Five files give ceil(2.24) = 3 columns and (5 + 2) / 3 = 2 rows, so 768x512 pixels. With no
    // files the max keeps one transparent cell.
    int columns = std::max(1, int(std::ceil(std::sqrt(double(files.size())))));
    int rows = std::max(1, int((files.size() + size_t(columns) - 1) / size_t(columns)));
    atlas_.width = columns * kCell;
    atlas_.height = rows * kCell;
    atlas_.pixels.assign(size_t(atlas_.width) * atlas_.height * 4, 0);

    int slot = 0;
    for (const auto& file : files) {
        RgbaImage picture;
        std::string error;
        if (!LoadPng(file.string(), picture, error)) {
            warnings.push_back(error);
            continue;
        }
        int cx = (slot % columns) * kCell, cy = (slot / columns) * kCell;
        // Nearest-pixel fit into the cell; the build rasterises at the cell size, so this is a copy.
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x) {
                // x < kCell keeps the source index below the picture's width: for a 512 pixel
                // picture, x = 255 reads column 510. A picture that isn't square is stretched to
                // fill the cell.
                const unsigned char* from = &picture.pixels[(size_t(y * picture.height / kCell) * picture.width + size_t(x * picture.width / kCell)) * 4];
                std::copy_n(from, 4, &atlas_.pixels[(size_t(cy + y) * atlas_.width + size_t(cx + x)) * 4]);
            }
        // Half a texel in, so linear filtering never bleeds in a neighbour.
        float hu = 0.5f / float(atlas_.width), hv = 0.5f / float(atlas_.height);
        std::string key = PictureKey(file.stem().string());
        regions_[key] = {float(cx) / float(atlas_.width) + hu, float(cy) / float(atlas_.height) + hv,
                         float(cx + kCell) / float(atlas_.width) - hu, float(cy + kCell) / float(atlas_.height) - hv,
                         BorderOf(key)};
        // Advances only after a successful load, so a skipped file leaves no gap and spare cells
        // gather at the end.
        ++slot;
    }
}

// The pointer refers into `regions_`, so it is good only until the next Build clears the map; null
// means no such picture.
const PictureRegion* PictureAtlas::Find(const std::string& name) const {
    auto it = regions_.find(PictureKey(name));
    return it == regions_.end() ? nullptr : &it->second;
}

}  // namespace desktop

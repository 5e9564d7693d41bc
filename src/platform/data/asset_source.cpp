/*
 * Reads whole files by relative name from a directory or from a map in memory. Both readers check
 * the name first and throw on a bad one, so a missing file (nullopt) stays distinct from a name
 * that is not allowed.
 */
#include "platform/data/asset_source.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/data/data_error.h"

namespace engine {

bool IsSafeAssetName(std::string_view relative) {
    if (relative.empty() || relative.front() == '/') return false;
    size_t start = 0;
    // `<=` lets the loop see the empty part after a trailing slash: "scenes/" has size 7, start
    // becomes 7, and the empty part is refused.
    while (start <= relative.size()) {
        size_t slash = relative.find('/', start);
        if (slash == std::string_view::npos) slash = relative.size();
        std::string_view part = relative.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = slash + 1;
    }
    return relative.find('\\') == std::string_view::npos && relative.find('\0') == std::string_view::npos;
}

DirectoryAssets::DirectoryAssets(std::filesystem::path root) : root_(std::move(root)) {
    // Messages name files from the assets folder on ("assets/scenes/farm0.json"), wherever it lives.
    std::filesystem::path shown = root_.filename();
    // A root written with a trailing slash, such as "game/assets/", has an empty filename; its
    // parent path is "game/assets", which gives "assets".
    if (shown.empty()) shown = root_.parent_path().filename();
    displayRoot_ = shown.empty() ? root_.string() : shown.string();
}

std::string DirectoryAssets::DisplayName(const std::string& relative) const { return displayRoot_ + "/" + relative; }

std::optional<std::string> DirectoryAssets::Read(const std::string& relative) const {
    if (!IsSafeAssetName(relative)) throw DataError(DisplayName(relative), "", "not a file name inside the assets folder");
    std::filesystem::path path = root_ / relative;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return std::nullopt;
    if (std::filesystem::is_directory(path, ec)) throw DataError(DisplayName(relative), "", "is a directory, not a file");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError(DisplayName(relative), "", std::string("cannot be read: ") + std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    // Tests the input stream, not `text`: inserting an empty file sets failbit on `text`, yet an
    // empty file is a valid result.
    if (in.bad()) throw DataError(DisplayName(relative), "", "cannot be read");
    return text.str();
}

std::optional<std::string> MemoryAssets::Read(const std::string& relative) const {
    if (!IsSafeAssetName(relative)) throw DataError(DisplayName(relative), "", "not a file name inside the assets folder");
    auto it = files_.find(relative);
    if (it == files_.end()) return std::nullopt;
    return it->second;
}

}  // namespace engine

#pragma once
// Where data files come from: a directory (assets/ beside the game) or, for tests and tools, memory.
// Files are named relative to the assets root ("scenes/farm0.json"); a name never leaves the root.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class AssetSource {
public:
    virtual ~AssetSource() = default;
    // The file's text, or nullopt when there is no such file. Throws DataError when the file exists
    // but cannot be read, or when the name would leave the assets root.
    virtual std::optional<std::string> Read(const std::string& relative) const = 0;
    // How messages name the file: "assets/scenes/farm0.json".
    virtual std::string DisplayName(const std::string& relative) const = 0;
};

// A relative name of plain path segments: no "..", no absolute or empty segments, no backslashes.
bool IsSafeAssetName(std::string_view relative);

class DirectoryAssets final : public AssetSource {
public:
    explicit DirectoryAssets(std::filesystem::path root);
    std::optional<std::string> Read(const std::string& relative) const override;
    std::string DisplayName(const std::string& relative) const override;
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
    std::string displayRoot_;
};

class MemoryAssets final : public AssetSource {
public:
    void Put(const std::string& relative, std::string text) { files_[relative] = std::move(text); }
    void Remove(const std::string& relative) { files_.erase(relative); }
    std::optional<std::string> Read(const std::string& relative) const override;
    std::string DisplayName(const std::string& relative) const override { return "assets/" + relative; }

private:
    std::map<std::string, std::string> files_;
};

}  // namespace engine

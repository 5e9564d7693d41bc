#pragma once
// Where the stand-ins of the outside services keep their files (the consent answer, the analytics
// event log): beside the saved game, never among its keys. The driver sets the saved game's
// directory; with none set (most tests) they keep everything in memory.
#include <filesystem>
#include <string_view>

namespace engine {

class ServiceFiles {
public:
    static void SetDirectory(std::filesystem::path directory);
    static const std::filesystem::path& Directory();
    // Directory() / name, or empty when no directory is set.
    static std::filesystem::path PathOf(std::string_view name);
};

}  // namespace engine

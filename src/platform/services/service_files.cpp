/*
 * Holds one process-wide directory, created empty on first use, and joins file names to it; an
 * empty path tells the services to stay in memory.
 */
#include "platform/services/service_files.h"

namespace engine {

namespace {
std::filesystem::path& StoredDirectory() {
    static std::filesystem::path directory;
    return directory;
}
}  // namespace

void ServiceFiles::SetDirectory(std::filesystem::path directory) { StoredDirectory() = std::move(directory); }
const std::filesystem::path& ServiceFiles::Directory() { return StoredDirectory(); }

std::filesystem::path ServiceFiles::PathOf(std::string_view name) {
    if (StoredDirectory().empty()) return {};
    return StoredDirectory() / name;
}

}  // namespace engine

#pragma once
// Noticing data files that change on disk, for hot reload. A watcher looks at a few folders under a
// root (not their subfolders) and reports the files written, created or moved into them since the
// last look:
//
//   std::unique_ptr<FileWatcher> watcher = WatchFolders("assets", {"scenes", "templates"});
//   for (const std::string& file : watcher->TakeChanges()) ...   // "scenes/farm0.json"
//
// On Linux it listens to inotify (a file counts once its writer closes it or it is renamed into
// place, as editors save); elsewhere, or where inotify is refused, it compares modification times
// and sizes. Names are relative to the root, '/'-separated, sorted and listed once; only files that
// are there when asked are named (a temporary renamed away is no change).
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class FileWatcher {
public:
    virtual ~FileWatcher() = default;
    virtual std::vector<std::string> TakeChanges() = 0;
    // "inotify" or "polling", for the log.
    virtual const char* method() const = 0;
};

// Compares each file's modification time and size with the last look, at most once per
// `interval` (the looks in between report nothing).
class PollingFileWatcher final : public FileWatcher {
public:
    PollingFileWatcher(std::filesystem::path root, std::vector<std::string> folders,
                       std::chrono::milliseconds interval = std::chrono::milliseconds(250));
    std::vector<std::string> TakeChanges() override;
    const char* method() const override { return "polling"; }

private:
    struct Seen {
        std::filesystem::file_time_type time;
        std::uintmax_t size = 0;
        bool operator==(const Seen&) const = default;
    };
    std::map<std::string, Seen> Scan() const;

    std::filesystem::path root_;
    std::vector<std::string> folders_;
    std::chrono::milliseconds interval_;
    std::chrono::steady_clock::time_point lastLook_;
    std::map<std::string, Seen> seen_;
};

// inotify where the system offers it, else polling.
std::unique_ptr<FileWatcher> WatchFolders(const std::filesystem::path& root, const std::vector<std::string>& folders);

}  // namespace engine

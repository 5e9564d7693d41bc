/*
 * Reports changed files in a set of folders by one of two means. WatchFolders tries inotify on
 * Linux and otherwise builds a PollingFileWatcher, which compares two scans. Neither calls back:
 * changes gather in the kernel's queue, or as the difference from the stored scan, until
 * TakeChanges is called. Both give names as folder/file, with the folder spelled as the caller
 * passed it.
 */
#include "platform/data/file_watcher.h"

#include <set>
#include <system_error>

#ifdef __linux__
#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cstring>
#endif

namespace engine {

PollingFileWatcher::PollingFileWatcher(std::filesystem::path root, std::vector<std::string> folders,
                                       std::chrono::milliseconds interval)
    : root_(std::move(root)),
      folders_(std::move(folders)),
      interval_(interval),
      lastLook_(std::chrono::steady_clock::now()) {
    // The first scan is the baseline, so files already there are not reported as changes.
    seen_ = Scan();
}

std::map<std::string, PollingFileWatcher::Seen> PollingFileWatcher::Scan() const {
    std::map<std::string, Seen> found;
    for (const std::string& folder : folders_) {
        std::error_code ec;
        // With an error code, a folder that cannot be opened gives an empty range and adds nothing
        // to the scan.
        for (const auto& entry : std::filesystem::directory_iterator(root_ / folder, ec)) {
            std::error_code fileError;
            if (!entry.is_regular_file(fileError)) continue;
            Seen seen{entry.last_write_time(fileError), entry.file_size(fileError)};
            // A file that vanishes while it is being looked at leaves an error and is skipped for
            // this look.
            if (!fileError) found[folder + "/" + entry.path().filename().string()] = seen;
        }
    }
    return found;
}

std::vector<std::string> PollingFileWatcher::TakeChanges() {
    auto now = std::chrono::steady_clock::now();
    // An early call loses nothing, as seen_ stays untouched. With 250 ms, calls after 100 and 200
    // ms return nothing and one after 260 ms reports all changes since the last scan.
    if (now - lastLook_ < interval_) return {};
    lastLook_ = now;
    std::map<std::string, Seen> current = Scan();
    std::vector<std::string> changed;
    // Only files present now are visited, so a deletion is not reported; a file that comes back
    // later counts as new.
    for (const auto& [name, seen] : current) {
        auto before = seen_.find(name);
        if (before == seen_.end() || !(before->second == seen)) changed.push_back(name);
    }
    seen_ = std::move(current);
    return changed;
}

#ifdef __linux__
namespace {

// Owns the descriptor and closes it on destruction. Copying is deleted because two owners would
// close it twice.
class InotifyFileWatcher final : public FileWatcher {
public:
    // Takes an inotify descriptor with a watch on each folder.
    InotifyFileWatcher(std::filesystem::path root, int fd, std::map<int, std::string> folders)
        : root_(std::move(root)), fd_(fd), folders_(std::move(folders)) {}
    ~InotifyFileWatcher() override { close(fd_); }
    InotifyFileWatcher(const InotifyFileWatcher&) = delete;
    InotifyFileWatcher& operator=(const InotifyFileWatcher&) = delete;

    std::vector<std::string> TakeChanges() override {
        // A set, so a file saved several times between two looks is named once, and in sorted
        // order.
        std::set<std::string> changed;
        alignas(inotify_event) std::array<char, 16384> buffer;
        for (;;) {
            // The descriptor is non-blocking: an empty queue makes read fail at once instead of
            // holding up the caller.
            ssize_t got = read(fd_, buffer.data(), buffer.size());
            if (got <= 0) break;  // EAGAIN: nothing more queued
            for (ssize_t at = 0; at < got;) {
                inotify_event event;
                // Each event is a fixed header followed by event.len bytes holding the
                // null-terminated, padded name. With a 16-byte header and a len of 16, the next
                // event starts 32 bytes on.
                std::memcpy(&event, buffer.data() + at, sizeof event);
                const char* name = buffer.data() + at + sizeof event;
                at += static_cast<ssize_t>(sizeof event + event.len);
                auto folder = folders_.find(event.wd);
                // An event without a name does not concern a file in the folder. `at` has already
                // moved on, so skipping cannot repeat the same event.
                if (event.len == 0 || folder == folders_.end() || (event.mask & IN_ISDIR)) continue;
                changed.insert(folder->second + "/" + name);
            }
        }
        // A file already renamed away (an editor's or WriteWholeFile's temporary) is no change.
        std::vector<std::string> present;
        for (const std::string& name : changed) {
            std::error_code ec;
            if (std::filesystem::is_regular_file(root_ / name, ec)) present.push_back(name);
        }
        return present;
    }
    const char* method() const override { return "inotify"; }

private:
    std::filesystem::path root_;
    int fd_;
    std::map<int, std::string> folders_;  // by watch descriptor
};

std::unique_ptr<FileWatcher> TryInotify(const std::filesystem::path& root, const std::vector<std::string>& folders) {
    int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) return nullptr;
    std::map<int, std::string> watched;
    for (const std::string& folder : folders) {
        std::error_code ec;
        // A missing folder is skipped rather than treated as a refusal, and gets no watch.
        if (!std::filesystem::is_directory(root / folder, ec)) continue;
        int wd = inotify_add_watch(fd, (root / folder).c_str(), IN_CLOSE_WRITE | IN_MOVED_TO);
        if (wd < 0) {
            // One refused watch gives up inotify for all folders, so that a single watcher covers
            // them. No object owns the descriptor yet, so it is closed by hand.
            close(fd);
            return nullptr;
        }
        watched[wd] = folder;
    }
    return std::make_unique<InotifyFileWatcher>(root, fd, std::move(watched));
}

}  // namespace
#endif

std::unique_ptr<FileWatcher> WatchFolders(const std::filesystem::path& root, const std::vector<std::string>& folders) {
#ifdef __linux__
    if (auto watcher = TryInotify(root, folders)) return watcher;
#endif
    return std::make_unique<PollingFileWatcher>(root, folders);
}

}  // namespace engine

#pragma once
// Inside the store: what one or more frames changed, and the back end that saves whole frames of
// changes. pref_store.cpp keeps the memory copy every read uses and the frame being written; the
// build links one back end: SQLite with a writer thread on the desktop (platform/prefs/sqlite_frame_saver.cpp),
// the browser's IndexedDB from the main thread in the web build (platform/web/indexeddb_frame_saver.cpp).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/prefs/pref_store.h"

namespace engine {

struct TransparentHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};
using Cache = std::unordered_map<std::string, PrefValue, TransparentHash, std::equal_to<>>;

// What changed in one or more whole frames: each key's new state (a value, or none when deleted),
// applied after clearing the whole store when `delete_all` is set.
struct Changes {
    bool delete_all = false;
    std::unordered_map<std::string, std::optional<PrefValue>, TransparentHash, std::equal_to<>> keys;

    bool empty() const { return !delete_all && keys.empty(); }
    std::size_t size() const { return keys.size() + (delete_all ? 1 : 0); }

    void Set(std::string_view key, const PrefValue* value) {
        std::optional<PrefValue> state;
        if (value) state = *value;
        if (auto it = keys.find(key); it != keys.end()) {
            it->second = std::move(state);
        } else {
            keys.emplace(std::string(key), std::move(state));
        }
    }

    void ClearAll() {
        delete_all = true;
        keys.clear();
    }

    // Puts `later` on top: the result is what applying both in turn gives.
    void Append(Changes&& later) {
        if (later.delete_all) {
            *this = std::move(later);
        } else if (keys.empty()) {
            keys = std::move(later.keys);
        } else {
            for (auto& [key, state] : later.keys) keys.insert_or_assign(key, std::move(state));
        }
    }
};

// Saves the frames handed to it, each one whole or not at all, in the order they were handed.
class FrameSaver {
public:
    // Saves what was handed over and not yet saved, as far as the back end can before it closes.
    virtual ~FrameSaver() = default;
    // Takes one frame's changes. Never throws; a failed save keeps them and retries them later.
    virtual void Hand(Changes&& frame) = 0;
    // Returns once every frame handed over was saved or failed to save, where the back end can
    // wait (the browser cannot: there it returns at once).
    virtual void WaitIdle() = 0;
    virtual std::string LastError() const = 0;
    virtual std::uint64_t CommittedFrames() const = 0;
};

// What opening a store found.
struct OpenedStore {
    std::unique_ptr<FrameSaver> saver;
    std::filesystem::path file;         // where the store lives, for messages
    std::filesystem::path moved_aside;  // where an unreadable store was moved; empty when none was
};

// Opens the store in `data_dir` and loads every saved key into `cache`. An unreadable store is
// moved aside (logged) and the store starts empty; a store that cannot be used at all throws
// PrefStoreError.
OpenedStore OpenFrameSaver(const std::filesystem::path& data_dir, const PrefOptions& options, Cache& cache);

}  // namespace engine

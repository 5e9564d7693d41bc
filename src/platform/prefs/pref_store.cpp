/*
 * Serves preference reads from a memory cache and gathers writes into a per-frame change set that
 * goes to a FrameSaver as one unit. A write updates the cache at once, so later reads see it
 * before it is saved. CommitFrame hands the set over, either from the engine's end-of-frame hook,
 * from Flush or when the database is destroyed. PrefStore wraps one process-wide PrefDatabase,
 * which must be opened or set to in-memory before its accessors are used.
 */
#include "platform/prefs/pref_store.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/core/engine.h"
#include "platform/prefs/frame_saver.h"

namespace engine {

namespace fs = std::filesystem;

// Relies on PrefType listing its enumerators in the order of PrefValue's alternatives; reordering
// either one mislabels values.
PrefType TypeOf(const PrefValue& value) { return static_cast<PrefType>(value.index()); }

const char* PrefTypeName(PrefType type) {
    switch (type) {
        case PrefType::Int: return "int";
        case PrefType::Float: return "float";
        case PrefType::String: return "string";
    }
    return "unknown";
}

// The flag wins, then XDG_DATA_HOME, then HOME. A relative XDG_DATA_HOME such as "data" is
// ignored, as the XDG specification asks, and the lookup falls through to HOME.
fs::path ResolveDataDirectory(const fs::path& data_dir_flag) {
    if (!data_dir_flag.empty()) return data_dir_flag;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && fs::path(xdg).is_absolute()) return fs::path(xdg) / "farmstead";
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') return fs::path(home) / ".local" / "share" / "farmstead";
    throw PrefStoreError("prefs: cannot find a data directory: neither XDG_DATA_HOME nor HOME is set; pass --data-dir DIR");
}

struct PrefDatabase::Impl {
    Cache cache;
    Changes frame;                        // this frame's changes, not yet handed to the writer
    std::unique_ptr<FrameSaver> writer;   // null for an in-memory store
    fs::path file;
    fs::path moved_aside;

    // Hands over the unfinished last frame. The destructor body runs before the members are
    // destroyed, so frame and writer are both still usable here.
    ~Impl() {
        if (writer) CommitFrame();  // the writer's destructor then saves it
    }

    void Store(std::string_view key, PrefValue value) {
        auto it = cache.find(key);
        if (it != cache.end()) {
            it->second = std::move(value);
        } else {
            it = cache.emplace(std::string(key), std::move(value)).first;
        }
        // Points at the cached copy because value has been moved from. Setting a key to 1 and then
        // 2 in one frame leaves just the 2 to save.
        if (writer) frame.Set(key, &it->second);
    }

    void Erase(std::string_view key) {
        if (auto it = cache.find(key); it != cache.end()) cache.erase(it);
        // Recorded even when the cache had no such key. A set followed by an erase in the same
        // frame ends as a deletion.
        if (writer) frame.Set(key, nullptr);
    }

    void EraseAll() {
        cache.clear();
        // Drops the key changes gathered so far; later ones apply after the clear. Set a, delete
        // all, set b leaves only b.
        if (writer) frame.ClearAll();
    }

    void CommitFrame() {
        if (!writer || frame.empty()) return;
        writer->Hand(std::move(frame));
        // Moving a bool copies it, so delete_all would stay true without this reset and the next
        // frame would wipe the store again.
        frame = {};
    }

    template <class T>
    const T* Find(std::string_view key) const {
        auto it = cache.find(key);
        // get_if gives null when the stored type differs, so GetInt on a key holding a float
        // returns the default instead of converting. The pointer is good only until that entry is
        // changed or erased.
        return it == cache.end() ? nullptr : std::get_if<T>(&it->second);
    }
};

PrefDatabase::PrefDatabase(const fs::path& data_dir, const PrefOptions& options) : impl_(std::make_unique<Impl>()) {
    // Fills the cache directly, not through Store, so loaded keys do not count as changes to save.
    OpenedStore opened = OpenFrameSaver(data_dir, options, impl_->cache);
    impl_->writer = std::move(opened.saver);
    impl_->file = std::move(opened.file);
    impl_->moved_aside = std::move(opened.moved_aside);
}

PrefDatabase::PrefDatabase(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Leaves writer null, so changes are not recorded in frame, which would otherwise grow with nobody
// to take it.
PrefDatabase PrefDatabase::InMemory() { return PrefDatabase(std::make_unique<Impl>()); }
// The special members are defaulted here, where Impl is complete, as unique_ptr needs to delete
// it. A moved-from database has a null impl_, so it may only be assigned to or destroyed.
PrefDatabase::PrefDatabase(PrefDatabase&&) noexcept = default;
PrefDatabase& PrefDatabase::operator=(PrefDatabase&&) noexcept = default;
PrefDatabase::~PrefDatabase() = default;

std::int32_t PrefDatabase::GetInt(std::string_view key, std::int32_t default_value) const {
    const auto* value = impl_->Find<std::int32_t>(key);
    return value ? *value : default_value;
}

float PrefDatabase::GetFloat(std::string_view key, float default_value) const {
    const auto* value = impl_->Find<float>(key);
    return value ? *value : default_value;
}

std::string PrefDatabase::GetString(std::string_view key, std::string_view default_value) const {
    const auto* value = impl_->Find<std::string>(key);
    return value ? *value : std::string(default_value);
}

void PrefDatabase::SetInt(std::string_view key, std::int32_t value) { impl_->Store(key, value); }
void PrefDatabase::SetFloat(std::string_view key, float value) { impl_->Store(key, value); }
void PrefDatabase::SetString(std::string_view key, std::string_view value) { impl_->Store(key, std::string(value)); }
bool PrefDatabase::HasKey(std::string_view key) const { return impl_->cache.find(key) != impl_->cache.end(); }
void PrefDatabase::DeleteKey(std::string_view key) { impl_->Erase(key); }
void PrefDatabase::DeleteAll() { impl_->EraseAll(); }

std::vector<PrefEntry> PrefDatabase::Entries() const {
    std::vector<PrefEntry> entries;
    entries.reserve(impl_->cache.size());
    for (const auto& [key, value] : impl_->cache) entries.push_back({key, value});
    // The cache is an unordered map, so sorting is what makes the listing's order repeatable.
    std::sort(entries.begin(), entries.end(), [](const PrefEntry& a, const PrefEntry& b) { return a.key < b.key; });
    return entries;
}

void PrefDatabase::CommitFrame() { impl_->CommitFrame(); }

// Commits first so that the current frame is part of the wait. Returning does not prove the data
// was saved, since WaitIdle also returns after a failed save; LastError tells more.
void PrefDatabase::Flush() {
    impl_->CommitFrame();
    if (impl_->writer) impl_->writer->WaitIdle();
}

std::uint64_t PrefDatabase::CommittedFrames() const { return impl_->writer ? impl_->writer->CommittedFrames() : 0; }

std::string PrefDatabase::LastError() const { return impl_->writer ? impl_->writer->LastError() : std::string(); }
const fs::path& PrefDatabase::FilePath() const { return impl_->file; }
const fs::path& PrefDatabase::MovedAsidePath() const { return impl_->moved_aside; }

namespace {
std::unique_ptr<PrefDatabase>& CurrentSlot() {
    static std::unique_ptr<PrefDatabase> current;
    return current;
}

// Ends the current store's frame when the engine ends its frame.
class FrameCommit : public EngineSystem {
public:
    static void Register() {
        // Static because the engine is given its address, which must outlive any single store.
        static FrameCommit instance;
        Engine::Get().AddSystem(&instance, kPrefsSystem);
    }
    void AfterEndOfFrame() override {
        // The hook stays registered after Close, and Current() throws when no store is open.
        if (PrefStore::IsOpen()) PrefStore::Current().CommitFrame();
    }
};
}  // namespace

void PrefStore::Open(const fs::path& data_dir, const PrefOptions& options) {
    // The old store must go first: its destructor hands over its last frame before the new one
    // loads, which matters when both use the same directory. If opening then throws, no store is
    // left open.
    Close();
    CurrentSlot() = std::make_unique<PrefDatabase>(data_dir, options);
    FrameCommit::Register();
}

void PrefStore::UseInMemory() {
    // Replacing a store that is still open destroys it, which commits its pending frame.
    CurrentSlot() = std::make_unique<PrefDatabase>(PrefDatabase::InMemory());
    FrameCommit::Register();
}
void PrefStore::Close() { CurrentSlot().reset(); }
bool PrefStore::IsOpen() { return CurrentSlot() != nullptr; }

// The reference is valid until the next Open, UseInMemory or Close.
PrefDatabase& PrefStore::Current() {
    if (!CurrentSlot()) throw PrefStoreError("prefs: PrefStore used before PrefStore::Open or PrefStore::UseInMemory");
    return *CurrentSlot();
}

std::int32_t PrefStore::GetInt(std::string_view key, std::int32_t default_value) { return Current().GetInt(key, default_value); }
float PrefStore::GetFloat(std::string_view key, float default_value) { return Current().GetFloat(key, default_value); }
std::string PrefStore::GetString(std::string_view key, std::string_view default_value) {
    return Current().GetString(key, default_value);
}
void PrefStore::SetInt(std::string_view key, std::int32_t value) { Current().SetInt(key, value); }
void PrefStore::SetFloat(std::string_view key, float value) { Current().SetFloat(key, value); }
void PrefStore::SetString(std::string_view key, std::string_view value) { Current().SetString(key, value); }
bool PrefStore::HasKey(std::string_view key) { return Current().HasKey(key); }
void PrefStore::DeleteKey(std::string_view key) { Current().DeleteKey(key); }
void PrefStore::DeleteAll() { Current().DeleteAll(); }

}  // namespace engine

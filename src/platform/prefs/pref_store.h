#pragma once
// The engine's persistent key-value store: 32-bit ints, floats and strings by string key.
//
// A frame is the unit of saving. Set/Delete change an in-memory copy of the whole store at once
// (reads see every write immediately) and join the current frame's changes; CommitFrame() (the
// engine calls it at the end of every frame for PrefStore's current store) hands the frame to a
// writer thread, which saves it to prefs.db (WAL journal, synchronous=NORMAL) in one transaction
// together with any other frames that wait. So a purchase that takes cash and marks a zone bought
// in one frame is saved whole or not at all, and neither a commit nor a WAL checkpoint runs on the
// frame thread. A killed process loses at most the frames not yet committed: normally the last
// one; on a slow disk the frame thread runs at most 30 frames ahead of the file and then waits. A
// power cut may also drop the frames since the last checkpoint, but never corrupts the file.
//
// Failures:
// - Opening throws PrefStoreError when the file cannot be used as it is: locked by another
//   connection or process (another copy of the game), permission denied, disk errors. The file is
//   left where it is.
// - A file that is not a preferences database (random bytes, truncated, malformed, another
//   program's database) is moved aside to prefs.db.corrupt-<timestamp> together with its -wal,
//   -shm and -journal files, an error naming both paths goes to the log, and the store starts empty.
// - A save that fails later (disk full, file system turned read-only) does not throw: game code
//   never handles exceptions, and the running game must stay consistent, so the values stay in the
//   memory copy and later reads see them. The failure is logged once per kind of error, LastError()
//   says what is unsaved, and every later frame's save retries the unsaved changes with its own, so
//   nothing is lost once the disk accepts writes again.
//
// One thread (the frame thread) calls the store; the writer thread is its own. The store holds the
// database file's lock while open, so a second process (or a second store on the same directory)
// cannot open it at the same time.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class PrefStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The numbers are stored in the file's kind column; never renumber them.
enum class PrefType { Int = 0, Float = 1, String = 2 };
using PrefValue = std::variant<std::int32_t, float, std::string>;  // alternatives in PrefType order

PrefType TypeOf(const PrefValue& value);
const char* PrefTypeName(PrefType type);  // "int", "float", "string"

struct PrefEntry {
    std::string key;
    PrefValue value;
    bool operator==(const PrefEntry&) const = default;
};

struct PrefOptions {
    // Opens an existing file without write access (inspecting another save). Writes stay in memory
    // and are reported through LastError() as on a read-only disk.
    bool read_only = false;
    // How long opening waits for another connection to let go of the file before it reports it busy.
    int busy_timeout_ms = 1000;
};

// $XDG_DATA_HOME/farmstead (when set to an absolute path), else $HOME/.local/share/farmstead;
// `data_dir_flag` (the --data-dir argument) wins when not empty. Throws PrefStoreError when neither
// variable is usable. Does not create the directory: opening the store does.
std::filesystem::path ResolveDataDirectory(const std::filesystem::path& data_dir_flag = {});

// One open store. Getters return the default when the key is absent or holds another type (a key
// written with SetInt reads as the default through GetFloat); setters replace the type.
class PrefDatabase {
public:
    static constexpr const char* kFileName = "prefs.db";

    // Opens data_dir/prefs.db, creating the directory and the file when missing.
    explicit PrefDatabase(const std::filesystem::path& data_dir, const PrefOptions& options = {});
    // A store without a file, for tests: nothing is written anywhere.
    static PrefDatabase InMemory();

    PrefDatabase(PrefDatabase&&) noexcept;
    PrefDatabase& operator=(PrefDatabase&&) noexcept;
    ~PrefDatabase();  // saves the open frame, retries unsaved changes once more, logs any still unsaved

    std::int32_t GetInt(std::string_view key, std::int32_t default_value = 0) const;
    float GetFloat(std::string_view key, float default_value = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view default_value = {}) const;
    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Every key with its value, sorted by key.
    std::vector<PrefEntry> Entries() const;

    // Ends the current frame: its changes go to the writer thread as one transaction. Waits only
    // when the writer is 30 frames behind.
    void CommitFrame();
    // Ends the current frame and waits until the writer has saved, or failed to save, every frame.
    void Flush();
    // How many frames with changes are in the file (frames without changes are not counted).
    std::uint64_t CommittedFrames() const;

    // Empty while every frame the writer has tried so far reached the file; otherwise the most
    // recent save failure, naming the file and how many changes are unsaved. Flush() first to learn
    // about the frames still on their way.
    std::string LastError() const;
    // The database file; empty for an in-memory store.
    const std::filesystem::path& FilePath() const;
    // Where a corrupt file found when opening was moved; empty when none was.
    const std::filesystem::path& MovedAsidePath() const;

private:
    struct Impl;
    explicit PrefDatabase(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// The process-wide current store, so game code can write PrefStore::GetInt("MainCash", 0).
// Using the getters or setters before Open/UseInMemory throws PrefStoreError: there is nowhere the
// value could go, and silently dropping it would lose progress.
class PrefStore {
public:
    // Closes the current store first (it holds the file's lock), then opens data_dir/prefs.db.
    // When opening throws, there is no current store.
    static void Open(const std::filesystem::path& data_dir, const PrefOptions& options = {});
    static void UseInMemory();
    static void Close();
    static bool IsOpen();
    static PrefDatabase& Current();

    static std::int32_t GetInt(std::string_view key, std::int32_t default_value = 0);
    static float GetFloat(std::string_view key, float default_value = 0.0f);
    static std::string GetString(std::string_view key, std::string_view default_value = {});
    static void SetInt(std::string_view key, std::int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
};

}  // namespace engine

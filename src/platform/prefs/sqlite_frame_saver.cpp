// The desktop's store back end: prefs.db, an SQLite database in WAL mode, written by a thread of
// its own (see pref_store.h for the rules it keeps).
#include <sqlite3.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/core/log.h"
#include "platform/prefs/frame_saver.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Raised while opening when the file is not a preferences database we can read; the caller moves
// the file aside. Never leaves this file.
struct UnreadableFile {
    std::string reason;
};

// Raised by a read-only handle on a file that a writer killed mid-transaction left with a hot
// rollback journal or a write-ahead log without its index: only a handle that may write can apply
// or rebuild those. Never leaves this file.
struct NeedsWriter {
    int rc;
};

bool IsCorruption(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// What a person can do about an error that keeps the store from opening.
std::string Hint(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return "; another program, or another copy of the game, is using it";
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_AUTH: return "; check that the file and its directory can be read and written";
        default: return "";
    }
}

fs::path WithSuffix(const fs::path& path, const std::string& suffix) {
    fs::path result = path;
    result += suffix;
    return result;
}

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

constexpr const char* kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, kind, value FROM prefs";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";

// An open SQLite handle on prefs.db with the checks every step of opening needs.
class Handle {
public:
    Handle(const fs::path& file, int flags, const PrefOptions& options) : file_(file) {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(file.c_str(), &raw, flags | SQLITE_OPEN_NOMUTEX, nullptr);
        db_.reset(raw);
        Check(rc, "open");
        sqlite3_extended_result_codes(db_.get(), 1);
        sqlite3_busy_timeout(db_.get(), options.busy_timeout_ms);
    }

    sqlite3* get() const { return db_.get(); }

    // Throws UnreadableFile unless the file passes SQLite's integrity check and is either empty or
    // holds the preferences table.
    void CheckReadable() {
        Statement check = Prepare("PRAGMA quick_check");
        const int rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) Check(rc, "check");
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        if (verdict == nullptr || std::strcmp(verdict, "ok") != 0)
            throw UnreadableFile{std::string("integrity check failed: ") + (verdict ? verdict : "no answer")};
        if (CountTables() > 0) SelectAll();
    }

    int CountTables() {
        Statement count = Prepare("SELECT count(*) FROM sqlite_schema WHERE type = 'table'");
        const int rc = sqlite3_step(count.get());
        if (rc != SQLITE_ROW) Check(rc, "read");
        return sqlite3_column_int(count.get(), 0);
    }

    Statement SelectAll() {
        sqlite3_stmt* raw = nullptr;
        const int rc = sqlite3_prepare_v2(db_.get(), kSelectAll, -1, &raw, nullptr);
        Statement select(raw);
        if ((rc & 0xff) == SQLITE_ERROR)
            throw UnreadableFile{"it has no preferences table: " + std::string(sqlite3_errmsg(db_.get()))};
        Check(rc, "read");
        return select;
    }

    Statement Prepare(const char* sql) {
        sqlite3_stmt* raw = nullptr;
        const int rc = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        Statement statement(raw);
        Check(rc, "use");
        return statement;
    }

    void Exec(const char* sql, const char* step) { Check(sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr), step); }

    // Returns for success codes; throws UnreadableFile for corruption, PrefStoreError otherwise.
    void Check(int rc, const char* step) const {
        if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW) return;
        if (IsCorruption(rc)) throw UnreadableFile{db_ ? sqlite3_errmsg(db_.get()) : sqlite3_errstr(rc)};
        if (rc == SQLITE_READONLY_ROLLBACK || rc == SQLITE_READONLY_RECOVERY) throw NeedsWriter{rc};
        Fail(rc, step);
    }

    [[noreturn]] void Fail(int rc, const char* step) const {
        throw PrefStoreError("prefs: cannot " + std::string(step) + " " + file_.string() + ": " + Describe(rc) + Hint(rc));
    }

    // The error's text, with the operating system's reason for disk errors.
    std::string Describe(int rc) const {
        std::string text = sqlite3_errstr(rc);
        const int primary = rc & 0xff;
        const int os_error = db_ ? sqlite3_system_errno(db_.get()) : 0;
        if (os_error != 0 && (primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_CANTOPEN))
            text += std::string(" (") + std::strerror(os_error) + ")";
        return text;
    }

    const fs::path& file() const { return file_; }

private:
    fs::path file_;
    std::unique_ptr<sqlite3, DbCloser> db_;
};

// The store's connection to prefs.db with the statements every write uses.
class Connection {
public:
    // Opens the file and loads every row into `cache`. Throws UnreadableFile when the file is not a
    // preferences database, PrefStoreError for every other reason it cannot be used.
    Connection(const fs::path& file, const PrefOptions& options, Cache& cache)
        : Connection(file, options, cache, options.read_only || CheckedBeforeWriting(file, options)) {}

    // Each returns SQLITE_OK or the error; FailureText() then says what went wrong.
    int Upsert(std::string_view key, const PrefValue& value) {
        sqlite3_stmt* statement = upsert_.get();
        BindText(statement, 1, key);
        sqlite3_bind_int(statement, 2, static_cast<int>(TypeOf(value)));
        if (const auto* number = std::get_if<std::int32_t>(&value)) {
            sqlite3_bind_int(statement, 3, *number);
        } else if (const auto* real = std::get_if<float>(&value)) {
            sqlite3_bind_double(statement, 3, *real);  // NaN is stored as NULL and loaded back as NaN
        } else {
            BindText(statement, 3, std::get<std::string>(value));
        }
        return Run(statement);
    }
    int Delete(std::string_view key) {
        BindText(delete_.get(), 1, key);
        return Run(delete_.get());
    }
    int DeleteAll() { return Run(delete_all_.get()); }
    int Begin() { return Run(begin_.get()); }
    int Commit() { return Run(commit_.get()); }
    void RollbackIfOpen() {
        if (!sqlite3_get_autocommit(handle_.get())) Run(rollback_.get());
    }
    const std::string& FailureText() const { return failure_text_; }

private:
    // `checked`: the file already passed the read-only look (or the store only reads).
    Connection(const fs::path& file, const PrefOptions& options, Cache& cache, bool checked)
        : handle_(file, options.read_only ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, options) {
        if (options.read_only) {
            CheckReadableReadOnly();
        } else {
            PrepareForWriting();
            if (!checked) handle_.CheckReadable();
            if (handle_.CountTables() == 0) handle_.Exec(kCreateTable, "create the table in");
        }
        Load(cache);
        // Prepared read-only too: writes then fail inside SQLite as on a read-only disk.
        upsert_ = handle_.Prepare(kUpsert);
        delete_ = handle_.Prepare(kDelete);
        delete_all_ = handle_.Prepare(kDeleteAll);
        begin_ = handle_.Prepare("BEGIN IMMEDIATE");
        commit_ = handle_.Prepare("COMMIT");
        rollback_ = handle_.Prepare("ROLLBACK");
    }

    // An existing file is checked through a read-only handle first: closing a handle that may write
    // lets SQLite delete or rewrite the -wal file, which must move aside untouched if the file is bad.
    // A file a killed writer left half-written cannot be read that way; it is left to the writing
    // handle to repair and check (false), as SQLite does for every writer that finds one.
    static bool CheckedBeforeWriting(const fs::path& file, const PrefOptions& options) {
        std::error_code error;
        if (!fs::exists(file, error)) return false;
        try {
            Handle(file, SQLITE_OPEN_READONLY, options).CheckReadable();
            return true;
        } catch (const NeedsWriter&) {
            return false;
        }
    }

    void CheckReadableReadOnly() {
        try {
            handle_.CheckReadable();
        } catch (const NeedsWriter& needs_writer) {
            handle_.Fail(needs_writer.rc, "read");
        }
    }

    void PrepareForWriting() {
        // A file the process may not write is opened read-only by SQLite without a word.
        if (sqlite3_db_readonly(handle_.get(), "main") == 1) handle_.Fail(SQLITE_READONLY, "open for writing");
        // The exclusive lock keeps the WAL index in memory (no -shm round trips per write) and keeps
        // a second process from writing the same saves.
        handle_.Exec("PRAGMA locking_mode = EXCLUSIVE", "lock");
        // Small pages keep each frame's commit to a few small WAL pages; only applies to a new file.
        handle_.Exec("PRAGMA page_size = 1024", "set up");
        Statement journal = handle_.Prepare("PRAGMA journal_mode = WAL");
        const int rc = sqlite3_step(journal.get());
        if (rc != SQLITE_ROW) handle_.Check(rc, "switch to WAL journal mode");
        const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(journal.get(), 0));
        if (mode == nullptr || std::strcmp(mode, "wal") != 0) {
            throw PrefStoreError("prefs: cannot switch " + handle_.file().string() + " to WAL journal mode (got " +
                                 (mode ? mode : "nothing") + ")");
        }
        // WAL with NORMAL: a commit is in the WAL file (the OS has it) before the call returns.
        handle_.Exec("PRAGMA synchronous = NORMAL", "set up");
    }

    void Load(Cache& cache) {
        Statement select = handle_.SelectAll();
        int rc;
        while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
            std::string key = ColumnBytes(select.get(), 0);
            if (auto value = RowValue(select.get())) {
                cache.insert_or_assign(std::move(key), std::move(*value));
            } else {
                Log::Warning("prefs: ignoring key '", key, "' in ", handle_.file().string(),
                             ": its value does not match its kind");
            }
        }
        handle_.Check(rc, "read");
    }

    static std::string ColumnBytes(sqlite3_stmt* row, int column) {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(row, column));
        return std::string(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(row, column)));
    }

    static std::optional<PrefValue> RowValue(sqlite3_stmt* row) {
        const int storage = sqlite3_column_type(row, 2);
        switch (sqlite3_column_int(row, 1)) {
            case static_cast<int>(PrefType::Int): {
                const sqlite3_int64 number = sqlite3_column_int64(row, 2);
                if (storage != SQLITE_INTEGER || number < std::numeric_limits<std::int32_t>::min() ||
                    number > std::numeric_limits<std::int32_t>::max())
                    return std::nullopt;
                return PrefValue(static_cast<std::int32_t>(number));
            }
            case static_cast<int>(PrefType::Float):
                if (storage == SQLITE_NULL) return PrefValue(std::numeric_limits<float>::quiet_NaN());
                if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) return std::nullopt;
                return PrefValue(static_cast<float>(sqlite3_column_double(row, 2)));
            case static_cast<int>(PrefType::String):
                if (storage != SQLITE_TEXT && storage != SQLITE_BLOB) return std::nullopt;
                return PrefValue(ColumnBytes(row, 2));
            default: return std::nullopt;
        }
    }

    int Run(sqlite3_stmt* statement) {
        const int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        if (rc == SQLITE_DONE || rc == SQLITE_ROW) return SQLITE_OK;
        failure_text_ = handle_.Describe(rc);
        return rc;
    }

    static void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
        // An empty view may have no data pointer, which SQLite would store as NULL.
        sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }

    Handle handle_;  // declared before the statements, so closed after them
    Statement upsert_, delete_, delete_all_, begin_, commit_, rollback_;
    std::string failure_text_;
};

void EnsureDirectory(const fs::path& dir) {
    if (dir.empty()) throw PrefStoreError("prefs: no data directory given");
    std::error_code error;
    fs::create_directories(dir, error);
    if (!error && fs::is_directory(dir, error)) return;
    throw PrefStoreError("prefs: cannot create the data directory " + dir.string() + ": " +
                         (error ? error.message() : "a file of that name is in the way"));
}

std::string LocalTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &local);
    return text;
}

// SQLite's companions of a database file: they belong to it and would be applied to a new file of
// the same name, so they move with it.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

bool NameTaken(const fs::path& path) {
    std::error_code error;
    if (fs::exists(fs::symlink_status(path, error))) return true;
    for (const char* suffix : kCompanionSuffixes)
        if (fs::exists(fs::symlink_status(WithSuffix(path, suffix), error))) return true;
    return false;
}

void Rename(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::rename(from, to, error);
    if (error) {
        throw PrefStoreError("prefs: cannot move " + from.string() + " aside to " + to.string() + ": " +
                             error.message());
    }
}

// Moves `file` and its companions to file.corrupt-<timestamp>[-n]; returns the new path.
fs::path MoveAside(const fs::path& file) {
    const fs::path base = WithSuffix(file, ".corrupt-" + LocalTimestamp());
    fs::path target = base;
    for (int n = 2; NameTaken(target); ++n) target = WithSuffix(base, "-" + std::to_string(n));
    Rename(file, target);
    for (const char* suffix : kCompanionSuffixes) {
        const fs::path companion = WithSuffix(file, suffix);
        std::error_code error;
        if (fs::exists(fs::symlink_status(companion, error))) Rename(companion, WithSuffix(target, suffix));
    }
    return target;
}

// Saves whole frames of changes to prefs.db on a thread of its own, so neither a commit nor the
// WAL checkpoint SQLite runs inside one ever holds up a frame. Every save is one transaction of
// whole frames: the frames handed over since the last save, on top of any that failed to save.
// The frame thread runs at most kMaxFramesBehind frames ahead of the writer; beyond that, handing
// a frame over waits (a disk that is merely slow). A failing disk does not hold the frame thread
// up: its changes stay unsaved, LastError() says so, and every later save retries them. What the
// writer has to log waits for the frame thread, which writes it out the next time it hands a
// frame over, waits for the writer or closes the store.
class FrameWriter final : public FrameSaver {
public:
    static constexpr std::uint64_t kMaxFramesBehind = 30;  // half a second at 60 frames a second

    FrameWriter(std::unique_ptr<Connection> connection, fs::path file)
        : connection_(std::move(connection)), file_(std::move(file)), thread_([this] { Run(); }) {}

    // Saves everything handed over, then retries what is unsaved once more and logs what stays so.
    ~FrameWriter() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        work_.notify_one();
        thread_.join();
        const bool saved = unsaved_.empty() || Save();
        WriteLogs();
        if (!saved)
            Log::Error("prefs: closing ", file_.string(), " with ", unsaved_.size(),
                       " unsaved change(s): ", connection_->FailureText());
    }

    void Hand(Changes&& frame) override {
        WriteLogs();
        std::unique_lock lock(mutex_);
        progress_.wait(lock, [this] { return handed_ - taken_ < kMaxFramesBehind; });
        waiting_.Append(std::move(frame));
        ++handed_;
        lock.unlock();
        work_.notify_one();
    }

    // Returns once every frame handed over has been saved or has failed to save.
    void WaitIdle() override {
        {
            std::unique_lock lock(mutex_);
            progress_.wait(lock, [this] { return waiting_.empty() && !busy_; });
        }
        WriteLogs();
    }

    std::string LastError() const override {
        std::lock_guard lock(mutex_);
        return last_error_;
    }

    std::uint64_t CommittedFrames() const override {
        std::lock_guard lock(mutex_);
        return committed_;
    }

private:
    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            work_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
            if (waiting_.empty()) return;
            Changes taken = std::move(waiting_);
            waiting_ = {};
            const std::uint64_t frames = handed_;
            taken_ = handed_;
            busy_ = true;
            lock.unlock();
            progress_.notify_all();
            unsaved_.Append(std::move(taken));
            const bool saved = Save();
            lock.lock();
            if (saved) committed_ = frames;
            busy_ = false;
            progress_.notify_all();
        }
    }

    // Writes every unsaved change in one transaction.
    bool Save() {
        int rc = connection_->Begin();
        if (rc == SQLITE_OK && unsaved_.delete_all) rc = connection_->DeleteAll();
        for (auto it = unsaved_.keys.begin(); rc == SQLITE_OK && it != unsaved_.keys.end(); ++it)
            rc = it->second ? connection_->Upsert(it->first, *it->second) : connection_->Delete(it->first);
        if (rc == SQLITE_OK) rc = connection_->Commit();
        if (rc != SQLITE_OK) {
            const std::string reason = connection_->FailureText();
            connection_->RollbackIfOpen();
            ReportFailure(rc, reason);
            return false;
        }
        const std::size_t saved = unsaved_.size();
        unsaved_ = {};
        if (logged_failure_ != SQLITE_OK) {
            Say(LogLevel::Info, "prefs: saving to " + file_.string() + " works again; " + std::to_string(saved) +
                                    " unsaved change(s) saved");
            logged_failure_ = SQLITE_OK;
        }
        std::lock_guard lock(mutex_);
        last_error_.clear();
        return true;
    }

    void ReportFailure(int rc, const std::string& reason) {
        std::string text = "prefs: cannot save to " + file_.string() + " (" + reason + "); " +
                           std::to_string(unsaved_.size()) +
                           " change(s) kept in memory only, retried with the next frame's save";
        // Once per kind of failure: a full disk would otherwise log on every frame.
        if (rc != logged_failure_) Say(LogLevel::Error, text);
        logged_failure_ = rc;
        std::lock_guard lock(mutex_);
        last_error_ = std::move(text);
    }

    // The log is the frame thread's: the writer's lines wait for it there.
    void Say(LogLevel level, std::string text) {
        std::lock_guard lock(mutex_);
        logs_.push_back({level, std::move(text)});
    }
    // On the frame thread: writes the lines the writer left.
    void WriteLogs() {
        std::vector<LogLine> lines;
        {
            std::lock_guard lock(mutex_);
            lines.swap(logs_);
        }
        for (const LogLine& line : lines) Log::Write(line.level, line.text);
    }

    // The writer thread's own, and the destructor's once the thread has ended.
    std::unique_ptr<Connection> connection_;
    fs::path file_;
    Changes unsaved_;  // taken over but not in the file yet
    int logged_failure_ = SQLITE_OK;

    // Shared with the frame thread, under mutex_.
    mutable std::mutex mutex_;
    std::condition_variable work_;      // something was handed over, or stopping
    std::condition_variable progress_;  // the writer took frames or finished a save
    Changes waiting_;                   // handed over, not yet taken
    std::uint64_t handed_ = 0, taken_ = 0, committed_ = 0;  // counts of frames
    bool busy_ = false, stopping_ = false;
    std::string last_error_;
    struct LogLine {
        LogLevel level;
        std::string text;
    };
    std::vector<LogLine> logs_;  // the writer's lines, not yet written on the frame thread

    std::thread thread_;  // last: it starts once every other member is ready
};

}  // namespace

OpenedStore OpenFrameSaver(const fs::path& data_dir, const PrefOptions& options, Cache& cache) {
    OpenedStore opened;
    if (!options.read_only) EnsureDirectory(data_dir);
    opened.file = data_dir / PrefDatabase::kFileName;
    const std::string name = opened.file.string();
    std::unique_ptr<Connection> connection;
    try {
        connection = std::make_unique<Connection>(opened.file, options, cache);
    } catch (const UnreadableFile& unreadable) {
        if (options.read_only) {
            throw PrefStoreError("prefs: " + name + " is not a readable preferences database (" + unreadable.reason +
                                 "); left as it is because it was opened read-only");
        }
        cache.clear();
        opened.moved_aside = MoveAside(opened.file);
        Log::Error("prefs: ", name, " is not a readable preferences database (", unreadable.reason, "); moved it to ",
                   opened.moved_aside.string(), " and starting with empty preferences");
    }
    if (!connection) {
        try {
            connection = std::make_unique<Connection>(opened.file, options, cache);
        } catch (const UnreadableFile& unreadable) {
            throw PrefStoreError("prefs: a new " + name + " is unreadable too: " + unreadable.reason);
        }
    }
    opened.saver = std::make_unique<FrameWriter>(std::move(connection), opened.file);
    return opened;
}

}  // namespace engine

// Where prefs.db lives and what happens when it cannot be used: corrupt files are moved aside,
// busy or inaccessible files are reported and kept, failed writes stay visible and are retried.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cctype>
#include <csignal>
#include <functional>
#include <map>
#include <optional>
#include <random>

#include "platform/prefs/pref_store.h"
#include "unit/prefs/prefs_test_util.h"

namespace {

namespace fs = std::filesystem;
using engine::PrefDatabase;
using engine::PrefEntry;
using engine::PrefOptions;
using engine::PrefStoreError;
using prefs_test::CountOccurrences;
using prefs_test::FileNames;
using prefs_test::ReadFile;
using prefs_test::StderrCapture;
using prefs_test::TempDir;
using prefs_test::WriteFile;

// path's += appends characters without a separator, so prefs.db plus "-wal" becomes prefs.db-wal,
// where / would give a child entry. The path comes in by value, so the caller's own copy stays as
// it was.
fs::path WithSuffix(fs::path path, const std::string& suffix) { return path += suffix; }

// The standard fixes the sequence mt19937 yields for a seed, so a failing case sees the same bytes
// on every run. Each draw is cut down to its low 8 bits.
std::string RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(rng());
    return bytes;
}

// prefs.db.corrupt-YYYYMMDDTHHMMSS
bool IsTimestampedCorruptName(const std::string& name) {
    const std::string prefix = "prefs.db.corrupt-";
    const std::string shape = "ddddddddTdddddd";
    // The length test comes first so that the index prefix.size() + i below stays inside the name.
    // The prefix has 17 characters and the shape 15, so only names of exactly 32 pass; a companion
    // ending in -wal does not.
    if (name.size() != prefix.size() + shape.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const char c = name[prefix.size() + i];
        // A 'd' in the shape accepts any digit and other characters must match literally, so
        // position 8 after the prefix has to be 'T'. Only the form is checked: 99999999T999999
        // would pass. The cast matters because isdigit is undefined for negative char values.
        if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(c)) : c != shape[i]) return false;
    }
    return true;
}

// Raw SQLite access for setting up files the way another program would.
class RawConnection {
public:
    // sqlite3_open creates the file when it does not exist, which the foreign-database case relies
    // on.
    explicit RawConnection(const fs::path& file) {
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_));
    }
    // Closing rolls back a transaction that is still open. The locked-file test depends on this to
    // make its uncommitted row disappear.
    ~RawConnection() { sqlite3_close(db_); }
    // Runs several statements separated by semicolons in one call and stops at the first that
    // fails.
    void Exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            // The message belongs to SQLite, so it is copied before sqlite3_free releases it and
            // the copy goes into the exception.
            std::string text = error ? error : "?";
            sqlite3_free(error);
            throw std::runtime_error(sql + ": " + text);
        }
    }

private:
    sqlite3* db_ = nullptr;
};

// ---------------------------------------------------------------------------------------------
// The data directory

class DataDirectoryTest : public ::testing::Test {
protected:
    // Reads both variables before a test changes them. An unset variable is stored as nullopt,
    // distinct from one set to an empty string, so TearDown can put back exactly the earlier
    // state.
    void SetUp() override {
        for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) Set(name, value);
    }
    // nullopt removes the variable and "" sets it to an empty value. The table below needs both,
    // because an empty XDG_DATA_HOME and a missing one are separate cases.
    static void Set(const std::string& name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(DataDirectoryTest, FlagThenXdgDataHomeThenHome) {
    struct Case {
        const char* name;
        std::optional<std::string> xdg, home;
        std::string flag;
        std::string expected;  // empty: no directory can be found
    };
    // The flag is expected back unchanged, even when relative ("here" stays "here"), while the
    // variables get a suffix: /xdg becomes /xdg/farmstead and /home/u becomes
    // /home/u/.local/share/farmstead.
    const Case cases[] = {
        {"flag wins", "/xdg", "/home/u", "/games/farm", "/games/farm"},
        {"XDG_DATA_HOME", "/xdg", "/home/u", "", "/xdg/farmstead"},
        {"relative XDG_DATA_HOME is ignored", "rel/xdg", "/home/u", "", "/home/u/.local/share/farmstead"},
        {"empty XDG_DATA_HOME is ignored", "", "/home/u", "", "/home/u/.local/share/farmstead"},
        {"HOME alone", std::nullopt, "/home/u", "", "/home/u/.local/share/farmstead"},
        {"flag without any variable", std::nullopt, std::nullopt, "here", "here"},
        {"nothing set", std::nullopt, std::nullopt, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both variables are set or removed in each round, so nothing from the previous case or
        // the caller's environment leaks in.
        Set("XDG_DATA_HOME", c.xdg);
        Set("HOME", c.home);
        if (c.expected.empty()) {
            EXPECT_THROW(engine::ResolveDataDirectory(c.flag), PrefStoreError);
        } else {
            EXPECT_EQ(engine::ResolveDataDirectory(c.flag), fs::path(c.expected));
        }
    }
}

TEST(PrefFilesTest, OpenCreatesAMissingDataDirectory) {
    TempDir dir;
    // Two levels are missing, so creating just the last directory would not be enough. The store
    // in the next line is a temporary that closes at the end of its statement, before the file is
    // checked and opened again.
    const fs::path nested = dir / "share/farmstead";
    { PrefDatabase(nested).SetInt("MainCash", 1); }
    EXPECT_TRUE(fs::is_regular_file(nested / "prefs.db"));
    EXPECT_EQ(PrefDatabase(nested).GetInt("MainCash"), 1);
}

// Paths that are in the way work as root too, unlike permission bits.
TEST(PrefFilesTest, UnusablePathsAreReportedAndLeftAlone) {
    // Each case plants an obstacle below a fresh TempDir, and the same checks then run for all of
    // them.
    struct Case {
        const char* name;
        std::function<fs::path(const TempDir&)> make;  // returns the data directory to open
    };
    const Case cases[] = {
        {"data directory is a file",
         [](const TempDir& dir) {
             WriteFile(dir / "farmstead", "not a directory");
             return dir / "farmstead";
         }},
        {"data directory below a file",
         [](const TempDir& dir) {
             WriteFile(dir / "file", "x");
             return dir / "file/farmstead";
         }},
        {"prefs.db is a directory",
         [](const TempDir& dir) {
             fs::create_directories(dir / "farmstead/prefs.db/inner");
             return dir / "farmstead";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path data_dir = c.make(dir);
        // Taken after the obstacle is planted and before the open, so the later comparison shows
        // entries that the failed attempt added, renamed or removed.
        const auto before = FileNames(dir.path());
        try {
            PrefDatabase store(data_dir);
            ADD_FAILURE() << "opened";
        } catch (const PrefStoreError& error) {
            // Checks for the directory rather than for prefs.db, since in two of the cases the
            // directory itself is what cannot be used.
            EXPECT_NE(std::string(error.what()).find(data_dir.string()), std::string::npos) << error.what();
        }
        EXPECT_EQ(FileNames(dir.path()), before);
        // True only for the case where prefs.db is a directory. The listing must then be that one
        // name, which rules out a moved-aside copy or a new companion file.
        if (fs::is_directory(data_dir)) {
            EXPECT_EQ(FileNames(data_dir), std::vector<std::string>{"prefs.db"});
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Corrupt files

struct CorruptCase {
    const char* name;
    // Leaves an unusable prefs.db (and maybe companions) in the directory.
    std::function<void(const fs::path& dir)> make;
};

// Stores 400 values of 300 bytes, 120,000 bytes in all, so the file has plenty of content to cut
// or overwrite. The store closes on return, so callers change the file with no connection open.
void FillRealStore(const fs::path& dir) {
    PrefDatabase store(dir);
    for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(300, 'a' + i % 26));
}

const CorruptCase kCorruptCases[] = {
    {"random bytes with -wal and -shm",
     [](const fs::path& dir) {
         // Three different seeds give the three files different contents, so a swap between
         // prefs.db and its -wal would show up in the byte comparison.
         WriteFile(dir / "prefs.db", RandomBytes(8192, 1));
         WriteFile(dir / "prefs.db-wal", RandomBytes(4096, 2));
         WriteFile(dir / "prefs.db-shm", RandomBytes(32768, 3));
     }},
    {"real database truncated to half",
     [](const fs::path& dir) {
         FillRealStore(dir);
         // The start of the file survives, so it still looks like a SQLite database, but pages its
         // header counts are gone.
         fs::resize_file(dir / "prefs.db", fs::file_size(dir / "prefs.db") / 2);
     }},
    {"damaged page beside the -wal of a killed store",
     [](const fs::path& dir) {
         // Enough writes for a checkpoint into prefs.db, then a few that only the -wal holds.
         TempDir live;
         // This store stays open while its files are copied: a normal close of the last connection
         // would checkpoint the -wal and delete it, leaving nothing to copy. It is declared after
         // the TempDir, so it closes before the directory goes away.
         PrefDatabase store(live.path());
         for (int i = 0; i < 1500; ++i) {
             store.SetString("key" + std::to_string(i), std::string(100, 'v'));
             store.Flush();  // a frame a key: the log fills up and is checkpointed
         }
         for (int i = 0; i < 20; ++i) store.SetInt("late" + std::to_string(i), i);
         store.Flush();
         fs::copy_file(live / "prefs.db-wal", dir / "prefs.db-wal");
         std::string bytes = ReadFile(live / "prefs.db");
         // Clearing the low ten bits rounds the middle down to a multiple of 1024: for 100,000
         // bytes, 50,000 becomes 49,152. The replacement is as long as what it replaces, so the
         // file keeps its size and only its content is wrong.
         bytes.replace(bytes.size() / 2 & ~std::size_t{1023}, 1024, RandomBytes(1024, 6));
         WriteFile(dir / "prefs.db", bytes);
     }},
    {"real database cut inside its header",
     [](const fs::path& dir) {
         FillRealStore(dir);
         // SQLite's header is 100 bytes long, so 60 bytes keep the format's opening signature but
         // not a complete header.
         fs::resize_file(dir / "prefs.db", 60);
     }},
    {"real database with a page overwritten",
     [](const fs::path& dir) {
         FillRealStore(dir);
         std::string bytes = ReadFile(dir / "prefs.db");
         const std::string noise = RandomBytes(1024, 4);
         bytes.replace(bytes.size() / 2 & ~std::size_t{1023}, noise.size(), noise);
         WriteFile(dir / "prefs.db", bytes);
     }},
    {"another program's database",
     [](const fs::path& dir) {
         // This file is valid SQLite with a foreign table in it, so an integrity check alone would
         // not reject it. The connection closes when the lambda returns, before the store opens
         // the file.
         RawConnection other(dir / "prefs.db");
         other.Exec("CREATE TABLE accounts (name TEXT, balance INTEGER); INSERT INTO accounts VALUES ('x', 1)");
     }},
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name where it
// would otherwise dump the struct's bytes.
void PrintTo(const CorruptCase& c, std::ostream* out) { *out << c.name; }

class CorruptFileTest : public ::testing::TestWithParam<CorruptCase> {};

// Runs once per corrupt case: record the bytes, open the store, compare what was moved, then check
// that the replacement file takes a value and keeps it.
TEST_P(CorruptFileTest, IsMovedAsideWithItsCompanionsAndTheStoreStartsEmpty) {
    TempDir dir;
    GetParam().make(dir.path());
    // The -shm file is only SQLite's index of the -wal file and gets rebuilt, so only its move counts.
    std::map<std::string, std::string> originals;  // suffix -> bytes
    // The bytes must be read before the store opens, because opening moves the files. Cases
    // without a -wal leave that suffix out of the map, and it is not checked later.
    for (const char* suffix : {"", "-wal"}) {
        const fs::path file = WithSuffix(dir / "prefs.db", suffix);
        if (fs::exists(file)) originals[suffix] = ReadFile(file);
    }
    const bool had_shm = fs::exists(dir / "prefs.db-shm");

    // The capture has to start before the constructor runs, since that is when the move is logged.
    StderrCapture capture;
    // An optional lets the store be built inside ASSERT_NO_THROW, be used after it, and be closed
    // on demand further down.
    std::optional<PrefDatabase> store;
    ASSERT_NO_THROW(store.emplace(dir.path()));
    const std::string log = capture.Finish();

    const fs::path moved = store->MovedAsidePath();
    EXPECT_TRUE(IsTimestampedCorruptName(moved.filename().string())) << moved;
    EXPECT_EQ(moved.parent_path(), dir.path());
    for (const auto& [suffix, bytes] : originals)
        EXPECT_TRUE(ReadFile(WithSuffix(moved, suffix)) == bytes) << "prefs.db" << suffix << " moved with its contents";
    if (had_shm) {
        EXPECT_TRUE(fs::exists(WithSuffix(moved, "-shm")));
    }
    EXPECT_NE(log.find((dir / "prefs.db").string()), std::string::npos) << log;
    EXPECT_NE(log.find(moved.string()), std::string::npos) << log;

    EXPECT_TRUE(store->Entries().empty());
    store->SetInt("MainCash", 5);
    // Closes the store before the directory is opened again; a second store on a directory in use
    // is refused, as the locked-file test shows.
    store.reset();
    PrefDatabase reopened(dir.path());
    EXPECT_EQ(reopened.GetInt("MainCash"), 5);
    EXPECT_EQ(reopened.MovedAsidePath(), "") << "the fresh file is fine";
}

INSTANTIATE_TEST_SUITE_P(Kinds, CorruptFileTest, ::testing::ValuesIn(kCorruptCases),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores here, so
                             // "random bytes with -wal and -shm" becomes
                             // random_bytes_with__wal_and__shm. Case names must stay distinct
                             // after this replacement.
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// The names carry a time in whole seconds and these rounds usually finish within one, so the
// timestamp alone cannot keep the copies apart.
TEST(PrefFilesTest, CorruptFilesFoundInARowKeepSeparateCopies) {
    TempDir dir;
    std::vector<fs::path> moved;
    for (unsigned seed : {10u, 11u, 12u}) {
        WriteFile(dir / "prefs.db", RandomBytes(4096, seed));
        StderrCapture quiet;
        // The temporary store closes at the end of this statement, so the next round can overwrite
        // the fresh prefs.db it left behind.
        moved.push_back(PrefDatabase(dir.path()).MovedAsidePath());
    }
    // std::unique only drops neighbouring duplicates, so the paths are sorted first. It returns
    // end() exactly when all are different.
    std::sort(moved.begin(), moved.end());
    EXPECT_EQ(std::unique(moved.begin(), moved.end()), moved.end());
    for (std::size_t i = 0; i < moved.size(); ++i) EXPECT_EQ(fs::file_size(moved[i]), 4096u);
}

TEST(PrefFilesTest, AnEmptyFileIsANewStoreNotACorruptOne) {
    TempDir dir;
    // SQLite reads a zero-length file as an empty database, so the store has no reason to move it.
    WriteFile(dir / "prefs.db", "");
    PrefDatabase store(dir.path());
    EXPECT_EQ(store.MovedAsidePath(), "");
    store.SetInt("OneTime", 1);
    EXPECT_EQ(store.LastError(), "");
}

// A game killed while it writes in rollback-journal mode (as on the first start, before the store
// switches to its write-ahead log) leaves a hot journal that only a writer may apply: the next
// start rolls the half-written transaction back and keeps what was committed before it.
TEST(PrefFilesTest, AHotJournalLeftByAKilledWriterIsRolledBackNotAnError) {
    TempDir dir;
    {
        // The block closes the store before the fork. Leaving write-ahead mode needs the database
        // to itself, so an open store here would make the child's journal_mode change fail.
        PrefDatabase store(dir.path());
        store.SetInt("kept", 7);
        store.CommitFrame();
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        RawConnection raw(dir / "prefs.db");
        raw.Exec("PRAGMA journal_mode = DELETE");
        raw.Exec("PRAGMA cache_size = 1");  // spill changed pages into the file mid-transaction
        raw.Exec("BEGIN");
        // The rows hold about 100,000 bytes of text, far more than the tiny cache can keep, so
        // changed pages reach prefs.db before any commit and the journal is needed to undo them.
        for (int i = 0; i < 500; ++i)
            raw.Exec("INSERT INTO prefs VALUES ('lost" + std::to_string(i) + "', 3, '" + std::string(200, 'x') + "')");
        // _exit skips the destructor of raw, which would otherwise roll back and remove the
        // journal. It also keeps the child from running the rest of the test program.
        _exit(0);  // dies with the transaction open, as a killed process does
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(fs::exists(dir / "prefs.db-journal")) << "the fixture should leave a hot journal";

    PrefDatabase store(dir.path());
    EXPECT_EQ(store.MovedAsidePath(), "");
    // None of the 500 "lost" rows may remain, although some of their pages had already been
    // written into the file.
    EXPECT_EQ(store.Entries(), (std::vector<PrefEntry>{{"kept", 7}}));
    EXPECT_FALSE(fs::exists(dir / "prefs.db-journal"));
}

TEST(PrefFilesTest, ReadOnlyOpenReportsACorruptFileAndLeavesIt) {
    TempDir dir;
    const std::string bytes = RandomBytes(4096, 5);
    WriteFile(dir / "prefs.db", bytes);
    EXPECT_THROW(PrefDatabase(dir.path(), PrefOptions{.read_only = true}), PrefStoreError);
    // A single name means there is neither a renamed copy nor a -wal, -shm or journal file left by
    // the attempt.
    EXPECT_EQ(FileNames(dir.path()), std::vector<std::string>{"prefs.db"});
    EXPECT_TRUE(ReadFile(dir / "prefs.db") == bytes);
}

// ---------------------------------------------------------------------------------------------
// Busy files

TEST(PrefFilesTest, ALockedFileIsReportedAndKept) {
    // The holder is a shared_ptr<void>, which remembers how to destroy the object it was made
    // from. Resetting it therefore runs the real destructor, and the lock goes whether a store or
    // a raw connection held it.
    struct Case {
        const char* name;
        // Holds a lock on prefs.db in the directory until the returned holder is destroyed.
        std::function<std::shared_ptr<void>(const fs::path& dir)> hold;
    };
    const Case cases[] = {
        {"another store on the same directory",
         [](const fs::path& dir) {
             // Nothing flushes this value explicitly. The check after the holder is released
             // expects 42, so closing the store has to save it.
             auto other = std::make_shared<PrefDatabase>(dir);
             other->SetInt("MainCash", 42);
             return std::shared_ptr<void>(other);
         }},
        {"another program inside an exclusive transaction",
         [](const fs::path& dir) {
             { PrefDatabase(dir).SetInt("MainCash", 42); }
             auto other = std::make_shared<RawConnection>(dir / "prefs.db");
             // The inserted row is never committed. It must be missing from the final entries,
             // which shows that they come from the committed state.
             other->Exec("BEGIN EXCLUSIVE; INSERT INTO prefs VALUES ('uncommitted', 0, 1)");
             return std::shared_ptr<void>(other);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::shared_ptr<void> holder = c.hold(dir.path());
        try {
            PrefDatabase store(dir.path(), PrefOptions{.busy_timeout_ms = 0});
            ADD_FAILURE() << "opened a locked file";
        } catch (const PrefStoreError& error) {
            const std::string text = error.what();
            EXPECT_NE(text.find((dir / "prefs.db").string()), std::string::npos) << text;
            EXPECT_NE(text.find("locked"), std::string::npos) << text;
        }
        for (const std::string& name : FileNames(dir.path()))
            EXPECT_EQ(name.find("corrupt"), std::string::npos) << "busy is not corrupt: " << name;
        // The lock is released before the second open. The same directory must then open at once
        // and hold just the committed value.
        holder.reset();
        PrefDatabase store(dir.path(), PrefOptions{.busy_timeout_ms = 0});
        EXPECT_EQ(store.Entries(), (std::vector<PrefEntry>{{"MainCash", std::int32_t{42}}}));
    }
}

// ---------------------------------------------------------------------------------------------
// Permissions

// How opening as a user without the needed rights ended.
enum class OpenOutcome { ReportedNamingTheFile, ReportedWithoutTheFile, Opened, OtherError, ChildFailed };

// Turns every ending into a value and lets no exception out, because the result may have to leave
// a forked child as its exit status.
OpenOutcome TryOpen(const fs::path& data_dir) {
    try {
        PrefDatabase store(data_dir, PrefOptions{.busy_timeout_ms = 0});
        return OpenOutcome::Opened;
    } catch (const PrefStoreError& error) {
        return std::string(error.what()).find((data_dir / "prefs.db").string()) != std::string::npos
                   ? OpenOutcome::ReportedNamingTheFile
                   : OpenOutcome::ReportedWithoutTheFile;
    } catch (...) {
        return OpenOutcome::OtherError;
    }
}

// Root may write anything, so as root the attempt runs in a child that became user "nobody".
OpenOutcome TryOpenWithoutRights(const fs::path& data_dir) {
    if (geteuid() != 0) return TryOpen(data_dir);
    const pid_t child = fork();
    if (child == 0) {
        // The group is changed first: once setuid has given up root, the process may no longer
        // call setgid.
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(static_cast<int>(OpenOutcome::ChildFailed));
        // The enum values run from 0 to 4 and so fit the 8 bits of an exit status; the parent
        // casts the number back. _exit also leaves the parent's TempDir alone, since no destructor
        // runs in the child.
        _exit(static_cast<int>(TryOpen(data_dir)));
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? static_cast<OpenOutcome>(WEXITSTATUS(status)) : OpenOutcome::ChildFailed;
}

TEST(PrefFilesTest, PermissionErrorsAreReportedNotTreatedAsCorruption) {
    struct Case {
        const char* name;
        fs::perms directory, file;
    };
    // In the first case the file can be read but not written, and no companion can be created
    // beside it. In the second the file's own mode would allow reading, but a directory with mode
    // 0000 cannot be searched, so the file is out of reach.
    const Case cases[] = {
        {"file not writable", fs::perms(0555), fs::perms(0444)},
        {"directory not accessible", fs::perms(0000), fs::perms(0644)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path data_dir = dir / "farmstead";
        { PrefDatabase(data_dir).SetInt("MainCash", 42); }
        const std::string bytes = ReadFile(data_dir / "prefs.db");
        const auto names = FileNames(data_dir);
        // Opens the parent to other users, so that the child running as "nobody" gets as far as
        // data_dir and meets the rights under test, not those of the temporary directory.
        fs::permissions(dir.path(), fs::perms(0755));
        // The file's mode is set before the directory's, because without root a directory of mode
        // 0000 hides the file from chmod too. The restore below goes the other way round for the
        // same reason.
        fs::permissions(data_dir / "prefs.db", c.file);
        fs::permissions(data_dir, c.directory);

        EXPECT_EQ(TryOpenWithoutRights(data_dir), OpenOutcome::ReportedNamingTheFile);

        fs::permissions(data_dir, fs::perms(0755));
        fs::permissions(data_dir / "prefs.db", fs::perms(0644));
        EXPECT_EQ(FileNames(data_dir), names) << "nothing moved aside";
        EXPECT_TRUE(ReadFile(data_dir / "prefs.db") == bytes);
        EXPECT_EQ(PrefDatabase(data_dir).GetInt("MainCash"), 42);
    }
}

// ---------------------------------------------------------------------------------------------
// Writes that fail

// Forbids the process to write regular files, as a full disk does; works as root too.
class FileSizeLimit {
public:
    // Writing past the limit raises SIGXFSZ, which kills the process by default; with the signal
    // ignored, the write fails with EFBIG instead. Only the soft limit drops to 0, so the process
    // can raise it again without being root.
    FileSizeLimit() {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = saved_;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    // The limit is lifted before the signal handler returns, so no write can meet the limit while
    // the default, deadly action is in place.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_handler_);
    }

private:
    rlimit saved_{};
    void (*previous_handler_)(int) = nullptr;
};

// While writes fail, the game keeps its values, the failure is logged once and shown by
// LastError(); once writes work again every unsaved change reaches the file in order.
TEST(PrefWriteFailureTest, AFullDiskKeepsValuesInMemoryUntilWritesWorkAgain) {
    TempDir dir;
    std::optional<PrefDatabase> store(std::in_place, dir.path());
    // Both keys come before the DeleteAll below, so neither may appear in the later lists, in
    // memory or in the file.
    store->SetInt("old", 1);
    store->SetInt("kept", 1);
    {
        StderrCapture capture;
        std::optional<FileSizeLimit> full(std::in_place);
        // The changes depend on their order: DeleteAll removes this 10 together with "old" and
        // "kept", then 20 and timeTarget arrive, and timeTarget is deleted again. That leaves
        // MainCash 20 and Time_Cow 0.5. Replaying DeleteAll after the 20 would lose it.
        store->SetInt("MainCash", 10);
        store->CommitFrame();
        store->DeleteAll();
        store->SetInt("MainCash", 20);
        store->SetString("timeTarget", "soon");
        store->CommitFrame();
        store->SetFloat("Time_Cow", 0.5f);
        store->DeleteKey("timeTarget");
        store->Flush();
        full.reset();
        const std::string log = capture.Finish();
        // Two CommitFrame calls and a Flush ran under the limit, yet only one error line may
        // appear for them.
        EXPECT_EQ(CountOccurrences(log, "error: "), 1) << log;
        EXPECT_NE(store->LastError().find((dir / "prefs.db").string()), std::string::npos) << store->LastError();
        EXPECT_EQ(store->Entries(), (std::vector<PrefEntry>{{"MainCash", std::int32_t{20}}, {"Time_Cow", 0.5f}}));
    }
    // One more change and a flush now carry the earlier unsaved ones along, and the success has to
    // clear LastError().
    store->SetInt("OneTime", 1);
    store->Flush();
    EXPECT_EQ(store->LastError(), "");
    store.reset();
    // Read through a new store, so the values come from the file and not from the first store's
    // memory. The vectors compare element by element, so the expected entries stand in key order.
    EXPECT_EQ(PrefDatabase(dir.path()).Entries(),
              (std::vector<PrefEntry>{{"MainCash", std::int32_t{20}}, {"OneTime", std::int32_t{1}}, {"Time_Cow", 0.5f}}));
}

TEST(PrefWriteFailureTest, AReadOnlyStoreKeepsWritesInMemoryAndSaysSo) {
    TempDir dir;
    { PrefDatabase(dir.path()).SetInt("MainCash", 1); }
    {
        StderrCapture capture;
        std::optional<PrefDatabase> store(std::in_place, dir.path(), PrefOptions{.read_only = true});
        store->SetInt("MainCash", 2);
        store->SetInt("incomeValue", 3);
        store->DeleteAll();
        store->Flush();
        EXPECT_TRUE(store->Entries().empty());
        // "readonly" is the spelling in SQLite's own message for a write to a read-only database,
        // so its text must be passed on in LastError().
        EXPECT_NE(store->LastError().find("readonly"), std::string::npos) << store->LastError();
        // The store closes while stderr is still captured, because the second of the two expected
        // errors, the one about unsaved changes, is logged at that point.
        store.reset();
        const std::string log = capture.Finish();
        EXPECT_EQ(CountOccurrences(log, "error: "), 2) << "one for the failure, one when closing unsaved:\n" << log;
        EXPECT_NE(log.find("unsaved"), std::string::npos) << log;
    }
    // Neither the new values nor the DeleteAll reached the file, which still holds the 1 written
    // before the read-only open.
    EXPECT_EQ(PrefDatabase(dir.path()).Entries(), (std::vector<PrefEntry>{{"MainCash", std::int32_t{1}}}));
}

}  // namespace

// Whole output files: a write that fails is reported with the file's name and never leaves the
// file half written or a temporary file behind.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/file_write.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

// Checks WriteWholeFile on real files: an empty string means success, and a failure comes back as
// a message with the path and the system's reason. Tests work in a fresh folder_, read results
// back through Read and count the entries left, so a stray temporary file shows up as a wrong
// count.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FileWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        folder_ = fs::path(::testing::TempDir()) / ("file_write_" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    size_t FilesInFolder() const { return static_cast<size_t>(std::distance(fs::directory_iterator(folder_), {})); }

    fs::path folder_;
};

TEST_F(FileWriteTest, WritesAndReplacesAFileKeepingItsModeAndLinks) {
    fs::path target = folder_ / "dump.json";
    // Longer than the next text, so a replacement that failed to shorten the file would leave a
    // tail.
    ASSERT_EQ(WriteWholeFile(target, "first, a longer text"), "");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_EQ(WriteWholeFile(target, "second"), "");
    EXPECT_EQ(Read(target), "second");
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::path link = folder_ / "latest.json";
    fs::create_symlink(target, link);
    ASSERT_EQ(WriteWholeFile(link, "third"), "");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Read(target), "third");
    // The link is an entry of its own beside dump.json.
    EXPECT_EQ(FilesInFolder(), 2u);
}

TEST_F(FileWriteTest, AFailedWriteNamesTheFileAndLeavesNoFileBehind) {
    struct Case {
        std::string path, reason;
    };
    const Case cases[] = {
        {(folder_ / "missing" / "out.json").string(), "No such file or directory"},
        {folder_.string(), "it is a folder"},
        {"/dev/full", "No space left on device"},
    };
    // The three fail at different points: no parent folder, a target that is a folder, and a
    // device that opens but refuses the data.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(WriteWholeFile(c.path, "text"), "cannot write " + c.path + ": " + c.reason);
    }
    EXPECT_EQ(FilesInFolder(), 0u);
}

// A disk that fills up in the middle of the write (a file size limit stands in for it) keeps the
// file that was there.
TEST_F(FileWriteTest, ADiskFullKeepsTheOldFileWhole) {
    fs::path target = folder_ / "report.json";
    ASSERT_EQ(WriteWholeFile(target, "the old report"), "");
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises SIGXFSZ, which by default ends the process; when it is ignored,
    // the write returns an error instead.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Lowering just the soft limit lets it be raised again. The old report's 14 bytes fit, the new
    // 4096 do not.
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error = WriteWholeFile(target, std::string(4096, 'x'));
    // Restored before the checks, since the limit holds for the whole process.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(error, "cannot write " + target.string() + ": File too large");
    EXPECT_EQ(Read(target), "the old report");
    EXPECT_EQ(FilesInFolder(), 1u);
}

}  // namespace

// The file watchers behind hot reload: a file written, or renamed into place as editors save, in a
// watched folder is reported once, by its name under the root; other folders are not watched.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/core/file_write.h"
#include "platform/data/file_watcher.h"

namespace data_test {
namespace {

namespace fs = std::filesystem;

class FileWatcherTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("farm-watch-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 (GetParam() ? "-poll" : "-notify"));
        fs::remove_all(root_);
        fs::create_directories(root_ / "scenes");
        fs::create_directories(root_ / "settings");
        Write("scenes/farm0.json", "{}");
        if (GetParam())
            watcher_ = std::make_unique<engine::PollingFileWatcher>(
                root_, std::vector<std::string>{"scenes", "templates"}, std::chrono::milliseconds(0));
        else
            watcher_ = engine::WatchFolders(root_, {"scenes", "templates"});
    }
    void TearDown() override { fs::remove_all(root_); }
    void Write(const std::string& name, const std::string& text) {
        ASSERT_EQ(engine::WriteWholeFile((root_ / name).string(), text), "");
    }

    fs::path root_;
    std::unique_ptr<engine::FileWatcher> watcher_;
};

TEST_P(FileWatcherTest, ReportsEachWrittenFileOnce) {
    EXPECT_TRUE(watcher_->TakeChanges().empty());
    Write("scenes/farm0.json", "{\"objects\": []}");  // renamed into place
    {
        std::ofstream direct(root_ / "scenes/farm1.json");  // written in place
        direct << "{}";
    }
    Write("settings/TernSettings.json", "{}");  // not a watched folder
    EXPECT_EQ(watcher_->TakeChanges(), (std::vector<std::string>{"scenes/farm0.json", "scenes/farm1.json"}));
    EXPECT_TRUE(watcher_->TakeChanges().empty());
}

INSTANTIATE_TEST_SUITE_P(Methods, FileWatcherTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Polling" : "Inotify"; });

}  // namespace
}  // namespace data_test

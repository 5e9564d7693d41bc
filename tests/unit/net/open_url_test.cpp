// Opening addresses in the browser: only http and https pass, they reach the handler unchanged,
// and the system browser gets the address as its one argument with no shell in between.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/application.h"
#include "platform/net/program.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class OpenUrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::SetUrlHandler([this](const std::string& url) {
            opened.push_back(url);
            return handOver;
        });
    }
    void TearDown() override { Application::SetUrlHandler(nullptr); }

    std::vector<std::string> opened;
    bool handOver = true;
};

// A stand-in for the desktop's opener, in a fresh directory: it writes how many arguments it got
// and the first one to `args`, so a test sees exactly what arrived.
class FakeBrowser {
public:
    FakeBrowser() {
        char pattern[] = "/tmp/farm-net-XXXXXX";
        dir_ = mkdtemp(pattern);
        std::ofstream script(program());
        script << "#!/bin/sh\nprintf '%s\\n%s\\n' \"$#\" \"$1\" > \"" << (dir_ / "args.tmp").string() << "\"\nmv \""
               << (dir_ / "args.tmp").string() << "\" \"" << (dir_ / "args").string() << "\"\n";
        script.close();
        chmod(program().c_str(), 0700);
    }
    ~FakeBrowser() { fs::remove_all(dir_); }

    std::string program() const { return (dir_ / "browser").string(); }
    std::string marker() const { return (dir_ / "pwned").string(); }
    // What the browser was started with, waiting (bounded) for a browser that runs on its own.
    std::string Arguments() const {
        for (int i = 0; i < 5000 && !fs::exists(dir_ / "args"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::ifstream in(dir_ / "args");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    fs::path dir_;
};

TEST_F(OpenUrlTest, RefusesAnythingButHttpAndHttps) {
    for (const char* url : {"file:///etc/passwd", "javascript:alert(document.cookie)", "https://example.com/; rm -rf ~",
                            "; rm -rf ~", "market://details?id=com.farm", "", "http://"}) {
        EXPECT_FALSE(Application::OpenURL(url)) << url;
    }
    EXPECT_TRUE(opened.empty());
}

TEST_F(OpenUrlTest, HandsHttpsAddressesOverUnchanged) {
    const std::string url = "https://play.example.com/store/apps/details?id=com.farm&hl=en";
    EXPECT_TRUE(Application::OpenURL(url));
    EXPECT_TRUE(Application::OpenURL("http://example.com/privacy"));
    EXPECT_EQ(opened, (std::vector<std::string>{url, "http://example.com/privacy"}));

    handOver = false;
    EXPECT_FALSE(Application::OpenURL(url)) << "a handler that failed reported success";
}

TEST_F(OpenUrlTest, DefaultHandlerOnlyLogs) {
    Application::SetUrlHandler(nullptr);
    EXPECT_TRUE(Application::OpenURL("https://example.com/terms"));
    EXPECT_TRUE(opened.empty());
}

TEST_F(OpenUrlTest, ProgramGetsAShellAttackAsOneArgument) {
    FakeBrowser browser;
    const std::string attack = "https://example.com/; touch " + browser.marker() + " $(touch " + browser.marker() + ")";
    std::string error;
    int pid = StartProgram(browser.program(), {attack}, error);
    ASSERT_GT(pid, 0) << error;
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(browser.Arguments(), "1\n" + attack + "\n");
    EXPECT_FALSE(fs::exists(browser.marker())) << "the address was run as a command";
}

TEST_F(OpenUrlTest, SystemBrowserOpensTheAddress) {
    FakeBrowser browser;
    Application::SetUrlHandler(Application::SystemBrowser(browser.program()));
    const std::string url = "https://example.com/$(touch%20x);id";
    ASSERT_TRUE(Application::OpenURL(url));
    EXPECT_EQ(browser.Arguments(), "1\n" + url + "\n");
}

TEST_F(OpenUrlTest, MissingBrowserIsAFailure) {
    Application::SetUrlHandler(Application::SystemBrowser("/nonexistent/farm-open"));
    EXPECT_FALSE(Application::OpenURL("https://example.com/"));
    std::string error;
    EXPECT_EQ(StartProgram("farm-no-such-program", {}, error), -1);
    EXPECT_FALSE(error.empty());
}

}  // namespace

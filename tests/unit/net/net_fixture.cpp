#include "unit/net/net_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace net_test {

namespace {

constexpr auto kLongestWait = std::chrono::seconds(5);
constexpr auto kPause = std::chrono::milliseconds(1);

bool Until(const std::function<bool()>& done, bool stepFrames) {
    auto deadline = std::chrono::steady_clock::now() + kLongestWait;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        if (stepFrames) engine::Engine::Get().Step(engine::Engine::kHeadlessFrame);
        std::this_thread::sleep_for(kPause);
    }
    return true;
}

// Requests to the local test server must not wander off to a proxy from the environment. Set
// before any test starts a thread that reads the environment.
class LoopbackWithoutProxy : public ::testing::Environment {
public:
    void SetUp() override {
        setenv("no_proxy", "127.0.0.1,localhost", 1);
        setenv("NO_PROXY", "127.0.0.1,localhost", 1);
    }
};
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new LoopbackWithoutProxy);

}  // namespace

bool FramesUntil(const std::function<bool()>& done) { return Until(done, true); }
bool RealTimeUntil(const std::function<bool()>& done) { return Until(done, false); }

}  // namespace net_test

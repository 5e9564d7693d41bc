#pragma once
// The SDK booting in a small world: a splash scene (TernManager and the splash), an empty boot
// scene, the SDK's templates (consent form, status line, no-internet screen) and settings in
// memory; the log and the status line recorded; other threads' work landing in a fixed frame, as
// in headless runs. The internet check asks a local server on 127.0.0.1 that tests take up and down.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/data/asset_source.h"
#include "platform/data/component_registry.h"
#include "platform/net/loopback_page_server.h"
#include "sdk/core/tern_settings.h"

namespace sdk_test {

struct LogLine {
    double time;
    std::string text;
};

class SdkTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The settings file: verbose, the status line on, autoSDKInit on, the blank page at the local
    // server; `extra` adds or replaces keys (a JSON object's text without braces).
    void WriteSettings(const std::string& extra = {});
    // Loads the splash scene, as the engine does at launch.
    void Launch();
    // A fresh process on the same data directory and settings: the engine and the whole SDK reset.
    void Restart();

    static void Frames(int n) { engine::Engine::Get().StepFrames(n); }
    static void Seconds(float s) { engine::Engine::Get().StepSeconds(s); }
    // Steps until a status line reads `status` (at most `seconds`); false on time-out.
    bool WaitForStatus(const std::string& status, float seconds = 5);
    bool WaitForScene(int buildIndex, float seconds = 5);
    static int ActiveScene();

    // The status-line messages in order ("SDKStart", "OnInternetCheckComplete: True", ...).
    std::vector<std::string> Statuses() const;
    int Count(const std::string& status) const;
    bool Logged(const std::string& text) const;
    // Taps a button of the consent form on screen; false when none is shown.
    static bool Answer(const std::string& button);

    engine::LoopbackPageServer server;
    std::shared_ptr<engine::MemoryAssets> assets;
    std::vector<LogLine> log;
    std::filesystem::path dataDir;

private:
    void Configure();
    std::string settingsExtra_;
};

}  // namespace sdk_test

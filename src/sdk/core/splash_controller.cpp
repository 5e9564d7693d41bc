/*
 * Moves the splash from SDK boot to the boot scene, showing progress on one bar. Start launches a
 * routine that raises the fill while the SDK initialises; the SDK's event stops it, sets ready and
 * launches the scene load, whose routine then drives the same fill. The first routine is stopped
 * before the second starts, so only one of them writes the bar at a time.
 */
#include "sdk/core/splash_controller.h"

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/data/scene_manager.h"
#include "platform/services/crash_reports.h"
#include "sdk/analytics/analytics_manager.h"
#include "sdk/core/tern_manager.h"

namespace Tern {

namespace {
constexpr float kFakeProgressEnd = 0.5f;
}  // namespace

void SplashController::OnEnable() {
    engine::Ref<SplashController> self = this;
    _token = TernManager::OnSDKInitialized.Subscribe([self] {
        if (self) self->OnSDKInitialized();
    });
}

void SplashController::OnDisable() {
    if (_token) TernManager::OnSDKInitialized.Unsubscribe(_token);
    _token = 0;
}

void SplashController::Start() {
    // The handler captures nothing, so it does not depend on this component still existing at
    // quit.
    engine::Engine::Get().quitting().Subscribe([] { engine::CrashReports::SetCaptureExceptions(false); });
    SetFill(0);
    if (!_fakeCol) _fakeCol = StartCoroutine(FakeProgress());
}

float SplashController::fill() const { return _fillImage ? _fillImage->fillAmount : 0; }
void SplashController::SetFill(float value) {
    if (_fillImage) _fillImage->fillAmount = value;
}

// Creeps to half while the SDK boots; it may pass half by one frame's time.
engine::Routine SplashController::FakeProgress() {
    // The test comes before the step: from 0.49, a frame of 0.02 s ends the creep at 0.51.
    while (fill() < kFakeProgressEnd) {
        SetFill(fill() + engine::Time::deltaTime());
        co_await engine::WaitForSeconds{0.0001f};
    }
    // Clears the handle so that OnSDKInitialized does not try to stop a finished routine.
    _fakeCol = {};
}

void SplashController::OnSDKInitialized() {
    if (_fakeCol) StopCoroutine(_fakeCol);
    _fakeCol = {};
    ready = true;
    Analytics::AnalyticsManager::TrackDesignEvent("OnSDKInitialized");
    // The event can come again, for example offline first and then online; while the handle is
    // set, no second load starts.
    if (!_loadCol) _loadCol = StartCoroutine(LoadBootScene());
}

engine::Routine SplashController::LoadBootScene() {
    engine::AsyncOperation load = engine::SceneManager::LoadSceneAsync(kBootScene);
    Analytics::AnalyticsManager::TrackDesignEvent("TernSplashLoading");
    while (!load.isDone()) {
        SetFill(fill() + load.progress() / 2);
        co_await engine::NextFrame{};
    }
}

}  // namespace Tern

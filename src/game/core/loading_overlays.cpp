/*
 * Drives the overlays with tweens over a bar's fill, a wipe's scale or an image's alpha, and uses
 * completion callbacks for the next step. UILoading mutes the sound, fills its bar, then opens the
 * round wipe and hides its own panel. On the other boot path LoadingImagesController hands out
 * pictures and has UiLoading run a timed bar whose callback loads scene 2. The components reach
 * one another through static instances, which are checked before use.
 */
#include "game/core/loading_overlays.h"

#include "platform/audio/audio_listener.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/data/hot_reload.h"
#include "platform/data/scene_manager.h"
#include "platform/device/quality_settings.h"
#include "platform/device/system_info.h"
#include "platform/tween/tween.h"
#include "sdk/analytics/analytics_manager.h"

using engine::Tween;

// ---------------------------------------------------------------- UILoading

void UILoading::Start() {
    StartCoroutine(LoadingTextAnimate());
    Loading(true);
}

// With false it only hides the start panel. With true it also uses up the once-per-process chance,
// even when a designer's reload skips the bar.
void UILoading::Loading(bool value) {
    if (onStartLoading) onStartLoading->SetActive(false);
    if (!value) return;
    // A designer's reload (--watch) is no level start: the farm shows again at once.
    if (engine::HotReload::ActiveSceneReloaded()) {
        if (UiLoadingRounded::instance) UiLoadingRounded::instance->Hide();
    } else if (onceloading) {
        LoadingOnStart(true);
    }
    onceloading = false;
}

void UILoading::ShowFill(float fill) {
    if (loadingBarFiller) loadingBarFiller->fillAmount = fill;
    // Read back from the image so that the text and the bar agree; without an image the raw fill
    // is used. A fill of 0.25 shows as 25%.
    float shown = loadingBarFiller ? loadingBarFiller->fillAmount : fill;
    if (loadingPecentText) loadingPecentText->text = engine::Format::F0(shown * 100) + "%";
}

void UILoading::LoadingOnStart(bool value) {
    if (!value) return;
    if (onStartLoading) onStartLoading->SetActive(true);
    engine::AudioListener::SetVolume(0);  // the farm stays silent behind the bar
    Tween::Float(0, 1, onStartLoadingDuration, [this](float fill) { ShowFill(fill); })
        .SetEase(engine::Ease::Linear)
        .SetTarget(this)
        .OnComplete([this] {
            // Undoes the mute made before the tween, at the moment the farm is uncovered.
            engine::AudioListener::SetVolume(1);
            if (UiLoadingRounded::instance) UiLoadingRounded::instance->LoadingOut();
            if (onStartLoading) onStartLoading->SetActive(false);
        });
}

void UILoading::LoadingText() { StartCoroutine(LoadingTextAnimate()); }

engine::Routine UILoading::LoadingTextAnimate() {
    // The loop ends by itself once the panel is hidden or the list is empty, so nothing has to
    // stop the routine.
    while (onStartLoading && onStartLoading->activeSelf() && !loadingTexts.empty()) {
        // Wrapped before the lookup, so an index beyond a shortened list still lands on an entry:
        // 5 with four texts reads entry 1.
        index = index % static_cast<int32_t>(loadingTexts.size());
        if (loadingText) loadingText->text = loadingTexts[static_cast<size_t>(index)];
        co_await engine::WaitForSeconds{0.3f};
        // Checked again because the list may have been emptied during the wait, and a modulo by
        // zero is undefined.
        if (!loadingTexts.empty()) index = (index + 1) % static_cast<int32_t>(loadingTexts.size());
    }
}

void UILoading::LoadingRoundedOut() { StartCoroutine(RoundedOutAfterASecond()); }

engine::Routine UILoading::RoundedOutAfterASecond() {
    co_await engine::WaitForSeconds{1};
    if (UiLoadingRounded::instance) UiLoadingRounded::instance->LoadingOut();
}

// ---------------------------------------------------------------- UiLoadingRounded

void UiLoadingRounded::Wipe(float from, float to, float seconds, float delay) {
    if (!loadingImage) return;
    engine::Transform* wipe = loadingImage->transform();
    Tween::KillTweensOf(loadingImage.get());
    // The start scale is set before the image is shown, so the size left by the last wipe is not
    // seen, and it holds through the delay.
    wipe->SetLocalScale({from, from, from});
    loadingImage->SetActive(true);
    Tween::Scale(wipe, to, seconds).SetEase(engine::Ease::Linear).SetDelay(delay);
}

void UiLoadingRounded::LoadingIn() { Wipe(0, 1, animTimeIn, delayIn); }

// Ends at scale 0 with the image still active; Hide is what switches it off.
void UiLoadingRounded::LoadingOut() { Wipe(1, 0, animTimeOut, delayOut); }

void UiLoadingRounded::Hide() {
    if (!loadingImage) return;
    Tween::KillTweensOf(loadingImage.get());
    loadingImage->SetActive(false);
}

// ---------------------------------------------------------------- UiLoading

void UiLoading::Awake() {
    Instance = this;
    Tween::SetTweensCapacity(1000000, 100000);
}

void UiLoading::Start() {
    // The integer division drops the remainder: 3000 gives 2 and quality level 0, while 3072 gives
    // 3 and level 1.
    int gigabytes = engine::SystemInfo::systemMemorySize() / 1024;
    engine::Log::Debug("Memory size:", gigabytes);
    engine::QualitySettings::SetQualityLevel(gigabytes > 2 ? 1 : 0);
    engine::Log::Debug("set quality: ", engine::QualitySettings::GetQualityLevel());
}

void UiLoading::StartLoading(std::function<void()> onComplete) {
    if (loadingBar) loadingBar->fillAmount = 0;
    if (loadingScreen) loadingScreen->SetActive(true);
    Tween::Float(0, 1, loadingTime, [this](float fill) {
        if (loadingBar) loadingBar->fillAmount = fill;
    })
        .SetEase(easeType)
        .SetTarget(this)
        .OnComplete([this, onComplete = std::move(onComplete)] {
            Tern::Analytics::AnalyticsManager::TrackDesignEvent("Loading_Complete");
            // The ease is an authored curve that need not end at exactly 1, so the full bar is set
            // here.
            if (loadingBar) loadingBar->fillAmount = 1;
            // Called last, because the callback may change the scene, as the one from
            // LoadingImagesController does.
            if (onComplete) onComplete();
        });
}

// ---------------------------------------------------------------- LoadingImagesController

void LoadingImagesController::Start() {
    for (auto& image : loadingImage) {
        // Each pick is erased from the list, so a picture repeats only if it is listed twice. With
        // three pictures and four images, the fourth pass ends the loop here.
        if (loadingSprites.empty()) {
            engine::Log::Error("LoadingImagesController: fewer pictures than images");
            break;
        }
        auto pick = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(loadingSprites.size())));
        // An unset image still uses up its picture.
        if (image) image->sprite = loadingSprites[pick];
        loadingSprites.erase(loadingSprites.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    // Runs even when the pictures ran short, since the break above leaves only the loop.
    if (UiLoading::Instance) UiLoading::Instance->StartLoading([] { engine::SceneManager::LoadScene(2); });
}

// ---------------------------------------------------------------- LoadingFadeScript

void LoadingFadeScript::OnEnable() {
    fadeImage = GetComponent<engine::Image>();
    if (startFadeIn) FadeIn();
    if (startFadeOut) FadeOut();
}

void LoadingFadeScript::Fade(float from, float to, float seconds, bool disableAtEnd) {
    fadeImage = GetComponent<engine::Image>();
    if (!fadeImage) return;
    engine::Image* image = fadeImage.get();
    // The tween's getter reads the current alpha, so the start value has to be written first:
    // FadeOut writes 1 here and the tween goes down to 0.
    image->color.a = from;
    image->gameObject()->SetActive(true);
    Tween fade = Tween::To([image] { return image->color.a; }, [image](float a) { image->color.a = a; }, to, seconds, image);
    if (disableAtEnd) fade.OnComplete([this] { DisableImage(); });
}

void LoadingFadeScript::FadeIn() {
    fadeImage = GetComponent<engine::Image>();
    // Makes the image a raycast target from the start of the fade; DisableImage takes that back
    // once a fade-out has ended.
    if (fadeImage) fadeImage->raycastTarget = true;
    Fade(0, 1, timeFadeIn, false);
}

void LoadingFadeScript::FadeOut() { Fade(1, 0, timeFadeOut, true); }

void LoadingFadeScript::DisableImage() {
    if (!fadeImage) return;
    fadeImage->gameObject()->SetActive(false);
    fadeImage->raycastTarget = false;
}

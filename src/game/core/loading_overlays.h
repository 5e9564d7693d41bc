#pragma once
// What covers the screen while scenes change: the start loading bar (once per run), the round
// wipe, the timed loading bar of the alternative boot path, and a fade.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/routine/routine.h"
#include "platform/tween/animation_curve.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

// The start loading bar: shown at the first level scene of a process run only.
class UILoading : public engine::Component {
public:
    static inline engine::Ref<UILoading> instance;

    engine::Ref<engine::GameObject> onStartLoading;  // the full-screen start panel
    engine::Ref<engine::Image> loadingBarFiller;
    engine::Ref<engine::Text> loadingText;
    engine::Ref<engine::Text> loadingPecentText;
    std::vector<std::string> loadingTexts{"Loading", "Loading.", "Loading..", "Loading..."};
    float onStartLoadingDuration = 5;
    // True until the first Loading(true) of the process; never set back.
    static inline bool onceloading = true;
    int32_t index = 0;

    void Awake() override { instance = this; }
    void Start() override;

    void Loading(bool value);
    void LoadingOnStart(bool value);
    void LoadingText();
    void LoadingRoundedOut();

    engine::Routine LoadingTextAnimate();

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("onStartLoading", &UILoading::onStartLoading);
        v.Field("loadingBarFiller", &UILoading::loadingBarFiller);
        v.Field("loadingText", &UILoading::loadingText);
        v.Field("loadingPecentText", &UILoading::loadingPecentText);
        v.Field("loadingTexts", &UILoading::loadingTexts);
        v.Field("onStartLoadingDuration", &UILoading::onStartLoadingDuration);
        v.State("index", &UILoading::index);
    }

private:
    engine::Routine RoundedOutAfterASecond();
    void ShowFill(float fill);
};

// The round wipe: scales up to cover the screen, down to uncover it.
class UiLoadingRounded : public engine::Component {
public:
    static inline engine::Ref<UiLoadingRounded> instance;

    engine::Ref<engine::GameObject> loadingImage;
    float delayIn = 0;
    float delayOut = 0;
    float animTimeIn = 1;
    float animTimeOut = 1;

    void Awake() override { instance = this; }

    void LoadingIn();
    void LoadingOut();
    // Gone at once, with no wipe (a designer's reload shows the farm again straight away).
    void Hide();

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("loadingImage", &UiLoadingRounded::loadingImage);
        v.Field("delayIn", &UiLoadingRounded::delayIn);
        v.Field("delayOut", &UiLoadingRounded::delayOut);
        v.Field("animTimeIn", &UiLoadingRounded::animTimeIn);
        v.Field("animTimeOut", &UiLoadingRounded::animTimeOut);
    }

private:
    void Wipe(float from, float to, float seconds, float delay);
};

// The timed loading bar of the alternative boot path; it also picks the graphics quality.
class UiLoading : public engine::Component {
public:
    static inline engine::Ref<UiLoading> Instance;

    engine::Ref<engine::GameObject> loadingScreen;
    float loadingTime = 2;
    engine::AnimationCurve easeType;
    engine::Ref<engine::Image> loadingBar;

    void Awake() override;
    void Start() override;

    void StartLoading(std::function<void()> onComplete);

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("loadingScreen", &UiLoading::loadingScreen);
        v.Field("loadingTime", &UiLoading::loadingTime);
        v.Field("easeType", &UiLoading::easeType);
        v.Field("loadingBar", &UiLoading::loadingBar);
    }
};

// Gives each loading image a different picture, then runs the timed bar into scene 2.
class LoadingImagesController : public engine::Component {
public:
    std::vector<engine::Ref<engine::Image>> loadingImage;
    std::vector<std::string> loadingSprites;  // picture names

    void Start() override;

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("loadingImage", &LoadingImagesController::loadingImage);
        v.Field("loadingSprites", &LoadingImagesController::loadingSprites);
    }
};

class LoadingFadeScript : public engine::Component {
public:
    engine::Ref<engine::Image> fadeImage;
    bool startFadeIn = false;
    bool startFadeOut = false;
    float timeFadeIn = 0.5f;
    float timeFadeOut = 0.5f;

    void OnEnable() override;

    void FadeIn();
    void FadeOut();
    void DisableImage();

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("fadeImage", &LoadingFadeScript::fadeImage);
        v.Field("startFadeIn", &LoadingFadeScript::startFadeIn);
        v.Field("startFadeOut", &LoadingFadeScript::startFadeOut);
        v.Field("timeFadeIn", &LoadingFadeScript::timeFadeIn);
        v.Field("timeFadeOut", &LoadingFadeScript::timeFadeOut);
    }

private:
    void Fade(float from, float to, float seconds, bool disableAtEnd);
};

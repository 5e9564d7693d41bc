#pragma once
// Small screen components around loading and the selection panels.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/routine/routine.h"
#include "platform/ui/text.h"

// Sits on the selection panels that open over the farm: the farmer cannot walk while one is open.
class SelectionCanvasScript : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    template <class V> static void Describe(V& v) { Component::Describe(v); }
};

// Shows one random hint on its own text when enabled.
class Hints_Script : public engine::Component {
public:
    std::vector<std::string> hints{"Hint1"};

    void OnEnable() override;

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("hints", &Hints_Script::hints);
    }
};

// Animates a row of cursing symbols.
class AbusiveTextScript : public engine::Component {
public:
    engine::Ref<engine::RichTextLabel> text;
    std::vector<std::string> Texts{"#@", "#@$@", "#@$.", "#@$@#@$.."};
    int32_t index = 0;

    void Start() override;

    void LoadingText();
    engine::Routine LoadingTextAnimate();

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("text", &AbusiveTextScript::text);
        v.Field("Texts", &AbusiveTextScript::Texts);
        v.State("index", &AbusiveTextScript::index);
    }
};

// Fill, fade and colour tweens on UI graphics.
#include "platform/tween/tween.h"
#include "platform/ui/image_tweens.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

using ImageTweenTest = UiTest;

// Linear easing makes the halfway values easy to work out: at 0.5 of 1 second the fill, the
// label's alpha and the bar's green have gone from 1 to 0.5, and the bar's alpha, heading for 0.5,
// is at 0.75. The further 0.6 seconds run past the end, so the last checks ask for the exact
// targets, with no overshoot.
TEST_F(ImageTweenTest, FillFadeAndColourReachTheirEndsThroughTheEase) {
    Canvas* hud = MakeCanvas("Hud");
    Image* bar = MakeImage("Bar", hud->transform(), {}, {200, 20});
    bar->fillMethod = FillMethod::Horizontal;
    auto* label = MakeRect("Label", hud->transform(), {}, {200, 20})->gameObject()->AddComponent<Text>();
    DOFillAmount(bar, 0, 1.0f).SetEase(Ease::Linear);
    DOFade(label, 0, 1.0f).SetEase(Ease::Linear);
    DOColor(bar, {1, 0, 0, 0.5f}, 1.0f).SetEase(Ease::Linear);
    Seconds(0.5f);
    EXPECT_NEAR(bar->fillAmount, 0.5f, 0.02f);
    EXPECT_NEAR(label->color.a, 0.5f, 0.02f);
    EXPECT_NEAR(label->color.r, 1, 1e-6f) << "a fade keeps the colour";
    EXPECT_NEAR(bar->color.g, 0.5f, 0.02f);
    EXPECT_NEAR(bar->color.a, 0.75f, 0.02f);
    Seconds(0.6f);
    EXPECT_EQ(bar->fillAmount, 0);
    EXPECT_EQ(label->color.a, 0);
    EXPECT_EQ(bar->color, (Color{1, 0, 0, 0.5f}));
}

// The kill count is 1 because only the fill targets the ring; the fade belongs to the other image.
// That fade ends through its graphic's destruction instead, checked two frames later, and a tween
// asked for on a null graphic comes back inactive.
TEST_F(ImageTweenTest, TweensBelongToTheirGraphic) {
    Canvas* hud = MakeCanvas("Hud");
    Image* ring = MakeImage("Ring", hud->transform(), {}, {100, 100});
    Image* other = MakeImage("Other", hud->transform(), {}, {100, 100});
    Tween fill = DOFillAmount(ring, 0, 1.0f);
    Tween fade = DOFade(other, 0, 1.0f);
    EXPECT_TRUE(Tween::IsTweening(ring));
    EXPECT_EQ(Tween::KillTweensOf(ring), 1);
    EXPECT_FALSE(fill.IsActive());
    Destroy(other->gameObject());
    Frames(2);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(DOFade(nullptr, 0, 1).IsActive());
}

}  // namespace
}  // namespace ui_test

// The colour-tag subset labels carry (the SDK's log lines, prices), as plain text and as runs.
#include <gtest/gtest.h>

#include "platform/ui/rich_text.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

TEST(RichTextTest, StrippingLeavesWhatAReaderSees) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Known tags vanish whatever their case or nesting. Anything that isn't a complete, known tag
    // stays as typed, including a colour tag whose value can't be read; the closing tag after it
    // is still removed, as the #GG0000 row shows.
    const Case cases[] = {
        {"<color=#FFD900>Tern</color>: ready", "Tern: ready"},
        {"<color=#00F2FF>Info</color>->Ads <b>loaded</b>", "Info->Ads loaded"},
        {"<color=red>a<color=#A4FF00>b</color>c</color>", "abc"},
        {"<size=40>BIG</size> <i>x</i><u>y</u><s>z</s>", "BIG xyz"},
        {"<COLOR=\"#112233\">q</Color>", "q"},
        {"5 < 7 and 9 > 3", "5 < 7 and 9 > 3"},
        {"<unknown>kept</unknown>", "<unknown>kept</unknown>"},
        {"<color=#GG0000>bad colour</color>", "<color=#GG0000>bad colour"},
        {"open <color=#FF0000", "open <color=#FF0000"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(StripRichText(c.in), c.out) << c.in;
}

TEST(RichTextTest, RunsCarryTheirColourWithTheBaseAlpha) {
    const Color base{0.2f, 0.2f, 0.2f, 0.5f};
    // The inner tag closes back to red and the outer one back to the base, which gives four runs:
    // "Pay ", "50", "$" and " now".
    auto runs = ParseRichText("Pay <color=#FF0000>50<color=#00FF0080>$</color></color> now", base);
    // An assertion, because the indexing below would run past the end if there were fewer runs.
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0], (TextRun{"Pay ", base}));
    // Six digits mean full alpha, so the run keeps the base's 0.5.
    EXPECT_EQ(runs[1], (TextRun{"50", {1, 0, 0, 0.5f}}));
    EXPECT_EQ(runs[2].text, "$");
    // The tag's own alpha multiplies the base's: 0x80 is 128, and 0.5 * 128 / 255 is about 0.251.
    EXPECT_NEAR(runs[2].color.a, 0.5f * 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(runs[3], (TextRun{" now", base}));
    // A stray closing tag changes nothing; neighbours of one colour merge.
    runs = ParseRichText("a</color>b<b>c</b>", base);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "abc");
}

TEST(RichTextTest, HtmlColoursInEveryWrittenForm) {
    struct Case {
        const char* text;
        bool ok;
        Color color;
    };
    // Short forms double each digit, so #F00 reads as FF, 00, 00 and #FF00 as red 1, green 1, blue
    // 0, alpha 0. D9 is 217. Five digits, non-hex digits, unknown names and empty text are
    // refused.
    const Case cases[] = {
        {"#FFD900", true, {1, 217 / 255.0f, 0, 1}}, {"#ffd900", true, {1, 217 / 255.0f, 0, 1}},
        {"#F00", true, {1, 0, 0, 1}},               {"#FF000080", true, {1, 0, 0, 128 / 255.0f}},
        {"yellow", true, {1, 0.92f, 0.016f, 1}},    {"#FF00", true, {1, 1, 0, 0}},
        {"#12345", false, {}},                      {"#XYZ", false, {}},
        {"teal-ish", false, {}},                    {"", false, {}},
    };
    for (const Case& c : cases) {
        // Starts at values no colour here has, so a parser that returned true without writing
        // would fail.
        Color color{9, 9, 9, 9};
        EXPECT_EQ(ParseHtmlColor(c.text, color), c.ok) << c.text;
        if (c.ok) {
            EXPECT_NEAR(color.r, c.color.r, 1e-6f) << c.text;
            EXPECT_NEAR(color.g, c.color.g, 1e-6f) << c.text;
            EXPECT_NEAR(color.b, c.color.b, 1e-6f) << c.text;
            EXPECT_NEAR(color.a, c.color.a, 1e-6f) << c.text;
        }
    }
}

using LabelTest = UiTest;

TEST_F(LabelTest, LabelsReportPlainTextAndKnowWhetherTheyStandInTheWorld) {
    // No canvas stands above this object, which is what makes the label a world-space one.
    auto* world = GameObject::Create("Price")->AddComponent<RichTextLabel>();
    world->text = "<color=#FFFFFF>120</color>";
    EXPECT_TRUE(world->isWorldSpace());
    EXPECT_EQ(world->plainText(), "120");
    Canvas* hud = MakeCanvas("Hud");
    auto* onHud = MakeRect("Cash", hud->transform(), {}, {200, 50})->gameObject()->AddComponent<RichTextLabel>();
    EXPECT_FALSE(onHud->isWorldSpace());
    auto* plain = MakeRect("Raw", hud->transform(), {}, {200, 50})->gameObject()->AddComponent<Text>();
    // With rich text off the tags are ordinary characters, and the whole text forms one run.
    plain->richText = false;
    plain->text = "<b>as typed</b>";
    EXPECT_EQ(plain->plainText(), "<b>as typed</b>");
    ASSERT_EQ(plain->runs().size(), 1u);
}

}  // namespace
}  // namespace ui_test

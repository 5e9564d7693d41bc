// Canvas scaling, anchors, and how the Transform and the anchored position stay one position.
#include "ui_fixture.h"
#include "platform/ui/ui_system.h"

namespace ui_test {
namespace {

Vector2 Centre2(const RectTransform* rect) {
    auto c = rect->GetWorldCorners();
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
}
Vector2 Extent(const RectTransform* rect) {
    auto c = rect->GetWorldCorners();
    return {c[2].x - c[0].x, c[2].y - c[0].y};
}

using LayoutTest = UiTest;

TEST_F(LayoutTest, AnchoredRectsLandOnScreenPixelsAndFollowTheScreenSize) {
    Canvas* canvas = MakeCanvas("Hud");
    Transform* root = canvas->transform();
    RectTransform* centred = MakeRect("Centred", root, {100, 50}, {200, 100});
    // The cash counter: pinned 20 units in from the top right corner.
    RectTransform* corner = MakeRect("Cash", root, {-20, -20}, {100, 100}, {1, 1});
    corner->SetPivot({1, 1});
    corner->SetAnchoredPosition({-20, -20});
    // A panel stretched over the canvas with a 20 unit margin.
    RectTransform* panel = MakeRect("Panel", root, {}, {-40, -40});
    panel->SetAnchorMin({0, 0});
    panel->SetAnchorMax({1, 1});

    struct Case {
        int width, height;
        float match;
        float scale;  // expected pixels per canvas unit
    };
    const Case cases[] = {
        {1080, 1920, 0, 1},      // the reference screen
        {540, 960, 0, 0.5f},     // same shape, half the pixels
        {1080, 2400, 0, 1},      // taller phone, matched on width: more canvas height
        {1080, 2400, 1, 1.25f},  // matched on height
    };
    for (const Case& c : cases) {
        Screen::SetResolution(c.width, c.height);
        canvas->matchWidthOrHeight = c.match;
        Frame();
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
        float w = static_cast<float>(c.width), h = static_cast<float>(c.height), s = c.scale;
        ExpectNear(Centre2(centred), {w / 2 + 100 * s, h / 2 + 50 * s}, 1e-2f);
        ExpectNear(Extent(centred), {200 * s, 100 * s}, 1e-2f);
        auto cash = corner->GetWorldCorners();
        ExpectNear({cash[2].x, cash[2].y}, {w - 20 * s, h - 20 * s}, 1e-2f);
        ExpectNear(Extent(panel), {w - 40 * s, h - 40 * s}, 1e-2f);
    }
}

TEST_F(LayoutTest, MovingTheTransformMovesTheAnchoredPositionAndAnchorsStillApply) {
    Canvas* canvas = MakeCanvas("Hud");
    RectTransform* label = MakeRect("Label", canvas->transform(), {-100, -50}, {80, 40}, {1, 1});
    Frame();
    Vector3 world = label->transform()->position();
    ExpectNear({world.x, world.y}, {980, 1870});
    // Game code places UI by screen point, as with a label over a world position.
    label->transform()->SetPosition({700, 1500, 0});
    ExpectNear(label->anchoredPosition(), {700 - 1080, 1500 - 1920});
    Frame();
    ExpectNear(label->anchoredPosition(), {700 - 1080, 1500 - 1920});
    // A taller screen: the label keeps its offset from the top right anchor.
    Screen::SetResolution(1080, 2400);
    Frame();
    world = label->transform()->position();
    ExpectNear({world.x, world.y}, {700, 1500 + 480});
    // Setting the anchored position wins over the Transform.
    label->SetAnchoredPosition({-10, -10});
    world = label->transform()->position();
    ExpectNear({world.x, world.y}, {1070, 2390});
}

// Layout passes skip hidden branches; a branch shown again is placed for the screen it is shown on,
// however the screen changed while it was hidden.
TEST_F(LayoutTest, AHiddenPanelShownAgainIsPlacedForTheScreenAsItIsNow) {
    Canvas* canvas = MakeCanvas("Hud");
    RectTransform* panel = MakeRect("Panel", canvas->transform(), {}, {-40, -40});
    panel->SetAnchorMin({0, 0});
    panel->SetAnchorMax({1, 1});
    RectTransform* button = MakeRect("Button", panel->transform(), {-10, -10}, {100, 50}, {1, 1});
    button->SetPivot({1, 1});
    Frame();
    panel->gameObject()->SetActive(false);
    Screen::SetResolution(1080, 2400);
    Frame();
    panel->gameObject()->SetActive(true);
    ExpectNear(Extent(panel), {1040, 2360}, 1e-2f);
    auto corners = button->GetWorldCorners();
    ExpectNear({corners[2].x, corners[2].y}, {1080 - 30, 2400 - 30}, 1e-2f);
}

// A pass lays out only what changed: each change below, made after a first layout, must leave every
// rect where a first layout of the changed tree puts it.
struct PanelTree {
    Canvas* canvas;
    RectTransform* panel;    // stretched over the canvas less a margin
    RectTransform* badge;    // pinned to the panel's top right corner
    RectTransform* caption;  // stretched along the panel's bottom
    RectTransform* corner;   // another parent, at the canvas's bottom left
};

PanelTree MakePanelTree(const std::string& name) {
    PanelTree t;
    t.canvas = MakeCanvas(name);
    t.panel = MakeRect("Panel", t.canvas->transform(), {}, {-100, -200});
    t.panel->SetAnchorMin({0, 0});
    t.panel->SetAnchorMax({1, 1});
    t.badge = MakeRect("Badge", t.panel->transform(), {-10, -10}, {60, 60}, {1, 1});
    t.badge->SetPivot({1, 1});
    t.caption = MakeRect("Caption", t.panel->transform(), {0, 20}, {-40, 50}, {0, 0});
    t.caption->SetAnchorMax({1, 0});
    t.corner = MakeRect("Corner", t.canvas->transform(), {150, 150}, {300, 300}, {0, 0});
    return t;
}

std::vector<std::array<Vector3, 4>> CornersOf(const PanelTree& t) {
    return {t.panel->GetWorldCorners(), t.badge->GetWorldCorners(), t.caption->GetWorldCorners(),
            t.corner->GetWorldCorners()};
}

TEST_F(LayoutTest, APassLaysOutWhatChangedAsAFirstLayoutWould) {
    struct Case {
        const char* name;
        void (*change)(PanelTree& t);
    };
    const Case cases[] = {
        {"the panel's size", [](PanelTree& t) { t.panel->SetSizeDelta({-300, -600}); }},
        {"the panel's anchors", [](PanelTree& t) { t.panel->SetAnchorMax({0.5f, 1}); }},
        {"the panel's pivot", [](PanelTree& t) { t.panel->SetPivot({0, 0}); }},
        {"the badge's anchors", [](PanelTree& t) { t.badge->SetAnchorMin({0, 1}); t.badge->SetAnchorMax({0, 1}); }},
        {"the caption under another parent", [](PanelTree& t) { t.caption->transform()->SetParent(t.corner->transform(), false); }},
        {"the caption moved by code", [](PanelTree& t) { t.caption->transform()->SetLocalPosition({5, 7, 0}); }},
        {"the screen", [](PanelTree&) { Screen::SetResolution(720, 1600); }},
        {"the canvas's scaling", [](PanelTree& t) { t.canvas->matchWidthOrHeight = 1; Screen::SetResolution(1080, 2400); }},
        {"the canvas's reference resolution alone", [](PanelTree& t) { t.canvas->referenceResolution = {720, 1600}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Get().Reset();
        Screen::SetResolution(Screen::kDefaultWidth, Screen::kDefaultHeight);
        PanelTree changed = MakePanelTree("Changed");
        Frame();
        std::vector<std::array<Vector3, 4>> before = CornersOf(changed);
        c.change(changed);
        Frame();
        std::vector<std::array<Vector3, 4>> after = CornersOf(changed);
        EXPECT_NE(after, before);  // the change shows somewhere

        Engine::Get().Reset();
        Screen::SetResolution(Screen::kDefaultWidth, Screen::kDefaultHeight);
        PanelTree fresh = MakePanelTree("Fresh");
        c.change(fresh);
        Frame();
        std::vector<std::array<Vector3, 4>> expected = CornersOf(fresh);
        for (size_t i = 0; i < expected.size(); ++i)
            for (size_t k = 0; k < 4; ++k) {
                EXPECT_NEAR(after[i][k].x, expected[i][k].x, 1e-3f) << "rect " << i << " corner " << k;
                EXPECT_NEAR(after[i][k].y, expected[i][k].y, 1e-3f) << "rect " << i << " corner " << k;
            }
    }
}

TEST_F(LayoutTest, ACanvasTakenOutOfAnotherIsPinnedOverTheScreen) {
    Canvas* outer = MakeCanvas("Outer");
    RectTransform* corner = MakeRect("Corner", outer->transform(), {150, 150}, {300, 300}, {0, 0});
    corner->transform()->SetLocalScale({2, 2, 1});  // a root canvas undoes it, a nested one not
    RectTransform* innerRect = MakeRect("Inner", corner->transform(), {0, 0}, {100, 100});
    innerRect->gameObject()->AddComponent<Canvas>();
    Frame();
    ExpectNear(Centre2(innerRect), {150, 150});  // anchored in the corner
    ExpectNear(Extent(innerRect), {200, 200});

    innerRect->transform()->SetParent(nullptr);
    Frame();
    ExpectNear(Centre2(innerRect), {540, 960});  // a root: pinned over the screen
    ExpectNear(Extent(innerRect), {1080, 1920});
}

TEST_F(LayoutTest, CopiesTakeTheCurrentPlaceOrTheirAnchoredPlaceUnderANewParent) {
    Canvas* canvas = MakeCanvas("Hud");
    RectTransform* icon = MakeRect("Icon", canvas->transform(), {0, 0}, {50, 50});
    RectTransform* corner = MakeRect("Corner", canvas->transform(), {0, 0}, {200, 200}, {0, 0});
    Frame();
    icon->transform()->SetPosition({300, 300, 0});  // moved, and copied before any layout
    GameObject* copy = Instantiate(icon->gameObject(), canvas->transform());
    Frame();
    Vector3 at = copy->transform()->position();
    ExpectNear({at.x, at.y}, {300, 300});

    // A template (never laid out) copied under a parent takes its authored anchored position there.
    GameObject* templ = Engine::Get().CreateObject("IconTemplate", nullptr, SceneMembership::Template);
    auto* rect = templ->AddComponent<RectTransform>();
    rect->SetAnchoredPosition({10, 20});
    GameObject* fromTemplate = Instantiate(templ, corner->transform());
    at = fromTemplate->transform()->position();
    ExpectNear({at.x, at.y}, {10, 20});  // the corner rect is centred on the screen origin
    // Code that places the fresh copy right after creating it keeps that place.
    GameObject* placed = Instantiate(templ, corner->transform());
    placed->transform()->SetLocalPosition({-30, 40, 0});
    Frame();
    at = placed->transform()->position();
    ExpectNear({at.x, at.y}, {-30, 40});
}

TEST_F(LayoutTest, SetNativeSizeUsesTheSpriteTableAndCollapsesTheAnchors) {
    Canvas* canvas = MakeCanvas("Hud");
    Image* image = MakeImage("Title", canvas->transform(), {}, {10, 10});
    RectTransform* rect = image->rectTransform();
    rect->SetAnchorMin({0.2f, 0.5f});
    rect->SetAnchorMax({0.8f, 0.5f});
    image->sprite = "farm_title";
    EXPECT_FALSE(image->SetNativeSize());
    ExpectNear(rect->size(), {0.6f * 1080 + 10, 10});
    SpriteSizes::Set("farm_title", {320, 96});
    EXPECT_TRUE(image->SetNativeSize());
    ExpectNear(rect->size(), {320, 96});
    ExpectNear(rect->anchorMax(), {0.2f, 0.5f});
}

TEST_F(LayoutTest, DrawListRunsCanvasBySortOrderThenDepthFirstThroughEachTree) {
    Canvas* top = MakeCanvas("Top", 5);
    Canvas* bottom = MakeCanvas("Bottom", 0);
    Image* panel = MakeImage("Panel", bottom->transform(), {}, {500, 500});
    Image* inPanel = MakeImage("InPanel", panel->transform(), {}, {100, 100});
    Image* sibling = MakeImage("Sibling", bottom->transform(), {}, {100, 100});
    Image* hidden = MakeImage("Hidden", bottom->transform(), {}, {100, 100});
    hidden->gameObject()->SetActive(false);
    Image* disabled = MakeImage("Disabled", bottom->transform(), {}, {100, 100});
    disabled->SetEnabled(false);
    Image* onTop = MakeImage("OnTop", top->transform(), {}, {100, 100});
    std::vector<std::string> order;
    for (const UiDrawItem& item : UiSystem::Get().DrawList()) order.push_back(item.graphic->name());
    EXPECT_EQ(order, (std::vector<std::string>{"Panel", "InPanel", "Sibling", "OnTop"}));
    (void)inPanel, (void)sibling, (void)onTop;
}

}  // namespace
}  // namespace ui_test

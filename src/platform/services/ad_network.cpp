/*
 * Simulates an ad network inside the engine: fills come from a seeded random draw, and ads appear
 * as copies of scene templates. Later queues most answers with a due time; at the end of a frame
 * the clock calls HandOverDue, which passes the due ones to the network thread, and that posts
 * them back to the main thread. One full-screen ad shows at a time, and Tick moves it from
 * countdown to reward to close, while each banner view keeps its own box. Ads and views point back
 * at the network, and its destructor clears those pointers because they may outlive it.
 */
#include "platform/services/ad_network.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/background.h"
#include "platform/core/engine.h"
#include "platform/core/events.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/data/scene_loader.h"
#include "platform/data/scene_manager.h"
#include "platform/services/event_log.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace engine {

// The text also goes into the event log, the response info and the title of the ad screen, so
// changing a name here changes it in all of them.
const char* ToString(AdFormat format) {
    switch (format) {
        case AdFormat::AppOpen: return "AppOpen";
        case AdFormat::Interstitial: return "Interstitial";
        case AdFormat::Rewarded: return "Rewarded";
        case AdFormat::RewardedInterstitial: return "RewardedInterstitial";
    }
    return "Unknown";
}

const char* ToString(AdSize size) { return size == AdSize::Banner ? "Banner" : "MREC"; }

// Null means the unit has no settings of its own, and callers then use the network-wide ones. The
// pointer leads into units, so it must not be kept across a change to that list.
const AdUnitStandIn* AdNetworkStandIn::Unit(const std::string& unitId) const {
    for (const AdUnitStandIn& unit : units)
        if (unit.unitId == unitId) return &unit;
    return nullptr;
}

// The network's own thread: it posts each answer to the main-thread queue under the ticket the
// main thread announced when it handed the answer over, so lockstep runs wait for it.
class NetworkThread {
public:
    void Hand(std::function<void()> answer) {
        // Announced here, before the queue gets the answer, so the wait is already known however
        // late the network thread gets to it.
        MainThreadQueue::Ticket ticket = MainThreadQueue::Expect();
        queue_.Hand(
            [answer = std::move(answer), ticket]() mutable { MainThreadQueue::Post(std::move(answer), ticket); });
    }

private:
    BackgroundQueue queue_;
};

// Hands the stand-ins' due answers over at the end of every frame. It lives for the process; each
// stand-in joins it while it lives.
class AdNetworkClock final : public EngineSystem {
public:
    static AdNetworkClock& Get() {
        static AdNetworkClock* clock = new AdNetworkClock;  // never destroyed: the engine keeps a pointer
        return *clock;
    }
    void AfterLateUpdate() override {
        for (LocalAdNetwork* network : networks) network->HandOverDue();
    }
    std::vector<LocalAdNetwork*> networks;  // the live stand-ins

private:
    static constexpr int kPriority = 900;
    AdNetworkClock() { Engine::Get().AddSystem(this, kPriority); }
};

// One filled full-screen ad, good for a single show. It must be owned by a shared_ptr, as Load
// arranges, because Show passes shared ownership to the network. Once network_ is null, CanShowAd
// is false and Show does nothing, without calling back.
class LocalAdNetwork::Ad final : public FullScreenAd, public std::enable_shared_from_this<LocalAdNetwork::Ad> {
public:
    Ad(LocalAdNetwork* network, AdFormat format, std::string unitId, int64_t revenue)
        : network_(network), format_(format), unitId_(std::move(unitId)), revenue_(revenue) {}

    bool CanShowAd() const override { return network_ && !shown_ && !destroyed_; }
    void Show(std::function<void()> earnedReward) override;
    // Only bars a later show. One already on screen runs on and still reports its reward and
    // close.
    void Destroy() override { destroyed_ = true; }
    std::string ResponseInfo() const override { return "LocalAdNetwork " + std::string(ToString(format_)) + " " + unitId_; }

    LocalAdNetwork* network_;
    AdFormat format_;
    std::string unitId_;
    // In micros, handed on unchanged as the paid value when the ad is shown.
    int64_t revenue_;
    bool shown_ = false;
    bool destroyed_ = false;
};

// A banner or MREC view: a box of our UI at its position while it is loaded and not hidden.
class LocalAdNetwork::View final : public BannerView, public std::enable_shared_from_this<LocalAdNetwork::View> {
public:
    View(LocalAdNetwork* network, AdSize size, std::string unitId, int32_t position)
        : network_(network), size_(size), unitId_(std::move(unitId)), position_(position) {}
    // A view dropped without an explicit Destroy still takes its box off the screen.
    ~View() override { Destroy(); }

    void LoadAd() override {
        // After Destroy, or once the network is gone, a load request is ignored and no callback
        // follows. The view must be held by a shared_ptr, as CreateBannerView returns it.
        if (network_ && !destroyed_) network_->LoadView(shared_from_this());
    }
    void Show() override {
        // Show and Hide record a wish that outlasts loading: a view hidden before its fill arrives
        // stays hidden when the box is made.
        visible_ = true;
        Place();
    }
    void Hide() override {
        visible_ = false;
        Place();
    }
    void SetPosition(int32_t positionCode) override {
        position_ = positionCode;
        Place();
    }
    void Destroy() override {
        destroyed_ = true;
        // The engine prefix is needed because plain Destroy would name this member function.
        // Clearing box_ afterwards makes a second call, such as the one from the destructor,
        // harmless.
        if (box_) engine::Destroy(box_.get());
        box_ = {};
    }
    std::string ResponseInfo() const override { return "LocalAdNetwork " + std::string(ToString(size_)) + " " + unitId_; }

    // Shows the box where the position code says, or hides it.
    void Place();

    LocalAdNetwork* network_;
    AdSize size_;
    std::string unitId_;
    int32_t position_;
    // Set by the first fill and left set, so a later load without a fill keeps the existing box on
    // screen.
    bool loaded_ = false;
    bool visible_ = true;  // a loaded view shows itself
    bool destroyed_ = false;
    Ref<GameObject> box_;
};

namespace {

// Measured from the end of the countdown: with closeWhenWatched, an ad that ends at 10 s closes on
// the first tick at 11 s or later.
constexpr double kWatchedLingerSeconds = 1;

void Record(const char* event, AdFormat format, const std::string& unit, nlohmann::ordered_json extra = {}) {
    nlohmann::ordered_json entry{{"client", LocalAdNetwork::kClient}, {"kind", ToString(format)}, {"event", event}, {"unit", unit}};
    // The default argument is a null JSON value, not an object, so nothing is added then. Extra
    // fields follow the four fixed ones, and one with the same key would replace the fixed value.
    if (extra.is_object())
        for (auto& [key, value] : extra.items()) entry[key] = value;
    EventLog::Record(std::move(entry));
}

// Events hold the ad until they are delivered, as a real network does while its ad is on screen:
// one destroyed by a reload mid-show still reports its close.
template <class... Args, class F> void Raise(const std::shared_ptr<FullScreenAd>& ad, F FullScreenAd::*handler, Args... args) {
    // The member pointer is read at delivery, so a handler assigned after the event was queued is
    // still called, and an unset one is skipped.
    if ((*ad).*handler) ((*ad).*handler)(args...);
}

template <class T> T* Child(GameObject* root, const std::string& name) {
    // The first match wins. Null is a normal result: callers then leave that part of the template
    // as it is.
    for (T* found : root->GetComponentsInChildren<T>(true))
        if (found->gameObject()->name() == name) return found;
    return nullptr;
}

// Anchor and pivot of a position code: the box sits against that edge or corner of the screen.
Vector2 PositionAnchor(int32_t code) {
    switch (code) {
        case 0: return {0.5f, 1};
        case 1: return {0.5f, 0};
        case 2: return {0, 1};
        case 3: return {1, 1};
        case 4: return {0, 0};
        case 5: return {1, 0};
        // A code outside 0 to 5 puts the box in the middle.
        default: return {0.5f, 0.5f};
    }
}

Text* ChildText(GameObject* root, const std::string& name) {
    for (Text* text : root->GetComponentsInChildren<Text>(true))
        if (text->gameObject()->name() == name) return text;
    return nullptr;
}

}  // namespace

void LocalAdNetwork::Ad::Show(std::function<void()> earnedReward) {
    if (network_) network_->ShowAd(shared_from_this(), std::move(earnedReward));
}

LocalAdNetwork::LocalAdNetwork() : alive_(std::make_shared<bool>(true)), thread_(std::make_unique<NetworkThread>()) {
    // Joining the clock is what makes time pass for this network: without it nothing leaves
    // pending_ and no show advances.
    AdNetworkClock::Get().networks.push_back(this);
}

LocalAdNetwork::~LocalAdNetwork() {
    std::erase(AdNetworkClock::Get().networks, this);
    // The game may hold ads and views longer than the network lives, so their back pointers are
    // cleared; expired entries need nothing.
    for (const std::weak_ptr<Ad>& weak : ads_)
        if (std::shared_ptr<Ad> ad = weak.lock()) ad->network_ = nullptr;
    for (const std::weak_ptr<View>& weak : views_)
        if (std::shared_ptr<View> view = weak.lock()) view->network_ = nullptr;
}

// Queues an answer to come after the given game time. Even with zero seconds it waits for the next
// HandOverDue, so a callback does not run inside the call that caused it.
void LocalAdNetwork::Later(float seconds, std::function<void()> answer) {
    // Answers of a network that is gone (a test's fresh Services) are dropped on arrival.
    std::weak_ptr<bool> alive = alive_;
    // The order number breaks ties, so answers due at the same moment leave in the order they were
    // queued.
    pending_.push_back({Time::timeAsDouble() + seconds, nextOrder_++, [alive, answer = std::move(answer)] {
                            if (alive.lock()) answer();
                        }});
}

void LocalAdNetwork::HandOverDue() {
    // Runs first so that a reward or close it queues with no delay, due exactly now, still goes
    // out in this round.
    Tick();
    double now = Time::timeAsDouble();
    auto due = std::stable_partition(pending_.begin(), pending_.end(), [now](const Pending& p) { return p.due <= now; });
    std::vector<Pending> ready(std::make_move_iterator(pending_.begin()), std::make_move_iterator(due));
    pending_.erase(pending_.begin(), due);
    // Several answers may fall due within one frame: those due at 5.2 and 5.1, both found at 5.3,
    // leave with 5.1 first.
    std::sort(ready.begin(), ready.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (Pending& p : ready) thread_->Hand(std::move(p.answer));
}

void LocalAdNetwork::Initialize(std::function<void(const AdNetworkInitializationStatus&)> done) {
    AdNetworkInitializationStatus status{behaviour.adapters};
    // The adapter status is copied at the call, while started_ turns true only when the answer
    // arrives, just before done hears of it. Capturing this works because Later drops the answer
    // once the network is gone.
    Later(0, [this, done = std::move(done), status] {
        started_ = true;
        done(status);
    });
}

// Bypasses Later, so the action has no delay and is not dropped when the network is destroyed.
void LocalAdNetwork::ExecuteInUpdate(std::function<void()> action) { MainThreadQueue::Post(std::move(action)); }

bool LocalAdNetwork::Fills(float fillRate) {
    // Seeding waits for the first draw, so a seed set after construction still counts, while one
    // changed after that draw has no effect.
    if (!seeded_) {
        random_.seed(behaviour.seed);
        seeded_ = true;
    }
    // 24 bits of the draw: a fill rate of 1 always fills, 0 never does.
    float draw = static_cast<float>(random_() >> 8) * (1.0f / 16777216.0f);
    // The comparison is strict: the smallest draw, 0, is not below a rate of 0, and the largest,
    // 16777215/16777216, is still below 1.
    return draw < fillRate;
}

// Takes precedence over both the unit's rate and the network's, for full-screen ads and views
// alike.
void LocalAdNetwork::SetFill(float fillRate) { fillOverride_ = fillRate; }
void LocalAdNetwork::SetLatency(float loadSeconds) { latencyOverride_ = loadSeconds; }

void LocalAdNetwork::Load(AdFormat format, const std::string& adUnitId, AdLoadCallback done) {
    const AdUnitStandIn* unit = behaviour.Unit(adUnitId);
    // The override comes first, then the unit's own value, then the network default. Revenue
    // follows the same path but has no override.
    float fillRate = fillOverride_.value_or(unit ? unit->fillRate : behaviour.fillRate);
    float seconds = latencyOverride_.value_or(unit ? unit->loadSeconds : behaviour.loadSeconds);
    int64_t revenue = unit ? unit->revenueMicros : behaviour.revenueMicros;
    Record("request", format, adUnitId);
    // Drawn at the request, not at the answer, so for a given seed the results depend on the order
    // of requests and not on their latencies.
    bool fills = Fills(fillRate);
    std::shared_ptr<Ad> ad = fills ? std::make_shared<Ad>(this, format, adUnitId, revenue) : nullptr;
    if (ad) {
        // The list holds weak pointers, so dead entries are swept out here to keep it from growing
        // with every load.
        std::erase_if(ads_, [](const std::weak_ptr<Ad>& weak) { return weak.expired(); });
        ads_.push_back(ad);
    }
    // The answer holds the ad strongly, as ads_ does not; otherwise it would be gone before done
    // receives it.
    Later(seconds, [format, adUnitId, ad, done = std::move(done)] {
        Record(ad ? "fill" : "no-fill", format, adUnitId);
        if (ad)
            done(ad, std::nullopt);
        else
            done(nullptr, AdError{"No fill."});
    });
}

void LocalAdNetwork::ShowAd(const std::shared_ptr<Ad>& ad, std::function<void()> earnedReward) {
    // Held through the base type because the queued events need it, and to keep the ad alive until
    // they are delivered.
    std::shared_ptr<FullScreenAd> held = ad;
    const char* refusal = showing_ ? "Another ad is being shown." : !ad->CanShowAd() ? "The ad is not ready to be shown." : nullptr;
    AdShowOutcome outcome = behaviour.nextShow;
    // The chosen outcome serves one call, even one refused for another reason; the next show is
    // Watched again.
    behaviour.nextShow = AdShowOutcome::Watched;
    if (!refusal && outcome == AdShowOutcome::FailToShow) refusal = "The test ad failed to show.";
    if (refusal) {
        Record("show-failed", ad->format_, ad->unitId_, {{"error", refusal}});
        // A refused ad is not marked as shown, so one refused because another was on screen can be
        // tried again later.
        Later(0, [held, refusal] { Raise(held, &FullScreenAd::OnAdFullScreenContentFailed, AdError{refusal}); });
        return;
    }
    ad->shown_ = true;
    // Keeps the ad alive until EndShow and makes further shows fail in the meantime.
    showing_ = ad;
    earnedReward_ = std::move(earnedReward);
    watched_ = false;
    closingEarly_ = outcome == AdShowOutcome::ClosedEarly;
    float length = IsRewardedFormat(ad->format_) ? behaviour.rewardedSeconds : behaviour.adSeconds;
    // An early close comes at half the length: a 10 s ad ends after 5 s, and Tick closes it
    // without a reward.
    showEnds_ = Time::timeAsDouble() + (closingEarly_ ? length / 2 : length);
    OpenScreen(ad->format_);
    AdValue paid{ad->revenue_, behaviour.currencyCode, 1};
    Record("show", ad->format_, ad->unitId_);
    Record("paid", ad->format_, ad->unitId_, {{"value", paid.value}, {"currency", paid.currencyCode}, {"precision", paid.precision}});
    // One answer carries all three events, so nothing can come between opened, impression and
    // paid.
    Later(0, [held, paid] {
        Raise(held, &FullScreenAd::OnAdFullScreenContentOpened);
        Raise(held, &FullScreenAd::OnAdImpressionRecorded);
        Raise(held, &FullScreenAd::OnAdPaid, paid);
    });
}

void LocalAdNetwork::OpenScreen(AdFormat format) {
    SceneLoader* loader = SceneManager::loader();
    // Without a loader or template the show goes on unseen: events and timing depend on showing_
    // and showEnds_, not on the screen.
    if (!loader || behaviour.adTemplate.empty()) return;
    std::string error;
    GameObject* original = loader->Template(behaviour.adTemplate, error);
    if (!original) {
        Log::Warning("ad network: no test-ad screen: ", error);
        return;
    }
    GameObject* screen = Instantiate(original);
    screen->SetName(original->name());
    DontDestroyOnLoad(screen);
    screen_ = screen;
    if (Text* title = ChildText(screen, "Title")) title->text = std::string(ToString(format)) + " test ad";
    // The close button works from the start; a tap before the countdown ends gives up the reward.
    for (Button* button : screen->GetComponentsInChildren<Button>(true))
        if (button->gameObject()->name() == "Close") button->onClick.AddListener([this] { TapClose(); });
    // Fills in the countdown at once instead of leaving the template's text until the clock's next
    // round.
    Tick();
}

void LocalAdNetwork::Tick() {
    if (!showing_) return;
    double left = showEnds_ - Time::timeAsDouble();
    // The watched_ flag lets this block run once per show, since left stays at or below zero on
    // later ticks.
    if (left <= 0 && !watched_) {
        if (closingEarly_) {
            EndShow();
            return;
        }
        watched_ = true;
        if (IsRewardedFormat(showing_->format_)) {
            Record("reward", showing_->format_, showing_->unitId_);
            // Queued before any close, so the reward has the lower order number and goes out
            // first. The explicit null afterwards is needed because a moved-from std::function has
            // no specified content.
            if (earnedReward_) Later(0, std::move(earnedReward_));
            earnedReward_ = nullptr;
        }
    }
    // A watched ad says so for a moment, then the viewer closes it.
    if (watched_ && behaviour.closeWhenWatched && left <= -kWatchedLingerSeconds) {
        EndShow();
        return;
    }
    if (!screen_) return;
    if (Text* countdown = ChildText(screen_.get(), "Countdown")) {
        bool rewarded = IsRewardedFormat(showing_->format_);
        // Seconds are rounded up: 4.3 left reads 5 and 0.2 reads 1. An unwatched ad has time left
        // at this point, so the text does not reach 0.
        countdown->text = watched_ ? (rewarded ? "Reward earned: tap Close" : "Tap Close")
                                   : (rewarded ? "Reward in " : "Ends in ") + std::to_string(static_cast<int>(left) + 1);
    }
}

void LocalAdNetwork::TapClose() {
    // A tap with no ad showing is ignored, which EndShow relies on since it uses the ad unchecked.
    if (showing_) EndShow();
}

void LocalAdNetwork::EndShow() {
    // Clearing showing_ first lets another ad start before the close event of this one is
    // delivered.
    std::shared_ptr<Ad> ad = std::move(showing_);
    showing_ = nullptr;
    // Drops a reward that was not earned; an earned one has already been moved into the queue by
    // Tick.
    earnedReward_ = nullptr;
    if (screen_) Destroy(screen_.get());
    screen_ = {};
    Record("close", ad->format_, ad->unitId_, {{"watched", watched_}});
    std::shared_ptr<FullScreenAd> held = ad;
    Later(0, [held] { Raise(held, &FullScreenAd::OnAdFullScreenContentClosed); });
}

// Null also while an ad runs without a screen, so this does not tell whether a show is in
// progress.
GameObject* LocalAdNetwork::shownAd() const { return screen_.get(); }

std::shared_ptr<BannerView> LocalAdNetwork::CreateBannerView(const std::string& adUnitId, AdSize size, int32_t positionCode) {
    auto view = std::make_shared<View>(this, size, adUnitId, positionCode);
    std::erase_if(views_, [](const std::weak_ptr<View>& weak) { return weak.expired(); });
    // The network keeps only a weak pointer: the caller owns the view, and dropping it removes the
    // box.
    views_.push_back(view);
    return view;
}

void LocalAdNetwork::LoadView(const std::shared_ptr<View>& view) {
    const AdUnitStandIn* unit = behaviour.Unit(view->unitId_);
    float fillRate = fillOverride_.value_or(unit ? unit->fillRate : behaviour.fillRate);
    float seconds = latencyOverride_.value_or(unit ? unit->loadSeconds : behaviour.loadSeconds);
    // A unit without settings is paid at the view rate here, not the rate Load uses for
    // full-screen ads.
    AdValue paid{unit ? unit->revenueMicros : behaviour.viewRevenueMicros, behaviour.currencyCode, 1};
    const char* kind = ToString(view->size_);
    std::string unitId = view->unitId_;
    nlohmann::ordered_json entry{{"client", kClient}, {"kind", kind}, {"event", "request"}, {"unit", unitId}};
    EventLog::Record(entry);
    // Views draw from the same random sequence as full-screen ads, so a view request shifts the
    // results of later loads of either kind.
    bool fills = Fills(fillRate);
    // Unlike in Load, a pending answer does not keep its receiver alive, since the caller already
    // holds the view.
    std::weak_ptr<View> weak = view;
    Later(seconds, [this, weak, fills, paid, kind, unitId] {
        std::shared_ptr<View> view = weak.lock();
        if (!view || view->destroyed_) return;  // a view destroyed meanwhile hears nothing
        nlohmann::ordered_json entry{{"client", kClient}, {"kind", kind}, {"event", fills ? "fill" : "no-fill"}, {"unit", unitId}};
        EventLog::Record(entry);
        if (!fills) {
            if (view->OnBannerAdLoadFailed) view->OnBannerAdLoadFailed(AdError{"No fill."});
            return;
        }
        view->loaded_ = true;
        OpenBox(*view);
        // The fill entry is reused: its event is overwritten in place and the payment fields are
        // added behind it.
        entry["event"] = "paid";
        entry["value"] = paid.value;
        entry["currency"] = paid.currencyCode;
        entry["precision"] = paid.precision;
        EventLog::Record(entry);
        // The local shared_ptr keeps the view alive through all three callbacks, even if one of
        // them drops the caller's last reference.
        if (view->OnBannerAdLoaded) view->OnBannerAdLoaded();
        if (view->OnAdImpressionRecorded) view->OnAdImpressionRecorded();
        if (view->OnAdPaid) view->OnAdPaid(paid);
    });
}

void LocalAdNetwork::OpenBox(View& view) {
    const std::string& name = view.size_ == AdSize::Banner ? behaviour.bannerTemplate : behaviour.mrecTemplate;
    SceneLoader* loader = SceneManager::loader();
    // A reload keeps the box it has and only places it again. With no loader or template there is
    // no box, yet the load still counts as filled.
    if (view.box_ || !loader || name.empty()) return view.Place();
    std::string error;
    GameObject* original = loader->Template(name, error);
    if (!original) {
        Log::Warning("ad network: no ", ToString(view.size_), " box: ", error);
        return;
    }
    GameObject* box = Instantiate(original);
    box->SetName(original->name());
    DontDestroyOnLoad(box);
    // Stored before placing, because Place does nothing while box_ is empty.
    view.box_ = box;
    view.Place();
}

void LocalAdNetwork::View::Place() {
    if (!box_) return;
    box_->SetActive(loaded_ && visible_ && !destroyed_);
    if (RectTransform* rect = Child<RectTransform>(box_.get(), "Box")) {
        Vector2 anchor = PositionAnchor(position_);
        // Both anchors and the pivot share one point, so with zero offset the box keeps its size
        // and lies against the edge: code 0 puts its own point {0.5, 1} on the parent's {0.5, 1}.
        rect->SetAnchorMin(anchor);
        rect->SetAnchorMax(anchor);
        rect->SetPivot(anchor);
        rect->SetAnchoredPosition({0, 0});
    }
}

}  // namespace engine

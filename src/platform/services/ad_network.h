#pragma once
// The ad network, as an interface a phone build fills with the real network, and the stand-in this
// build uses: a local network that needs no connection. It starts in a later frame and reports each
// mediation adapter it was configured with; it loads full-screen ads (app-open, interstitial,
// rewarded, rewarded interstitial) per ad unit with a fill chance and a load latency, and shows
// them as a full-screen test ad of our UI with the format's name, a countdown and a close button.
//
// Like a real network, the stand-in answers on its own thread: every answer (a load result, an ad
// event) is handed to the network thread at the end of the frame it falls due in and reaches the
// main thread through the main-thread queue, so the SDK sees it at the start of a later frame. Due
// times are game time, so headless runs replay exactly. Its own log (requests, fills, shows, paid
// value and currency, rewards, closes) goes to the event log under the client "AdNetwork".
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/core/field_rules.h"
#include "platform/core/object.h"
#include "platform/services/event_log.h"

namespace engine {

class GameObject;
class NetworkThread;

struct AdapterStatus {
    std::string name;
    int32_t state = 0;  // 0 not ready, 1 ready

    template <class V> static void Describe(V& v) {
        v.Field("name", &AdapterStatus::name);
        v.Field("state", &AdapterStatus::state);
    }
};
struct AdNetworkInitializationStatus {
    std::vector<AdapterStatus> adapters;
};

enum class AdFormat : int32_t { AppOpen = 0, Interstitial = 1, Rewarded = 2, RewardedInterstitial = 3 };
const char* ToString(AdFormat format);
inline bool IsRewardedFormat(AdFormat format) {
    return format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial;
}

struct AdError {
    std::string message;
};
// What one shown ad paid: `value` in micros of `currencyCode`; `precision` 0 unknown, 1 estimated,
// 2 publisher provided, 3 precise.
struct AdValue {
    int64_t value = 0;
    std::string currencyCode;
    int32_t precision = 0;
};

// One loaded full-screen ad. Its events are raised on the main thread, each in a later frame than
// the call that caused it. Handlers may be set or cleared at any time.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;
    // Loaded, not yet shown and not destroyed.
    virtual bool CanShowAd() const = 0;
    // Shows the ad; `earnedReward` (rewarded formats) runs when the user has earned the reward.
    virtual void Show(std::function<void()> earnedReward) = 0;
    virtual void Destroy() = 0;
    virtual std::string ResponseInfo() const = 0;

    std::function<void(const AdValue&)> OnAdPaid;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void()> OnAdClicked;
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(const AdError&)> OnAdFullScreenContentFailed;
};
// Banner views: the standard banner and the medium rectangle (MREC).
enum class AdSize : int32_t { Banner = 0, MediumRectangle = 1 };
// "Banner", "MREC".
const char* ToString(AdSize size);

// One banner or MREC view at a position code of the network (0 Top, 1 Bottom, 2 TopLeft,
// 3 TopRight, 4 BottomLeft, 5 BottomRight, 6 Center). Once loaded it shows itself. Its events are
// raised on the main thread, each in a later frame than the call that caused it.
class BannerView {
public:
    virtual ~BannerView() = default;
    // Loads an ad into the view (a default request).
    virtual void LoadAd() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void SetPosition(int32_t positionCode) = 0;
    virtual void Destroy() = 0;
    virtual std::string ResponseInfo() const = 0;

    std::function<void()> OnBannerAdLoaded;
    std::function<void(const AdError&)> OnBannerAdLoadFailed;
    std::function<void(const AdValue&)> OnAdPaid;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void()> OnAdClicked;
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
};

// Exactly one of the two is set.
using AdLoadCallback = std::function<void(std::shared_ptr<FullScreenAd>, std::optional<AdError>)>;

class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    // Whether the network raises its ad events on the main thread.
    virtual void SetRaiseAdEventsOnMainThread(bool value) = 0;
    virtual void Initialize(std::function<void(const AdNetworkInitializationStatus&)> done) = 0;
    // The network's main-thread executor: runs `action` in a later frame on the main thread.
    virtual void ExecuteInUpdate(std::function<void()> action) = 0;
    // Loads an ad of `format` for the unit; `done` runs on the main thread in a later frame.
    virtual void Load(AdFormat format, const std::string& adUnitId, AdLoadCallback done) = 0;
    // A banner view of `size` for the unit at the position; it loads when told to.
    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size, int32_t positionCode) = 0;
};

// How the next shown ad ends.
enum class AdShowOutcome : int32_t { Watched = 0, ClosedEarly = 1, FailToShow = 2 };
template <> struct EnumNames<AdShowOutcome> {
    static constexpr EnumName<AdShowOutcome> values[] = {
        {"watched", AdShowOutcome::Watched}, {"closed-early", AdShowOutcome::ClosedEarly}, {"fail", AdShowOutcome::FailToShow}};
};

// One ad unit's own fill chance, load latency and revenue (high price floors fill less often).
struct AdUnitStandIn {
    std::string unitId;
    float fillRate = 1;
    float loadSeconds = 1;
    int64_t revenueMicros = 0;

    template <class V> static void Describe(V& v) {
        v.Field("unitId", &AdUnitStandIn::unitId, MinSize(1));
        v.Field("fillRate", &AdUnitStandIn::fillRate, AtLeast(0), AtMost(1));
        v.Field("loadSeconds", &AdUnitStandIn::loadSeconds, AtLeast(0));
        v.Field("revenueMicros", &AdUnitStandIn::revenueMicros, AtLeast(0));
    }
};

struct AdNetworkStandIn {
    std::vector<AdapterStatus> adapters;
    // Units not listed in `units` use these.
    float fillRate = 1;
    float loadSeconds = 1;
    int64_t revenueMicros = 10000;
    // What one loaded banner or MREC of a unit not listed in `units` pays.
    int64_t viewRevenueMicros = 800;
    std::string currencyCode = "USD";
    std::vector<AdUnitStandIn> units;
    // Game seconds until a shown ad is watched to its end (rewarded formats, others).
    float rewardedSeconds = 15;
    float adSeconds = 5;
    // A watched ad closes by itself a second after its end (headless runs); otherwise it waits for
    // its close button.
    bool closeWhenWatched = true;
    std::string adTemplate = "TestAd";
    // The boxes a loaded banner and MREC draw at their position (a child "Box" is placed).
    std::string bannerTemplate = "TestBanner";
    std::string mrecTemplate = "TestMrec";
    uint32_t seed = 1;
    // Scenarios and tests: the outcome of the next show only.
    AdShowOutcome nextShow = AdShowOutcome::Watched;

    const AdUnitStandIn* Unit(const std::string& unitId) const;

    template <class V> static void Describe(V& v) {
        v.Field("adapters", &AdNetworkStandIn::adapters);
        v.Field("fillRate", &AdNetworkStandIn::fillRate, AtLeast(0), AtMost(1));
        v.Field("loadSeconds", &AdNetworkStandIn::loadSeconds, AtLeast(0));
        v.Field("revenueMicros", &AdNetworkStandIn::revenueMicros, AtLeast(0));
        v.Field("viewRevenueMicros", &AdNetworkStandIn::viewRevenueMicros, AtLeast(0));
        v.Field("currencyCode", &AdNetworkStandIn::currencyCode, MinSize(1));
        v.Field("units", &AdNetworkStandIn::units);
        v.Field("rewardedSeconds", &AdNetworkStandIn::rewardedSeconds, AtLeast(0));
        v.Field("adSeconds", &AdNetworkStandIn::adSeconds, AtLeast(0));
        v.Field("closeWhenWatched", &AdNetworkStandIn::closeWhenWatched);
        v.Field("adTemplate", &AdNetworkStandIn::adTemplate);
        v.Field("bannerTemplate", &AdNetworkStandIn::bannerTemplate);
        v.Field("mrecTemplate", &AdNetworkStandIn::mrecTemplate);
        v.Field("seed", &AdNetworkStandIn::seed);
    }
};

class LocalAdNetwork final : public AdNetwork {
public:
    static constexpr const char* kClient = EventLog::kAdNetworkClient;

    AdNetworkStandIn behaviour;

    LocalAdNetwork();
    ~LocalAdNetwork() override;

    void SetRaiseAdEventsOnMainThread(bool value) override { raiseOnMainThread_ = value; }
    bool raisesAdEventsOnMainThread() const { return raiseOnMainThread_; }
    void Initialize(std::function<void(const AdNetworkInitializationStatus&)> done) override;
    void ExecuteInUpdate(std::function<void()> action) override;
    void Load(AdFormat format, const std::string& adUnitId, AdLoadCallback done) override;
    std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size, int32_t positionCode) override;
    bool started() const { return started_; }

    // Sets every unit's fill chance and load latency (scenario commands).
    void SetFill(float fillRate);
    void SetLatency(float loadSeconds);

    // The test ad's screen, if one is up, and its close button (the viewer's tap).
    GameObject* shownAd() const;
    bool showing() const { return showing_ != nullptr; }
    void TapClose();
    // Answers not yet handed to the network thread.
    size_t pendingAnswers() const { return pending_.size(); }

    // Hands the answers due by now to the network thread; the engine calls it at the end of a frame.
    void HandOverDue();

private:
    class Ad;
    class View;
    struct Pending {
        double due;
        uint64_t order;
        std::function<void()> answer;
    };
    // Runs `answer` on the main thread once `seconds` of game time have passed (0: the next frame).
    void Later(float seconds, std::function<void()> answer);
    bool Fills(float fillRate);
    void ShowAd(const std::shared_ptr<Ad>& ad, std::function<void()> earnedReward);
    void OpenScreen(AdFormat format);
    void LoadView(const std::shared_ptr<View>& view);
    // The view's box on screen, made when it first loads.
    void OpenBox(View& view);
    // Counts the shown ad down: grants the reward once watched, closes it when it ends.
    void Tick();
    void EndShow();

    bool raiseOnMainThread_ = false;
    bool started_ = false;
    std::optional<float> fillOverride_;
    std::optional<float> latencyOverride_;
    std::vector<Pending> pending_;
    uint64_t nextOrder_ = 0;
    std::shared_ptr<bool> alive_;
    std::vector<std::weak_ptr<Ad>> ads_;
    std::vector<std::weak_ptr<View>> views_;
    std::mt19937 random_;
    bool seeded_ = false;
    std::unique_ptr<NetworkThread> thread_;

    // The ad being shown.
    std::shared_ptr<Ad> showing_;
    std::function<void()> earnedReward_;
    double showEnds_ = 0;
    bool watched_ = false;
    bool closingEarly_ = false;
    Ref<GameObject> screen_;

    friend class AdNetworkClock;
};

}  // namespace engine

#pragma once
// The start-up of the ad network, as an interface a phone build fills with the real network, and
// the stand-in this build uses: a local network that needs no connection. It starts in a later
// frame and reports each mediation adapter it was configured with. (Ads themselves, loading and
// showing, join this interface with the ad formats.)
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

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

class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    // Whether the network raises its ad events on the main thread.
    virtual void SetRaiseAdEventsOnMainThread(bool value) = 0;
    virtual void Initialize(std::function<void(const AdNetworkInitializationStatus&)> done) = 0;
    // The network's main-thread executor: runs `action` in a later frame on the main thread.
    virtual void ExecuteInUpdate(std::function<void()> action) = 0;
};

struct AdNetworkStandIn {
    std::vector<AdapterStatus> adapters;

    template <class V> static void Describe(V& v) { v.Field("adapters", &AdNetworkStandIn::adapters); }
};

class LocalAdNetwork final : public AdNetwork {
public:
    AdNetworkStandIn behaviour;

    void SetRaiseAdEventsOnMainThread(bool value) override { raiseOnMainThread_ = value; }
    bool raisesAdEventsOnMainThread() const { return raiseOnMainThread_; }
    void Initialize(std::function<void(const AdNetworkInitializationStatus&)> done) override;
    void ExecuteInUpdate(std::function<void()> action) override;
    bool started() const { return started_; }

private:
    bool raiseOnMainThread_ = false;
    bool started_ = false;
};

}  // namespace engine

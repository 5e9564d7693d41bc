#include "platform/services/ad_network.h"

#include "platform/core/events.h"

namespace engine {

void LocalAdNetwork::Initialize(std::function<void(const AdNetworkInitializationStatus&)> done) {
    AdNetworkInitializationStatus status{behaviour.adapters};
    MainThreadQueue::Post([this, done = std::move(done), status] {
        started_ = true;
        done(status);
    });
}

void LocalAdNetwork::ExecuteInUpdate(std::function<void()> action) { MainThreadQueue::Post(std::move(action)); }

}  // namespace engine

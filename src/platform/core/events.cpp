#include "platform/core/events.h"

namespace engine {

namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_pending;
}  // namespace

void MainThreadQueue::Post(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_pending.push_back(std::move(work));
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        batch.swap(g_pending);
    }
    // Work posted while draining waits for the next frame.
    for (auto& work : batch) work();
}

void MainThreadQueue::Clear() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_pending.clear();
}

size_t MainThreadQueue::Pending() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_pending.size();
}

}  // namespace engine

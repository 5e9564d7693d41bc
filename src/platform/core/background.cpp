#include "platform/core/background.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace engine {

void RunInBackground(std::function<void()> work) { std::thread(std::move(work)).detach(); }

// One thread that works through the jobs in order and ends once stopped with none left.
struct BackgroundQueue::Impl {
    Impl() : thread([this] { Run(); }) {}
    ~Impl() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_one();
        thread.join();
    }

    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || !jobs.empty(); });
            if (jobs.empty()) return;
            std::function<void()> job = std::move(jobs.front());
            jobs.pop_front();
            lock.unlock();
            job();
            lock.lock();
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    bool stopping = false;
    std::thread thread;  // last: it starts once every other member is ready
};

BackgroundQueue::BackgroundQueue() : impl_(std::make_unique<Impl>()) {}
BackgroundQueue::~BackgroundQueue() = default;

void BackgroundQueue::Hand(std::function<void()> job) {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->jobs.push_back(std::move(job));
    }
    impl_->wake.notify_one();
}

}  // namespace engine

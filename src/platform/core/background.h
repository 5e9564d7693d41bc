#pragma once
// Work done away from the frame, whose results reach the game only through the main-thread queue
// (the stand-ins of outside services answer this way, as the real clients do from their threads).
// The desktop runs it on threads (background.cpp); the browser build, which has none, runs it from
// the browser's event loop once the current frame has returned (platform/web/background_web.cpp).
#include <functional>
#include <memory>

namespace engine {

// Runs `work` once, soon, never on the caller's stack.
void RunInBackground(std::function<void()> work);

// Runs the jobs handed to it one after another, in the order handed. Destroying the queue waits
// for the jobs already handed (on the desktop; the browser runs them later, as they stand).
class BackgroundQueue {
public:
    BackgroundQueue();
    ~BackgroundQueue();
    BackgroundQueue(const BackgroundQueue&) = delete;
    BackgroundQueue& operator=(const BackgroundQueue&) = delete;

    void Hand(std::function<void()> job);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine

// The browser build's background work: the page has one thread, so work runs from the browser's
// event loop after the current frame's script has returned; jobs handed in order run in order
// (zero-delay timeouts run first in, first out).
#include <emscripten.h>

#include "platform/core/background.h"

namespace engine {

namespace {
void RunHeld(void* held) {
    auto* work = static_cast<std::function<void()>*>(held);
    (*work)();
    delete work;
}
}  // namespace

void RunInBackground(std::function<void()> work) {
    emscripten_async_call(RunHeld, new std::function<void()>(std::move(work)), 0);
}

struct BackgroundQueue::Impl {};

BackgroundQueue::BackgroundQueue() : impl_(std::make_unique<Impl>()) {}
BackgroundQueue::~BackgroundQueue() = default;

void BackgroundQueue::Hand(std::function<void()> job) { RunInBackground(std::move(job)); }

}  // namespace engine

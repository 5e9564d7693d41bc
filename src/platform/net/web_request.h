#pragma once
// HTTP GET for game code. A request is sent on a worker (through the installed transport) and its
// result comes back on the main thread at the start of a frame, through the main-thread queue:
//
//   WebRequest request = WebRequest::Get(url);
//   request.SetTimeout(1).Send([](const WebResult& r) { ... }, this);   // callback form
//   WebResult r = co_await request.SendAndWait();                     // inside a routine
//
// Rules the callers rely on:
// - The callback runs at most once, on the main thread, never inside Send or Abort.
// - A request with an owner object calls back only while the owner is alive.
// - Abort resolves a pending request as Aborted at once; a success that was already on its way is
//   dropped, and the callback then runs (once) with the Aborted result.
// - The request runs on when every handle is dropped (fire and forget), and so does a request
//   awaited by a routine that is stopped: abort it when its answer no longer matters.
// - Engine::Reset aborts every pending request without calling anyone back.
// - Only http and https addresses are fetched; anything else resolves as a ConnectionError
//   without touching the network.
// Handles are cheap to copy and all name the same request. Use them on the main thread only.
#include <coroutine>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/object.h"
#include "platform/net/web_result.h"
#include "platform/net/web_transport.h"
#include "platform/routine/routine.h"

namespace engine {

namespace detail {
struct WebExchange;
}

class WebRequest {
public:
    using Callback = std::function<void(const WebResult&)>;
    static constexpr double kDefaultTimeoutSeconds = 30;
    static constexpr size_t kDefaultBodyLimit = 1 << 20;

    static WebRequest Get(std::string url);

    // Total time allowed for the answer; 0 means no limit. Set before sending.
    WebRequest& SetTimeout(double seconds);
    // Bytes of the body kept in the result (the count of received bytes is always complete).
    WebRequest& SetBodyLimit(size_t bytes);

    // Starts the request. `onComplete` (optional) gets the result; with an `owner`, only while
    // the owner lives. A request is sent once: sending again is an error and is ignored.
    void Send(Callback onComplete = {}, const Object* owner = nullptr);
    // Cancels a pending request (no effect once it is done).
    void Abort();

    const std::string& url() const;
    bool sent() const;
    bool done() const;
    // The final result once done(); before that an empty result with the error InProgress.
    const WebResult& result() const;

    // `co_await request.SendAndWait()` in a routine sends the request unless it was sent, then
    // suspends until its result has arrived and yields it.
    class Awaiter;
    Awaiter SendAndWait();

    // The transport every later Send uses; null restores the default (libcurl; the browser's fetch
    // in the web build). When its last holder lets a libcurl transport go, the requests it still
    // runs resolve as Aborted.
    static void SetTransport(std::shared_ptr<WebTransport> transport);
    static WebTransport& Transport();

private:
    explicit WebRequest(std::shared_ptr<detail::WebExchange> exchange) : exchange_(std::move(exchange)) {}

    std::shared_ptr<detail::WebExchange> exchange_;
};

class WebRequest::Awaiter {
public:
    explicit Awaiter(WebRequest request) : request_(std::move(request)) {}
    bool await_ready() const noexcept { return request_.done(); }
    // Runs a nested routine that looks at the request once a frame, so a stopped routine simply
    // drops its handle and the scheduler needs no extra kind of wait.
    std::coroutine_handle<> await_suspend(Routine::Handle awaiting);
    WebResult await_resume() const { return request_.result(); }

private:
    WebRequest request_;
};

}  // namespace engine

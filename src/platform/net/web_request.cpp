/*
 * Takes a web request from unsent through pending to done and runs its callback on the main
 * thread. Handles share one WebExchange: Send lists it in PendingRequests and starts the
 * transport, whose completion posts the result to the main-thread queue, where Deliver resolves it
 * and calls back. Abort and an engine reset end a request early; a result that arrives afterwards
 * is ignored because the stage is no longer Pending.
 */
#include "platform/net/web_request.h"

#include <algorithm>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/events.h"
#include "platform/core/log.h"
#include "platform/net/default_transport.h"
#include "platform/net/web_url.h"

namespace engine {

namespace detail {

struct WebExchange {
    // The stage moves forward only: Unsent, Pending, Done, or straight from Unsent to Done when a
    // request is aborted before it is sent.
    enum class Stage { Unsent, Pending, Done };

    WebFetch fetch;
    Stage stage = Stage::Unsent;
    WebResult result;
    WebRequest::Callback callback;
    // Tells a request without an owner, which calls back regardless, from one whose owner has been
    // destroyed, which must not.
    bool hasOwner = false;
    ObjectId owner;
    std::shared_ptr<WebTransfer> transfer;
    MainThreadQueue::Ticket ticket = 0;  // the announced result, in lockstep runs

    // Looks the owner up by id, so a destroyed object is noticed without touching its memory.
    bool OwnerAlive() const { return !hasOwner || ObjectTable::Lookup(owner) != nullptr; }
};

}  // namespace detail

namespace {

using detail::WebExchange;
using Stage = WebExchange::Stage;

constexpr int kNetSystemPriority = 80;

// Keeps every pending request alive until its result is in (handles may all be gone), and drops
// them all when the engine is reset so nothing from before a reset calls back.
class PendingRequests final : public EngineSystem {
public:
    static PendingRequests& Get() {
        static PendingRequests pending;
        return pending;
    }
    PendingRequests(const PendingRequests&) = delete;
    PendingRequests& operator=(const PendingRequests&) = delete;
    ~PendingRequests() override { Engine::Get().RemoveSystem(this); }

    void Add(std::shared_ptr<WebExchange> exchange) { pending_.push_back(std::move(exchange)); }
    void Remove(const WebExchange* exchange) {
        std::erase_if(pending_, [exchange](const auto& p) { return p.get() == exchange; });
    }

    void Reset() override {
        std::vector<std::shared_ptr<WebExchange>> dropped;
        // The list is emptied before the loop, so the walk is over a private copy and cannot be
        // upset by changes to pending_.
        dropped.swap(pending_);
        for (auto& exchange : dropped) {
            if (exchange->transfer) exchange->transfer->Cancel();
            MainThreadQueue::Forget(exchange->ticket);
            exchange->stage = Stage::Done;
            exchange->result = {WebError::Aborted, 0, 0, {}, "Request aborted by an engine reset"};
            // Besides silencing the request, this releases whatever the callback captured, even
            // while handles to the exchange remain.
            exchange->callback = nullptr;
        }
    }

private:
    PendingRequests() { Engine::Get().AddSystem(this, kNetSystemPriority); }

    std::vector<std::shared_ptr<WebExchange>> pending_;
};

std::shared_ptr<WebTransport>& InstalledTransport() {
    static std::shared_ptr<WebTransport> transport;
    return transport;
}

// Ends a pending exchange with `result` and hands back its callback, or an empty one when nobody
// is to be called.
WebRequest::Callback Resolve(WebExchange& exchange, WebResult result) {
    exchange.stage = Stage::Done;
    exchange.result = std::move(result);
    exchange.transfer.reset();
    // This may drop the list's reference, so the caller must hold one of its own: Deliver has its
    // locked pointer, Abort its handle.
    PendingRequests::Get().Remove(&exchange);
    // Moved out so that the exchange no longer holds it; a callback that captured its own request
    // would otherwise keep the two alive forever.
    WebRequest::Callback callback = std::move(exchange.callback);
    exchange.callback = nullptr;
    return callback;
}

void CallBack(const std::shared_ptr<WebExchange>& exchange, const WebRequest::Callback& callback) {
    // The owner is checked at the moment of the call, since it may have been destroyed while the
    // result waited in the queue.
    if (callback && exchange->OwnerAlive()) callback(exchange->result);
}

// Runs on the main thread when a transport's result comes in. A request already resolved (aborted,
// or dropped by a reset) ignores it.
void Deliver(const std::weak_ptr<WebExchange>& weak, WebResult result) {
    std::shared_ptr<WebExchange> exchange = weak.lock();
    if (!exchange || exchange->stage != Stage::Pending) return;
    if (!result.ok()) Log::Debug("web request failed (", result.errorText, "): ", UrlForLog(exchange->fetch.url));
    WebRequest::Callback callback = Resolve(*exchange, std::move(result));
    CallBack(exchange, callback);
}

// May run on a worker thread, so the weak pointer is passed on unlocked. Locking it here could
// leave the worker with the last reference to the exchange.
void PostResult(std::weak_ptr<WebExchange> weak, WebResult result, MainThreadQueue::Ticket ticket = 0) {
    MainThreadQueue::Post([weak = std::move(weak), result = std::move(result)]() mutable { Deliver(weak, std::move(result)); },
                          ticket);
}

Routine WaitUntilDone(WebRequest request) {
    while (!request.done()) co_await NextFrame{};
}

}  // namespace

const char* ToString(WebError error) {
    switch (error) {
        case WebError::InProgress: return "InProgress";
        case WebError::None: return "None";
        case WebError::ConnectionError: return "ConnectionError";
        case WebError::ProtocolError: return "ProtocolError";
        case WebError::DataProcessingError: return "DataProcessingError";
        case WebError::Aborted: return "Aborted";
    }
    return "Unknown";
}

WebRequest WebRequest::Get(std::string url) {
    auto exchange = std::make_shared<WebExchange>();
    exchange->fetch = {std::move(url), kDefaultTimeoutSeconds, kDefaultBodyLimit};
    return WebRequest(std::move(exchange));
}

WebRequest& WebRequest::SetTimeout(double seconds) {
    // A negative timeout becomes 0, which the libcurl and scripted transports both take as no
    // timeout.
    exchange_->fetch.timeoutSeconds = std::max(0.0, seconds);
    return *this;
}

WebRequest& WebRequest::SetBodyLimit(size_t bytes) {
    exchange_->fetch.bodyLimit = bytes;
    return *this;
}

void WebRequest::Send(Callback onComplete, const Object* owner) {
    WebExchange& exchange = *exchange_;
    // The callback of a refused call is dropped, and a request already under way carries on
    // undisturbed.
    if (exchange.stage != Stage::Unsent) {
        Log::Error("web request sent twice or after it was aborted: ", UrlForLog(exchange.fetch.url));
        return;
    }
    // Set before the address check, because Deliver ignores anything not pending and a refusal
    // also reaches the callback through it.
    exchange.stage = Stage::Pending;
    exchange.callback = std::move(onComplete);
    exchange.hasOwner = owner != nullptr;
    if (owner) exchange.owner = owner->id();
    PendingRequests::Get().Add(exchange_);

    std::weak_ptr<WebExchange> weak = exchange_;
    std::string problem = CheckWebUrl(exchange.fetch.url);
    if (!problem.empty()) {
        Log::Error("web request refused (", problem, "): ", UrlForLog(exchange.fetch.url));
        // Posted, not called, so the caller sees a refusal the same way as a network failure:
        // after Send has returned.
        PostResult(weak, {WebError::ConnectionError, 0, 0, {}, problem});
        return;
    }
    // Only a weak handle travels with the transfer: the exchange is always freed on this thread.
    WebTransport& transport = Transport();
    // The ticket is taken before Start because a worker may answer before Start returns.
    MainThreadQueue::Ticket ticket = transport.answersFromWorkerThreads() ? MainThreadQueue::Expect() : 0;
    exchange.ticket = ticket;
    exchange.transfer =
        transport.Start(exchange.fetch, [weak, ticket](WebResult result) { PostResult(weak, std::move(result), ticket); });
}

void WebRequest::Abort() {
    WebExchange& exchange = *exchange_;
    // Aborting a finished request changes nothing. An unsent one ends as Done, so a later Send is
    // refused.
    if (exchange.stage == Stage::Done) return;
    if (exchange.transfer) exchange.transfer->Cancel();
    MainThreadQueue::Forget(exchange.ticket);
    Callback callback = Resolve(exchange, {WebError::Aborted, 0, 0, {}, "Request aborted"});
    // The callback is queued so that it does not run inside Abort. The closure holds the exchange
    // itself, as the pending list has let go of it and the result must last until the call.
    if (callback)
        MainThreadQueue::Post([exchange = exchange_, callback = std::move(callback)] { CallBack(exchange, callback); });
}

const std::string& WebRequest::url() const { return exchange_->fetch.url; }
bool WebRequest::sent() const { return exchange_->stage != Stage::Unsent; }
bool WebRequest::done() const { return exchange_->stage == Stage::Done; }
const WebResult& WebRequest::result() const { return exchange_->result; }

WebRequest::Awaiter WebRequest::SendAndWait() {
    // A request already sent is just waited for, so a Send with a callback can come first.
    if (!sent()) Send();
    return Awaiter(*this);
}

std::coroutine_handle<> WebRequest::Awaiter::await_suspend(Routine::Handle awaiting) {
    // The wait is a nested routine that looks at done() once a frame, so the awaiting routine
    // resumes from such a look and not from inside Deliver. It holds its own handle to the
    // request.
    return Routine::NestedAwaiter{WaitUntilDone(request_).Release()}.await_suspend(awaiting);
}

// Dropping the last reference to a libcurl transport cancels its transfers and waits for their
// threads. Null makes the next use create the default again.
void WebRequest::SetTransport(std::shared_ptr<WebTransport> transport) { InstalledTransport() = std::move(transport); }

WebTransport& WebRequest::Transport() {
    std::shared_ptr<WebTransport>& transport = InstalledTransport();
    // Created on first need, so installing a transport before any request keeps the default from
    // being built.
    if (!transport) transport = MakeDefaultTransport();
    return *transport;
}

}  // namespace engine

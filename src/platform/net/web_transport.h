#pragma once
// What carries a web request: libcurl in real runs, a script in headless tests. A transport is
// started on the main thread and may finish on any thread; the request posts the result back.
#include <functional>
#include <memory>
#include <string>

#include "platform/net/web_result.h"

namespace engine {

// What a transport is asked to fetch; the address has already passed CheckWebUrl.
struct WebFetch {
    std::string url;
    double timeoutSeconds = 0;  // 0: no limit
    size_t bodyLimit = 0;       // bytes of the body kept in the result
};

// A transfer in flight. Cancel may be called from the main thread at any time, also after the
// transfer ended; the transport then stops working on it as soon as it can.
class WebTransfer {
public:
    virtual ~WebTransfer() = default;
    virtual void Cancel() = 0;
};

class WebTransport {
public:
    // Called exactly once per transfer, from any thread, unless the transfer was cancelled first
    // (a cancelled transfer may still call it; the result is then ignored).
    using Completion = std::function<void(WebResult)>;

    virtual ~WebTransport() = default;
    virtual std::shared_ptr<WebTransfer> Start(const WebFetch& fetch, Completion done) = 0;
    // True when `done` is called from worker threads: in lockstep runs the request then announces
    // its result to the main-thread queue, so it lands in a fixed frame.
    virtual bool answersFromWorkerThreads() const { return false; }
};

}  // namespace engine

// The web build's transport: the browser's fetch (Emscripten's fetch API). The browser runs the
// transfer and calls back on the main thread, so no worker threads are involved.
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "platform/net/default_transport.h"

namespace engine {

namespace {

// One transfer, shared by its handle (Cancel) and the browser's callbacks (through userData,
// which owns one reference until the transfer ends).
class FetchTransfer final : public WebTransfer, public std::enable_shared_from_this<FetchTransfer> {
public:
    FetchTransfer(size_t bodyLimit, WebTransport::Completion done) : bodyLimit_(bodyLimit), done_(std::move(done)) {}

    void Begin(const WebFetch& fetch) {
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strcpy(attr.requestMethod, "GET");
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.timeoutMSecs = static_cast<unsigned long>(fetch.timeoutSeconds * 1000);
        attr.onsuccess = &FetchTransfer::OnSuccess;
        attr.onerror = &FetchTransfer::OnError;
        attr.userData = new std::shared_ptr<FetchTransfer>(shared_from_this());
        fetch_ = emscripten_fetch(&attr, fetch.url.c_str());
    }

    void Cancel() override {
        if (fetch_ == nullptr) return;
        emscripten_fetch_t* fetch = fetch_;
        fetch_ = nullptr;
        done_ = nullptr;
        delete static_cast<std::shared_ptr<FetchTransfer>*>(fetch->userData);  // last: may destroy this
        emscripten_fetch_close(fetch);
    }

private:
    static void OnSuccess(emscripten_fetch_t* fetch) { Finish(fetch, true); }
    static void OnError(emscripten_fetch_t* fetch) { Finish(fetch, false); }

    static void Finish(emscripten_fetch_t* fetch, bool answered) {
        auto* holder = static_cast<std::shared_ptr<FetchTransfer>*>(fetch->userData);
        std::shared_ptr<FetchTransfer> self = *holder;
        delete holder;
        self->fetch_ = nullptr;
        WebTransport::Completion done = std::move(self->done_);
        WebResult result = Describe(fetch, answered, self->bodyLimit_);
        emscripten_fetch_close(fetch);
        if (done) done(std::move(result));
    }

    // A status of 0 is no answer at all (refused, unreachable, timed out, blocked by the browser).
    static WebResult Describe(const emscripten_fetch_t* fetch, bool answered, size_t bodyLimit) {
        WebResult result;
        result.status = fetch->status;
        result.downloadedBytes = static_cast<size_t>(fetch->numBytes);
        if (fetch->status == 0) {
            result.error = WebError::ConnectionError;
            result.errorText = "no answer from the server";
            return result;
        }
        result.body.assign(fetch->data, std::min(result.downloadedBytes, bodyLimit));
        if (!answered || fetch->status >= 400) {
            result.error = WebError::ProtocolError;
            result.errorText = "HTTP " + std::to_string(fetch->status);
        } else {
            result.error = WebError::None;
        }
        return result;
    }

    size_t bodyLimit_;
    WebTransport::Completion done_;
    emscripten_fetch_t* fetch_ = nullptr;
};

class FetchTransport final : public WebTransport {
public:
    std::shared_ptr<WebTransfer> Start(const WebFetch& fetch, Completion done) override {
        auto transfer = std::make_shared<FetchTransfer>(fetch.bodyLimit, std::move(done));
        transfer->Begin(fetch);
        return transfer;
    }
};

}  // namespace

std::shared_ptr<WebTransport> MakeDefaultTransport() { return std::make_shared<FetchTransport>(); }

}  // namespace engine

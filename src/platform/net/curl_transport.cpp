/*
 * Runs each fetch on a thread of its own through a private libcurl multi handle and reports one
 * WebResult to the completion, normally on that thread. Start spawns the worker, Perform drives
 * the transfer and Classify turns the outcome into a result. Transfer is shared with whoever may
 * cancel: it holds the multi handle between Attach and Detach, so Cancel can wake a sleeping poll.
 * Finished threads are joined at the next Start, the others in the destructor.
 */
#include "platform/net/curl_transport.h"

#include "platform/net/default_transport.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <system_error>

#include "platform/core/log.h"

namespace engine {

// Shared by the main thread (Cancel) and the worker (everything else).
class CurlTransport::Transfer final : public WebTransfer {
public:
    void Cancel() override {
        std::lock_guard<std::mutex> lock(mutex_);
        cancelled_ = true;
        // curl_multi_wakeup may be called from another thread. The lock is held across it so the
        // worker cannot get past Detach and destroy the handle meanwhile.
        if (multi_) curl_multi_wakeup(multi_);
    }
    // False when the transfer was cancelled before it could begin.
    bool Attach(CURLM* multi) {
        std::lock_guard<std::mutex> lock(mutex_);
        // A cancel that came before this point found no handle to wake, so its flag is picked up
        // here.
        if (cancelled_) return false;
        multi_ = multi;
        return true;
    }
    void Detach() {
        std::lock_guard<std::mutex> lock(mutex_);
        multi_ = nullptr;
    }
    bool cancelled() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return cancelled_;
    }

    // Set by the worker after the completion has returned, so joining a thread whose flag is set
    // does not wait for the network.
    std::atomic<bool> finished{false};

private:
    mutable std::mutex mutex_;
    bool cancelled_ = false;
    CURLM* multi_ = nullptr;
};

namespace {

constexpr long kMostRedirects = 8;
constexpr int kIdlePollMilliseconds = 1000;

struct Download {
    size_t limit = 0;
    size_t bytes = 0;
    std::string body;
};

// Bytes past the limit are counted but not stored. The full length is returned even then, because
// a smaller number makes libcurl fail the transfer with CURLE_WRITE_ERROR. With a limit of 10 and
// two chunks of 8, the body gets 8 and then 2 bytes while bytes reaches 16.
size_t OnBodyBytes(char* data, size_t size, size_t count, void* user) {
    auto* download = static_cast<Download*>(user);
    size_t length = size * count;
    download->bytes += length;
    if (download->body.size() < download->limit)
        download->body.append(data, std::min(length, download->limit - download->body.size()));
    return length;
}

WebResult Failure(WebError error, std::string text) {
    WebResult result;
    result.error = error;
    result.errorText = std::move(text);
    return result;
}

WebResult Aborted() { return Failure(WebError::Aborted, "Request aborted"); }

WebResult Classify(CURLcode code, long status, Download& download, const char* curlMessage) {
    WebResult result;
    result.status = status;
    result.downloadedBytes = download.bytes;
    result.body = std::move(download.body);
    if (code == CURLE_OK) {
        // To libcurl any complete reply is a success, so the status decides here: a 404 becomes
        // ProtocolError with the text "HTTP 404" and keeps its body.
        result.error = status >= 400 ? WebError::ProtocolError : WebError::None;
        if (status >= 400) result.errorText = "HTTP " + std::to_string(status);
        return result;
    }
    bool undecodable = code == CURLE_BAD_CONTENT_ENCODING || code == CURLE_WRITE_ERROR;
    result.error = undecodable ? WebError::DataProcessingError : WebError::ConnectionError;
    // The error buffer stays empty when libcurl has no detail to add; the general text for the
    // code stands in.
    result.errorText = curlMessage[0] != '\0' ? curlMessage : curl_easy_strerror(code);
    return result;
}

// One easy transfer inside its own multi handle, so a cancel can wake the wait.
class CurlSession {
public:
    CurlSession() : easy_(curl_easy_init()), multi_(curl_multi_init()) {}
    ~CurlSession() {
        // libcurl wants an easy handle taken out of its multi handle before either is cleaned up.
        if (added_) curl_multi_remove_handle(multi_, easy_);
        if (multi_) curl_multi_cleanup(multi_);
        if (easy_) curl_easy_cleanup(easy_);
    }
    CurlSession(const CurlSession&) = delete;
    CurlSession& operator=(const CurlSession&) = delete;

    bool ready() const { return easy_ && multi_; }
    CURL* easy() const { return easy_; }
    CURLM* multi() const { return multi_; }
    bool Add() { return added_ = curl_multi_add_handle(multi_, easy_) == CURLM_OK; }

private:
    CURL* easy_;
    CURLM* multi_;
    bool added_ = false;
};

// libcurl keeps the pointers to download and errorBuffer, so both must stay in place until the
// transfer is over. It copies the address string.
void Configure(CURL* easy, const WebFetch& fetch, Download& download, char* errorBuffer) {
    curl_easy_setopt(easy, CURLOPT_URL, fetch.url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);  // signals and worker threads do not mix
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects have a list of their own, so a server cannot send the transfer on to another
    // scheme.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMostRedirects);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBodyBytes);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &download);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    if (fetch.timeoutSeconds > 0) {
        // A timeout of 0.0004 seconds would truncate to 0, which libcurl reads as no timeout, so
        // the least is 1 ms.
        long milliseconds = std::max(1L, static_cast<long>(fetch.timeoutSeconds * 1000));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, milliseconds);
    }
}

WebResult Perform(CurlTransport::Transfer& transfer, const WebFetch& fetch) {
    CurlSession session;
    if (!session.ready()) return Failure(WebError::ConnectionError, "could not set up the transfer");
    Download download{fetch.bodyLimit, 0, {}};
    char errorBuffer[CURL_ERROR_SIZE] = "";
    Configure(session.easy(), fetch, download, errorBuffer);
    if (!session.Add()) return Failure(WebError::ConnectionError, "could not set up the transfer");
    if (!transfer.Attach(session.multi())) return Aborted();

    bool cancelled = false;
    int running = 1;
    while (curl_multi_perform(session.multi(), &running) == CURLM_OK && running > 0) {
        // A cancel that lands between this check and the poll is not lost: the wakeup makes the
        // next poll return at once.
        if ((cancelled = transfer.cancelled())) break;
        curl_multi_poll(session.multi(), nullptr, 0, kIdlePollMilliseconds, nullptr);
    }
    // The session is destroyed on return, so the handle has to be out of Cancel's reach first.
    transfer.Detach();
    // The second check catches a cancel made after the loop's last look; it wins even over a
    // completed download.
    if (cancelled || transfer.cancelled()) return Aborted();

    // Stays in place when the loop ended on a multi error and no finished message exists, which
    // Classify reports as a connection error.
    CURLcode code = CURLE_FAILED_INIT;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(session.multi(), &left))
        if (message->msg == CURLMSG_DONE) code = message->data.result;
    long status = 0;
    curl_easy_getinfo(session.easy(), CURLINFO_RESPONSE_CODE, &status);
    return Classify(code, status, download, errorBuffer);
}

}  // namespace

CurlTransport::CurlTransport() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) Log::Error("libcurl failed to start");
    });
}

CurlTransport::~CurlTransport() {
    // All are cancelled before the first join, so the threads wind down side by side instead of
    // one after another.
    for (Worker& worker : workers_) worker.transfer->Cancel();
    for (Worker& worker : workers_) worker.thread.join();
}

std::shared_ptr<WebTransfer> CurlTransport::Start(const WebFetch& fetch, Completion done) {
    JoinFinishedWorkers();
    auto transfer = std::make_shared<Transfer>();
    try {
        // The closure copies the fetch and the completion, since the caller's may be gone before
        // the thread reads them.
        std::thread thread([transfer, fetch, done] {
            done(Perform(*transfer, fetch));
            transfer->finished = true;
        });
        workers_.push_back({std::move(thread), transfer});
    } catch (const std::system_error& e) {
        // Without a thread, the completion runs on the caller's thread before Start returns.
        done(Failure(WebError::ConnectionError, std::string("could not start a worker thread: ") + e.what()));
    }
    return transfer;
}

void CurlTransport::JoinFinishedWorkers() {
    std::erase_if(workers_, [](Worker& worker) {
        if (!worker.transfer->finished) return false;
        worker.thread.join();
        return true;
    });
}

std::shared_ptr<WebTransport> MakeDefaultTransport() { return std::make_shared<CurlTransport>(); }

}  // namespace engine

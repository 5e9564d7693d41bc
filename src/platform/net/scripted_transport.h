#pragma once
// A transport for headless runs and tests: answers come from a script of rules by address prefix,
// after a delay in frames or real seconds, and every request is recorded. Like the real one it
// never answers inside Send, honours the request's timeout (against the delay in seconds) and
// stops when cancelled.
// Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "platform/net/web_transport.h"

namespace engine {

struct ScriptedAnswer {
    long status = 200;
    std::string body;
    // Anything but None fails the request this way instead (a connection error carries no
    // status or body); a status of 400 or more with None is a protocol error, as on the wire.
    WebError error = WebError::None;
    std::string errorText;  // the usual text for the error when empty
    int delayFrames = 0;
    double delaySeconds = 0;    // real seconds
    bool neverAnswers = false;  // pending until aborted or timed out

    static ScriptedAnswer Ok(std::string body = {});
    static ScriptedAnswer Status(long status, std::string body = {});
    static ScriptedAnswer Offline();
    static ScriptedAnswer Never();
    ScriptedAnswer& AfterFrames(int frames);
    ScriptedAnswer& AfterSeconds(double seconds);
};

class ScriptedTransport final : public WebTransport {
public:
    // Requests whose address starts with `urlPrefix` get `answer`. The longest matching prefix
    // wins; setting a prefix again replaces its answer. Unmatched requests fail as offline.
    void Answer(std::string urlPrefix, ScriptedAnswer answer);
    void ClearAnswers();

    // Every request started, oldest first.
    const std::vector<WebFetch>& requests() const { return requests_; }
    std::vector<std::string> requestedUrls() const;
    void ClearRequests() { requests_.clear(); }

    std::shared_ptr<WebTransfer> Start(const WebFetch& fetch, Completion done) override;

private:
    struct Rule {
        std::string prefix;
        ScriptedAnswer answer;
    };
    const ScriptedAnswer* Find(const std::string& url) const;

    std::vector<Rule> rules_;
    std::vector<WebFetch> requests_;
};

}  // namespace engine

/*
 * Plays back prepared answers in place of a network. Start records the request, picks a rule with
 * Find and works out the result at once with Outcome, then holds it until its frame count and its
 * time are both reached. CheckEachFrame does the waiting by posting itself to the main-thread
 * queue again and again. Changing the rules later does not touch requests already started, as
 * their results are fixed by then.
 */
#include "platform/net/scripted_transport.h"

#include <algorithm>
#include <limits>

#include "platform/core/events.h"
#include "platform/core/time.h"

namespace engine {

namespace {

// Infinity compares later than every real time, so an answer or timeout that will not come needs
// no special case in the comparisons.
constexpr double kNever = std::numeric_limits<double>::infinity();

class ScriptedTransfer final : public WebTransfer {
public:
    void Cancel() override { cancelled = true; }
    bool cancelled = false;
};

// A scheduled outcome: it is looked at once a frame through the main-thread queue until it is due.
struct Scheduled {
    std::shared_ptr<ScriptedTransfer> transfer;
    WebTransport::Completion done;
    WebResult result;
    int framesLeft = 0;
    double due = 0;  // real time
};

bool IsDue(const Scheduled& s) { return s.framesLeft <= 0 && Time::unscaledTimeAsDouble() >= s.due; }

void CheckEachFrame(std::shared_ptr<Scheduled> scheduled) {
    // A cancelled transfer ends here without calling its completion; as nothing is posted again,
    // the scheduled result is freed.
    if (scheduled->transfer->cancelled) return;
    // Counted down before the test, so a delay of 2 frames completes on the second look, provided
    // the time has come too.
    if (scheduled->framesLeft > 0) --scheduled->framesLeft;
    if (IsDue(*scheduled)) {
        scheduled->done(std::move(scheduled->result));
        return;
    }
    MainThreadQueue::Post([scheduled] { CheckEachFrame(scheduled); });
}

std::string UsualText(WebError error) {
    switch (error) {
        case WebError::ConnectionError: return "Cannot connect to destination host";
        case WebError::DataProcessingError: return "Data processing error";
        case WebError::Aborted: return "Request aborted";
        default: return ToString(error);
    }
}

WebResult Outcome(const ScriptedAnswer& answer, size_t bodyLimit) {
    WebResult result;
    // InProgress is no outcome, so it is treated like None and the status decides.
    bool failed = answer.error != WebError::None && answer.error != WebError::InProgress;
    // Protocol and data errors arise after a server has replied, so they keep the status and body.
    // A connection error or an abort leaves both at their defaults.
    bool answered = !failed || answer.error == WebError::DataProcessingError || answer.error == WebError::ProtocolError;
    if (answered) {
        result.status = answer.status;
        // Counts the whole body even when the limit cuts it, as the libcurl transport does: 10
        // bytes with a limit of 4 give a count of 10 and a body of 4.
        result.downloadedBytes = answer.body.size();
        result.body = answer.body.substr(0, bodyLimit);
    }
    if (failed)
        result.error = answer.error;
    else
        result.error = answer.status >= 400 ? WebError::ProtocolError : WebError::None;
    // A text set in the answer wins over "HTTP 404" and the like; on a successful result it is
    // dropped.
    if (result.error == WebError::ProtocolError && answer.errorText.empty())
        result.errorText = "HTTP " + std::to_string(answer.status);
    else if (result.error != WebError::None)
        result.errorText = answer.errorText.empty() ? UsualText(result.error) : answer.errorText;
    return result;
}

}  // namespace

ScriptedAnswer ScriptedAnswer::Ok(std::string body) { return Status(200, std::move(body)); }

ScriptedAnswer ScriptedAnswer::Status(long status, std::string body) {
    ScriptedAnswer answer;
    answer.status = status;
    answer.body = std::move(body);
    return answer;
}

ScriptedAnswer ScriptedAnswer::Offline() {
    ScriptedAnswer answer;
    answer.error = WebError::ConnectionError;
    return answer;
}

ScriptedAnswer ScriptedAnswer::Never() {
    ScriptedAnswer answer;
    answer.neverAnswers = true;
    return answer;
}

// Returns the answer itself so that calls can be chained: Ok().AfterFrames(2).AfterSeconds(1)
// waits for both delays.
ScriptedAnswer& ScriptedAnswer::AfterFrames(int frames) {
    delayFrames = frames;
    return *this;
}

ScriptedAnswer& ScriptedAnswer::AfterSeconds(double seconds) {
    delaySeconds = seconds;
    return *this;
}

void ScriptedTransport::Answer(std::string urlPrefix, ScriptedAnswer answer) {
    // Replacing in place keeps each prefix unique, so Find cannot meet two matching rules of equal
    // length.
    for (Rule& rule : rules_)
        if (rule.prefix == urlPrefix) {
            rule.answer = std::move(answer);
            return;
        }
    rules_.push_back({std::move(urlPrefix), std::move(answer)});
}

void ScriptedTransport::ClearAnswers() { rules_.clear(); }

std::vector<std::string> ScriptedTransport::requestedUrls() const {
    std::vector<std::string> urls;
    for (const WebFetch& fetch : requests_) urls.push_back(fetch.url);
    return urls;
}

const ScriptedAnswer* ScriptedTransport::Find(const std::string& url) const {
    const Rule* best = nullptr;
    for (const Rule& rule : rules_)
        if (url.starts_with(rule.prefix) && (!best || rule.prefix.size() > best->prefix.size())) best = &rule;
    return best ? &best->answer : nullptr;
}

std::shared_ptr<WebTransfer> ScriptedTransport::Start(const WebFetch& fetch, Completion done) {
    requests_.push_back(fetch);
    auto scheduled = std::make_shared<Scheduled>();
    scheduled->transfer = std::make_shared<ScriptedTransfer>();
    scheduled->done = std::move(done);

    static const ScriptedAnswer kUnscripted = [] {
        ScriptedAnswer answer = ScriptedAnswer::Offline();
        answer.errorText = "no scripted answer for this address";
        return answer;
    }();
    const ScriptedAnswer* found = Find(fetch.url);
    const ScriptedAnswer& answer = found ? *found : kUnscripted;

    double now = Time::unscaledTimeAsDouble();
    double answerAt = answer.neverAnswers ? kNever : now + std::max(0.0, answer.delaySeconds);
    double timeoutAt = fetch.timeoutSeconds > 0 ? now + fetch.timeoutSeconds : kNever;
    // With a timeout of 5 seconds, a delay of 8 fails at 5 with "Request timeout", while a delay
    // of 3, or of exactly 5, gets its answer. A delay in frames plays no part here.
    if (timeoutAt < answerAt) {
        scheduled->result = Outcome(ScriptedAnswer::Offline(), fetch.bodyLimit);
        scheduled->result.errorText = "Request timeout";
        scheduled->due = timeoutAt;
    } else {
        scheduled->result = Outcome(answer, fetch.bodyLimit);
        scheduled->framesLeft = answer.delayFrames;
        scheduled->due = answerAt;
    }
    // With neither an answer nor a timeout to come, nothing is queued and the completion is let
    // go.
    if (scheduled->due == kNever) return scheduled->transfer;
    // An answer without delay completes inside Start. WebRequest's completion merely posts the
    // result, so its callback still comes after Send.
    if (IsDue(*scheduled))
        scheduled->done(std::move(scheduled->result));
    else
        MainThreadQueue::Post([scheduled] { CheckEachFrame(scheduled); });
    return scheduled->transfer;
}

}  // namespace engine

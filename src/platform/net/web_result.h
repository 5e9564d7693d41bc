#pragma once
// The outcome of a web request, in the kinds game code tests for.
#include <cstddef>
#include <string>

namespace engine {

enum class WebError {
    InProgress,           // no result yet
    None,                 // an answer arrived with a status below 400
    ConnectionError,      // no answer: refused, unreachable, timed out, hung up, bad address
    ProtocolError,        // an answer arrived with a status of 400 or more
    DataProcessingError,  // an answer arrived but its body could not be decoded
    Aborted,              // cancelled by the caller or by an engine reset
};
const char* ToString(WebError error);

struct WebResult {
    WebError error = WebError::InProgress;
    long status = 0;             // HTTP status; 0 when no answer arrived
    size_t downloadedBytes = 0;  // every body byte received, even past the kept part
    std::string body;            // the first bytes of the body, up to the request's body limit
    std::string errorText;       // empty on success

    bool ok() const { return error == WebError::None; }
};

}  // namespace engine

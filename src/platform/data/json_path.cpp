#include "platform/data/json_path.h"

namespace engine {

std::string JsonPath::Text() const {
    std::string out;
    AppendTo(out);
    return out;
}

void JsonPath::AppendTo(std::string& out) const {
    if (parent_ == nullptr) {
        out += base_;
        return;
    }
    parent_->AppendTo(out);
    out += '/';
    if (isIndex_) {
        out += std::to_string(index_);
        return;
    }
    // RFC 6901 escapes, so a key with a slash stays one step.
    for (char c : key_) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
}

}  // namespace engine

#pragma once
// Where a value sits in a file, as a JSON pointer ("/objects/12/components/3/type"). The steps live
// on the reader's stack and become text only when an error needs it, so reading pays nothing for
// precise messages.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class JsonPath {
public:
    // A root: the whole document (empty) or a pointer rendered earlier ("/objects/3").
    explicit JsonPath(std::string_view base = {}) : base_(base) {}
    JsonPath(const JsonPath& parent, std::string_view key) : parent_(&parent), key_(key) {}
    JsonPath(const JsonPath& parent, std::size_t index) : parent_(&parent), index_(index), isIndex_(true) {}
    // Steps point at their parents: they are built in place, never copied.
    JsonPath(const JsonPath&) = delete;
    JsonPath& operator=(const JsonPath&) = delete;

    std::string Text() const;

private:
    void AppendTo(std::string& out) const;

    const JsonPath* parent_ = nullptr;
    std::string_view base_;
    std::string_view key_;
    std::size_t index_ = 0;
    bool isIndex_ = false;
};

}  // namespace engine

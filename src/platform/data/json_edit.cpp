/*
 * Edits JSON as text: it finds the byte range of one value and splices new text there, so nothing
 * outside that range is reformatted. Steps cuts the pointer into keys, and Walker follows them
 * through the raw characters, stepping over values it doesn't need. SetJsonValue parses before
 * walking, because Walker relies on well-formed text, and parses again after the splice. It works
 * on a copy, so the caller's text changes only once both parses have passed.
 */
#include "platform/data/json_edit.h"

#include <charconv>
#include <optional>
#include <vector>

#include "platform/data/data_error.h"
#include "platform/data/json_parse.h"

namespace engine {

namespace {

struct Span {
    size_t begin = 0, end = 0;
};

// Walks the text as ParseJson reads it, without building anything, to find where values lie.
// Only text that ParseJson accepted is walked, so the walk can trust its shape.
class Walker {
public:
    explicit Walker(std::string_view text) : t_(text) {
        if (t_.starts_with("\xEF\xBB\xBF")) p_ = 3;
    }

    // The value at `steps` from here (the first call: the document), or nullopt.
    std::optional<Span> Find(const std::vector<std::string>& steps, size_t step, size_t depth) {
        SkipSpace();
        if (step == steps.size()) return Skip(depth);
        // ParseJson opens at most kMaxJsonDepth containers inside one another, so a pointer with
        // steps left at that depth can't match. The check also bounds the recursion.
        if (depth >= kMaxJsonDepth) return std::nullopt;
        if (At('{')) {
            ++p_;
            for (SkipSpace(); !At('}'); SkipSpace()) {
                std::string_view key = String();
                SkipSpace();
                ++p_;  // ':'
                if (key == steps[step]) return Find(steps, step + 1, depth + 1);
                SkipSpace();
                Skip(depth + 1);
                SkipSpace();
                if (At(',')) ++p_;
            }
            return std::nullopt;
        }
        if (At('[')) {
            size_t wanted = 0;
            const std::string& index = steps[step];
            // A step is an index only when all of it is digits that fit: "12" counts to element
            // 12, while "12a" or an empty step is looked up by name.
            auto [end, ec] = std::from_chars(index.data(), index.data() + index.size(), wanted);
            const bool byName = ec != std::errc() || end != index.data() + index.size();
            ++p_;
            for (size_t i = 0;; ++i) {
                SkipSpace();
                if (At(']')) return std::nullopt;
                // The element is skipped whole to learn its span for Names; on a match the
                // position goes back here so Find can descend into it.
                size_t element = p_;
                Span span = Skip(depth + 1);
                if (byName ? Names(span, index) : i == wanted) {
                    p_ = element;
                    return Find(steps, step + 1, depth + 1);
                }
                SkipSpace();
                if (At(',')) ++p_;
            }
        }
        return std::nullopt;
    }

    // Inside the object at `span`: where its last member's value ends (0 when it has none).
    size_t LastMemberEnd(Span span) {
        p_ = span.begin + 1;
        // A value's end lies past the opening brace, so 0 is free to mean an empty object.
        size_t last = 0;
        for (SkipSpace(); !At('}'); SkipSpace()) {
            String();
            SkipSpace();
            ++p_;
            SkipSpace();
            last = Skip(1).end;
            SkipSpace();
            if (At(',')) ++p_;
        }
        return last;
    }

    void Reset() { p_ = t_.starts_with("\xEF\xBB\xBF") ? 3 : 0; }

private:
    // Whether the value at `span` is an object whose "name" (an object entry) or "type" (a
    // component) is `wanted`.
    bool Names(Span span, const std::string& wanted) const {
        if (t_[span.begin] != '{') return false;
        std::string quoted = Json(wanted).dump();
        for (const char* key : {"name", "type"}) {
            Walker inner(t_.substr(span.begin, span.end - span.begin));
            if (std::optional<Span> found = inner.Find({key}, 0, 0);
                found && inner.t_.substr(found->begin, found->end - found->begin) == quoted)
                return true;
        }
        return false;
    }

    bool At(char c) const { return p_ < t_.size() && t_[p_] == c; }

    void SkipSpace() {
        while (p_ < t_.size()) {
            char c = t_[p_];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                ++p_;
            } else if (t_.substr(p_, 2) == "//") {
                size_t eol = t_.find('\n', p_);
                p_ = eol == std::string_view::npos ? t_.size() : eol + 1;
            } else if (t_.substr(p_, 2) == "/*") {
                size_t close = t_.find("*/", p_ + 2);
                p_ = close == std::string_view::npos ? t_.size() : close + 2;
            } else {
                return;
            }
        }
    }

    // A string's raw contents (keys in scene files have no escapes worth decoding).
    std::string_view String() {
        // Starts on the opening quote and ends just past the closing one. A backslash takes the
        // next character with it, so an escaped quote doesn't end the string.
        size_t start = ++p_;
        while (p_ < t_.size() && t_[p_] != '"') p_ += t_[p_] == '\\' ? 2 : 1;
        return t_.substr(start, (p_++) - start);
    }

    // Steps over one value of whatever kind and returns its range. A bare number or word stops at
    // a space, comma, closing bracket or slash, so the comment in 5// note stays outside the span.
    Span Skip(size_t depth) {
        Span span{p_, p_};
        if (At('"')) {
            String();
        } else if (At('{') || At('[')) {
            char close = At('{') ? '}' : ']';
            ++p_;
            for (SkipSpace(); !At(close); SkipSpace()) {
                if (close == '}') {
                    String();
                    SkipSpace();
                    ++p_;
                    SkipSpace();
                }
                Skip(depth + 1);
                SkipSpace();
                if (At(',')) ++p_;
            }
            ++p_;
        } else {
            while (p_ < t_.size() && std::string_view(" \t\r\n,]}/").find(t_[p_]) == std::string_view::npos) ++p_;
        }
        span.end = p_;
        return span;
    }

    // A view, not a copy: the text must outlive the walker and stay unchanged while its spans are
    // in use.
    std::string_view t_;
    size_t p_ = 0;
};

std::vector<std::string> Steps(std::string_view pointer) {
    std::vector<std::string> steps;
    if (pointer.empty()) return steps;
    size_t at = 1;
    for (;;) {
        size_t slash = pointer.find('/', at);
        std::string step(pointer.substr(at, slash == std::string_view::npos ? std::string_view::npos : slash - at));
        // Moving on by one after each replacement keeps a decoded character from starting another
        // escape: ~01 becomes ~1 and is not decoded again to a slash.
        for (size_t i = 0; (i = step.find('~', i)) != std::string::npos; ++i)
            step.replace(i, 2, step.compare(i, 2, "~1") == 0 ? "/" : "~");
        steps.push_back(std::move(step));
        if (slash == std::string_view::npos) return steps;
        at = slash + 1;
    }
}

std::string KeyText(const std::string& key) { return Json(key).dump(); }

}  // namespace

bool HasJsonValue(std::string_view text, std::string_view pointer) {
    if (!pointer.empty() && !pointer.starts_with('/')) return false;
    Walker walker(text);
    return walker.Find(Steps(pointer), 0, 0).has_value();
}

std::string SetJsonValue(std::string& text, std::string_view pointer, const Json& value) {
    if (!pointer.empty() && !pointer.starts_with('/'))
        return "'" + std::string(pointer) + "' is not a JSON pointer (it starts with /)";
    Json document;
    try {
        document = ParseJson(text, "the file");
    } catch (const DataError& e) {
        return e.what();
    }
    std::vector<std::string> steps = Steps(pointer);
    std::string edited = text;
    Walker walker(text);
    if (std::optional<Span> found = walker.Find(steps, 0, 0)) {
        edited.replace(found->begin, found->end - found->begin, value.dump());
    } else {
        // A new key of an object that is there.
        if (steps.empty()) return "no value at " + std::string(pointer);
        std::vector<std::string> parent(steps.begin(), steps.end() - 1);
        // The failed search left the position where it gave up.
        walker.Reset();
        std::optional<Span> object = walker.Find(parent, 0, 0);
        // Only an object can take a new key, so an index past the end of a list is refused here.
        if (!object || text[object->begin] != '{') return "no value at " + std::string(pointer);
        // Adding /b with 2 to {"a": 1} gives last = 7 and the text {"a": 1, "b": 2}. Inserting
        // right after the last value, not before the closing brace, keeps the member out of a line
        // comment that may follow that value.
        size_t last = walker.LastMemberEnd(*object);
        std::string member = KeyText(steps.back()) + ": " + value.dump();
        if (last == 0)
            edited.insert(object->begin + 1, member);
        else
            edited.insert(last, ", " + member);
    }
    try {
        // Catches, for one, a value whose own nesting takes the file past the depth limit.
        ParseJson(edited, "the edited file");
    } catch (const DataError& e) {
        return e.what();
    }
    text = std::move(edited);
    return {};
}

}  // namespace engine

#include "platform/data/json_parse.h"

#include <string_view>
#include <utility>
#include <vector>

namespace engine {

namespace {

constexpr std::string_view kInvalidJson = "invalid JSON: ";

// Builds the document as nlohmann's own DOM parser does, but keeps the path to the value being
// read (for messages) and refuses to open a container beyond the depth limit.
class DocumentBuilder {
public:
    using Number = Json::number_integer_t;
    using Unsigned = Json::number_unsigned_t;
    using Float = Json::number_float_t;

    bool null() { return Place(nullptr); }
    bool boolean(bool value) { return Place(value); }
    bool number_integer(Number value) { return Place(value); }
    bool number_unsigned(Unsigned value) { return Place(value); }
    bool number_float(Float value, const std::string&) { return Place(value); }
    bool string(std::string& value) { return Place(std::move(value)); }
    bool binary(Json::binary_t& value) { return Place(Json::binary(std::move(value))); }
    bool key(std::string& name) {
        open_.back().key = std::move(name);
        return true;
    }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." -> from "parse error" on.
        std::string message = e.what();
        if (size_t start = message.find("] "); start != std::string::npos) message = message.substr(start + 2);
        if (dynamic_cast<const Json::parse_error*>(&e) != nullptr) {
            problem_ = std::string(kInvalidJson) + message;  // the message gives the line and column
        } else {
            // Out of range: a number no double holds.
            pointer_ = Pointer();
            problem_ = message;
        }
        return false;
    }

    const std::string& pointer() const { return pointer_; }
    const std::string& problem() const { return problem_; }
    Json& document() { return root_; }

private:
    struct Container {
        Json* value;
        std::string key;  // of an object: the key whose value is being read
    };

    Json* Add(Json&& value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Container& top = open_.back();
        if (top.value->is_array()) {
            top.value->push_back(std::move(value));
            return &top.value->back();
        }
        Json& slot = (*top.value)[top.key];
        slot = std::move(value);
        return &slot;
    }
    bool Place(Json&& value) {
        Add(std::move(value));
        return true;
    }
    bool Open(Json&& container) {
        if (open_.size() >= kMaxJsonDepth) {
            pointer_ = Pointer();
            problem_ = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels of lists and objects";
            return false;
        }
        Json* placed = Add(std::move(container));
        open_.push_back({placed, {}});
        return true;
    }
    bool Close() {
        open_.pop_back();
        return true;
    }

    // The pointer of the value being read: in each open array the element being read (the last one
    // placed, or in the innermost array the next), in each open object its current key.
    std::string Pointer() const {
        std::string out;
        for (const Container& c : open_) {
            out += '/';
            if (c.value->is_array()) {
                bool innermost = &c == &open_.back();
                out += std::to_string(c.value->size() - (innermost ? 0 : 1));
                continue;
            }
            for (char ch : c.key) out += ch == '~' ? "~0" : ch == '/' ? "~1" : std::string(1, ch);
        }
        return out;
    }

    Json root_;
    std::vector<Container> open_;
    std::string pointer_, problem_;
};

}  // namespace

Json ParseJson(const std::string& text, const std::string& displayName) {
    DocumentBuilder builder;
    // The library's lexer skips a UTF-8 byte-order mark itself.
    bool parsed = Json::sax_parse(text, &builder, nlohmann::json::input_format_t::json, true, /*ignore_comments=*/true);
    if (!parsed) throw DataError(displayName, builder.pointer(), builder.problem());
    return std::move(builder.document());
}

bool IsSyntaxError(const DataError& error) { return error.problem().starts_with(kInvalidJson); }

}  // namespace engine

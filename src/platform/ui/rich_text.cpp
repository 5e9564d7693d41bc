/*
 * Turns label markup into runs of text with one colour each. ParseRichText walks the string, asks
 * ReadTag about each '<', and keeps a stack of open colours whose top colours the text that
 * follows. ReadTag leaves colour values to ParseHtmlColor, which takes hex forms and a fixed list
 * of names. Whatever is not recognised as a tag stays in the output as ordinary text.
 */
#include "platform/ui/rich_text.h"

#include <cctype>

namespace engine {

namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// `count` hex digits at `from` as a channel in 0..1 (one digit stands for two: "F" is "FF").
bool HexDigits(const std::string& s, size_t from, size_t count, float& value) {
    if (from + count > s.size()) return false;
    unsigned v = 0;
    for (size_t i = from; i < from + count; ++i) {
        char c = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i])));
        if (c >= '0' && c <= '9')
            v = v * 16 + static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            v = v * 16 + static_cast<unsigned>(c - 'a' + 10);
        else
            return false;
    }
    // Multiplying one digit by 17 repeats it: 8 becomes 136, which is hex 88, and F becomes 255.
    value = static_cast<float>(count == 1 ? v * 17 : v) / 255.0f;
    return true;
}

struct NamedColor {
    const char* name;
    Color color;
};
constexpr NamedColor kNamedColors[] = {
    {"black", {0, 0, 0, 1}},          {"white", {1, 1, 1, 1}},       {"red", {1, 0, 0, 1}},
    {"green", {0, 1, 0, 1}},          {"blue", {0, 0, 1, 1}},        {"yellow", {1, 0.92f, 0.016f, 1}},
    {"cyan", {0, 1, 1, 1}},           {"magenta", {1, 0, 1, 1}},     {"orange", {1, 0.5f, 0, 1}},
    {"purple", {0.63f, 0.13f, 0.94f, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
};

enum class TagKind { NotATag, Color, EndColor, Dropped };

struct Tag {
    TagKind kind = TagKind::NotATag;
    Color color;
    size_t length = 0;  // characters from '<' to '>' inclusive
};

// The tag starting at text[at] == '<'; NotATag when it is not markup we understand.
Tag ReadTag(const std::string& text, size_t at) {
    // For "<color=red>" at 0, close is 10, inner is "color=red", name is "color" and length is 11.
    // With no '>' in the rest of the text, the '<' is plain text.
    size_t close = text.find('>', at);
    if (close == std::string::npos) return {};
    std::string inner = text.substr(at + 1, close - at - 1);
    std::string name = Lower(inner.substr(0, inner.find('=')));
    Tag tag;
    tag.length = close - at + 1;
    // The name ends at the first '=', so a longer inner means an '=' is there. A bare <color>
    // falls through to the last branch and is shown as written.
    if (name == "color" && inner.size() > name.size()) {
        std::string value = inner.substr(name.size() + 1);
        // Strips one matching pair of quotes, single or double; the size test keeps a lone quote
        // from counting as its own pair.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        // An unreadable colour makes the whole tag plain text, so the reader sees it as typed.
        if (!ParseHtmlColor(value, tag.color)) return {};
        tag.kind = TagKind::Color;
    } else if (name == "/color") {
        tag.kind = TagKind::EndColor;
    } else if (name == "b" || name == "/b" || name == "i" || name == "/i" || name == "u" || name == "/u" ||
               name == "s" || name == "/s" || name == "/size" || (name == "size" && inner.size() > name.size())) {
        tag.kind = TagKind::Dropped;
    } else {
        return {};
    }
    return tag;
}

}  // namespace

bool ParseHtmlColor(const std::string& text, Color& color) {
    if (!text.empty() && text[0] == '#') {
        size_t digits = text.size() - 1;
        // Three or four digits mean one per channel, six or eight mean two. "#F80" reads as 255,
        // 136, 0 with alpha 1, because alpha stays 1 unless a fourth channel is given.
        size_t width = digits == 3 || digits == 4 ? 1 : 2;
        if (digits != 3 && digits != 4 && digits != 6 && digits != 8) return false;
        Color c{0, 0, 0, 1};
        if (!HexDigits(text, 1, width, c.r) || !HexDigits(text, 1 + width, width, c.g) ||
            !HexDigits(text, 1 + 2 * width, width, c.b))
            return false;
        if ((digits == 4 || digits == 8) && !HexDigits(text, 1 + 3 * width, width, c.a)) return false;
        // The result is written only once every channel has parsed, so a failed call leaves the
        // caller's colour as it was.
        color = c;
        return true;
    }
    std::string name = Lower(text);
    // The table's names are lower case, so lowering the input makes the match ignore case.
    for (const NamedColor& named : kNamedColors)
        if (name == named.name) {
            color = named.color;
            return true;
        }
    return false;
}

std::vector<TextRun> ParseRichText(const std::string& text, Color baseColor) {
    std::vector<TextRun> runs;
    std::vector<Color> colors;  // open <color> tags, innermost last
    auto current = [&] { return colors.empty() ? baseColor : colors.back(); };
    auto append = [&](const std::string& piece) {
        Color c = current();
        // Text joins the last run while the colour is unchanged, so "a<b>b</b>" gives the single
        // run "ab". Empty text never gets here and yields no runs.
        if (runs.empty() || !(runs.back().color == c)) runs.push_back({"", c});
        runs.back().text += piece;
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            Tag tag = ReadTag(text, i);
            if (tag.kind != TagKind::NotATag) {
                if (tag.kind == TagKind::Color) {
                    // Only the base alpha is multiplied in, not that of an enclosing tag: a base
                    // alpha of 0.5 and a tag alpha of 0.5 give 0.25 at any nesting depth.
                    tag.color.a *= baseColor.a;
                    colors.push_back(tag.color);
                } else if (tag.kind == TagKind::EndColor && !colors.empty()) {
                    colors.pop_back();
                }
                // Every recognised tag is skipped, including style tags and a </color> with no
                // colour open, which changes nothing.
                i += tag.length;
                continue;
            }
        }
        // The search starts one past i because text[i] may be a '<' that was not a tag. Starting
        // at i would find it again, append nothing and loop forever. "a < b" is read as "a " and
        // "< b", which append joins into one run.
        size_t next = text.find('<', i + 1);
        if (next == std::string::npos) next = text.size();
        append(text.substr(i, next - i));
        i = next;
    }
    return runs;
}

std::string StripRichText(const std::string& text) {
    std::string plain;
    // The base colour only affects how the text is split into runs, so any colour would give the
    // same plain string.
    for (const TextRun& run : ParseRichText(text, Color::white())) plain += run.text;
    return plain;
}

}  // namespace engine

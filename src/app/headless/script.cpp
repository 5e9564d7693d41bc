/*
 * Turns scenario script text into numbered lines of words. Reading loads the whole file, parsing
 * walks it line by line and splitting breaks each line up; errors come back as strings, empty
 * meaning success. The first bad line ends the parse, with the earlier lines already appended to
 * the caller's vector.
 */
#include "app/headless/script.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace headless {

// Cuts at the word's offset in the raw line, so quotes and inner spacing survive; an index past
// the last word gives an empty string.
std::string ScriptLine::RestFrom(size_t index) const {
    if (index >= words.size()) return {};
    std::string rest = text.substr(words[index].start);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r')) rest.pop_back();
    return rest;
}

std::string SplitLine(const std::string& text, int number, ScriptLine& out) {
    out = {};
    out.number = number;
    size_t i = 0;
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (i < text.size()) {
        while (i < text.size() && space(text[i])) ++i;
        // '#' counts only where a word would begin: `a#b` stays one word, `a #b` is `a` and a
        // comment.
        if (i >= text.size() || text[i] == '#') break;
        ScriptWord word;
        word.start = i;
        if (text[i] == '"') {
            word.quoted = true;
            ++i;
            bool closed = false;
            while (i < text.size()) {
                char c = text[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // A backslash escapes only a quote or another backslash; before anything else it
                // is kept, so `\n` stays two characters.
                if (c == '\\' && i < text.size() && (text[i] == '"' || text[i] == '\\')) c = text[i++];
                word.text += c;
            }
            if (!closed) return "a quote is not closed";
        } else {
            while (i < text.size() && !space(text[i])) word.text += text[i++];
        }
        out.words.push_back(std::move(word));
    }
    // `i` stopped at the '#' or the end, which cuts the comment off but keeps spaces before it.
    out.text = text.substr(0, i);
    return {};
}

std::string ParseScript(const std::string& text, const std::string& shownAs, std::vector<ScriptLine>& lines) {
    std::istringstream in(text);
    std::string lineText;
    int number = 0;
    while (std::getline(in, lineText)) {
        ++number;
        // Some editors begin a UTF-8 file with a byte-order mark; scene files may have one too.
        if (number == 1 && lineText.starts_with("\xEF\xBB\xBF")) lineText.erase(0, 3);
        ScriptLine line;
        if (std::string error = SplitLine(lineText, number, line); !error.empty())
            return shownAs + ":" + std::to_string(number) + ": " + error;
        if (!line.words.empty()) lines.push_back(std::move(line));
    }
    return {};
}

std::string ReadScript(const std::string& path, const std::string& shownAs, std::vector<ScriptLine>& lines) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return path + ": cannot be read: it is a folder";
    std::ifstream in(path, std::ios::binary);
    if (!in) return path + ": cannot be read: " + std::strerror(errno);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return path + ": cannot be read: " + std::strerror(errno);
    return ParseScript(text, shownAs, lines);
}

}  // namespace headless

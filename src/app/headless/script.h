#pragma once
// Scenario scripts as lines of words: one command a line, '#' starts a comment, words are split at
// spaces, and "double quotes" keep spaces (with \" and \\ inside).
#include <string>
#include <vector>

namespace headless {

struct ScriptWord {
    std::string text;
    bool quoted = false;
    size_t start = 0;  // offset of the word in the line
};

struct ScriptLine {
    int number = 0;
    std::string text;  // without the comment
    std::vector<ScriptWord> words;
    // The line from word `index` on, as written (quotes included).
    std::string RestFrom(size_t index) const;
};

// Splits one line; returns what is wrong with it (an unclosed quote), empty when fine.
std::string SplitLine(const std::string& text, int number, ScriptLine& out);
// Splits a script's text into its lines of words (a UTF-8 byte-order mark is skipped); the error
// names the script as `shownAs` with the line.
std::string ParseScript(const std::string& text, const std::string& shownAs, std::vector<ScriptLine>& lines);
// Reads a script file and parses it.
std::string ReadScript(const std::string& path, const std::string& shownAs, std::vector<ScriptLine>& lines);

}  // namespace headless

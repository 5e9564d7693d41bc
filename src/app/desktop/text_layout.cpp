#include "app/desktop/text_layout.h"

namespace desktop {

namespace {

struct Piece {
    std::string text;
    engine::Color color;
    float width;
    bool space;
};
using Line = std::vector<Piece>;

// Words, single spaces and line breaks of every run, each keeping its run's colour.
void Split(const std::vector<engine::TextRun>& runs, const std::function<float(const std::string&)>& measure,
           std::vector<Line>& paragraphs) {
    paragraphs.assign(1, {});
    for (const engine::TextRun& run : runs) {
        std::string word;
        auto flush = [&] {
            if (!word.empty()) paragraphs.back().push_back({word, run.color, measure(word), false});
            word.clear();
        };
        for (char c : run.text) {
            if (c == '\n') {
                flush();
                paragraphs.emplace_back();
            } else if (c == ' ') {
                flush();
                paragraphs.back().push_back({" ", run.color, measure(" "), true});
            } else {
                word += c;
            }
        }
        flush();
    }
}

float Width(const Line& line) {
    float w = 0;
    for (const Piece& p : line) w += p.width;
    return w;
}

void TrimTrailingSpaces(Line& line) {
    while (!line.empty() && line.back().space) line.pop_back();
}

// Greedy wrapping: a word that does not fit after the line so far starts a new line (a lone long
// word overflows); the spaces before the break stay behind.
std::vector<Line> Wrap(const std::vector<Line>& paragraphs, float wrapWidth) {
    std::vector<Line> lines;
    for (const Line& paragraph : paragraphs) {
        lines.emplace_back();
        float width = 0;
        for (const Piece& piece : paragraph) {
            if (wrapWidth > 0 && !piece.space && !lines.back().empty() && width + piece.width > wrapWidth) {
                TrimTrailingSpaces(lines.back());
                lines.emplace_back();
                width = 0;
            }
            lines.back().push_back(piece);
            width += piece.width;
        }
        TrimTrailingSpaces(lines.back());
    }
    return lines;
}

float Fraction(engine::TextAnchor anchor, bool horizontal) {
    int a = static_cast<int>(anchor);
    int column = a % 3, row = a / 3;  // column: left, centre, right; row: upper, middle, lower
    return 0.5f * float(horizontal ? column : row);
}

}  // namespace

TextBlock LayOutText(const std::vector<engine::TextRun>& runs, float fontSize, engine::Vector2 box,
                     engine::TextAnchor anchor, float wrapWidth, const std::function<float(const std::string&)>& measure) {
    std::vector<Line> paragraphs;
    Split(runs, measure, paragraphs);
    std::vector<Line> lines = Wrap(paragraphs, wrapWidth);

    TextBlock block;
    block.lineHeight = fontSize * kLineSpacing;
    block.lines = int(lines.size());
    float top = (box.y - block.lineHeight * float(lines.size())) * Fraction(anchor, false);
    for (size_t i = 0; i < lines.size(); ++i) {
        float x = (box.x - Width(lines[i])) * Fraction(anchor, true);
        float y = top + block.lineHeight * float(i);
        for (const Piece& piece : lines[i]) {
            // Neighbouring pieces of one colour draw as one run.
            if (!block.runs.empty() && block.runs.back().color == piece.color && block.runs.back().y == y)
                block.runs.back().text += piece.text;
            else
                block.runs.push_back({piece.text, piece.color, x, y});
            x += piece.width;
        }
    }
    return block;
}

}  // namespace desktop

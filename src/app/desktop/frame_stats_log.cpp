/*
 * Collects measured frames and turns them into text, a line for each stretch of at least a second
 * and a summary of the whole run. Add stores each frame twice, in a list that lasts the run and in
 * one emptied with each line, and Figures formats either list.
 */
#include "app/desktop/frame_stats_log.h"

#include <algorithm>
#include <cstdio>

namespace desktop {

namespace {

template <class Field> double Mean(const std::vector<FrameSample>& frames, Field FrameSample::*field) {
    double total = 0;
    for (const FrameSample& f : frames) total += double(f.*field);
    return frames.empty() ? 0 : total / double(frames.size());
}

// Returns the field's own type, so drawCalls comes back as the int that %d in Figures needs.
template <class Field> Field Most(const std::vector<FrameSample>& frames, Field FrameSample::*field) {
    Field most{};
    for (const FrameSample& f : frames) most = std::max(most, f.*field);
    return most;
}

// "frame 16.71 ms mean, 18.02 longest; step ...": what a line and the summary share.
std::string Figures(const std::vector<FrameSample>& frames) {
    char text[256];
    std::snprintf(text, sizeof text, "frame %.2f ms mean, %.2f longest; step %.2f ms, draw %.2f ms; draw calls %.1f mean, %d most",
                  Mean(frames, &FrameSample::frameMs), Most(frames, &FrameSample::frameMs), Mean(frames, &FrameSample::stepMs),
                  Mean(frames, &FrameSample::drawMs), Mean(frames, &FrameSample::drawCalls), Most(frames, &FrameSample::drawCalls));
    return text;
}

}  // namespace

std::optional<std::string> FrameStatsLog::Add(const FrameSample& frame, double atSeconds) {
    all_.push_back(frame);
    second_.push_back(frame);
    // Frames ending at 0.4, 0.9 and 1.02 s give one line at the third, "3 frames in 1.02 s", and
    // the next stretch starts at 1.02.
    if (atSeconds - secondBegan_ < 1) return std::nullopt;
    char head[64];
    std::snprintf(head, sizeof head, "stats: %zu frames in %.2f s: ", second_.size(), atSeconds - secondBegan_);
    std::string line = head + Figures(second_);
    second_.clear();
    secondBegan_ = atSeconds;
    return line;
}

std::string FrameStatsLog::Summary() const {
    if (all_.empty()) return {};
    std::vector<double> times;
    for (const FrameSample& f : all_) times.push_back(f.frameMs);
    // Works on a copy, as nth_element reorders. With an even count this takes the upper middle:
    // 10, 12, 16, 40 gives 16.
    std::nth_element(times.begin(), times.begin() + std::ptrdiff_t(times.size() / 2), times.end());
    char head[96];
    std::snprintf(head, sizeof head, "stats: the run's %zu frames: median frame %.2f ms, ", all_.size(), times[times.size() / 2]);
    return head + Figures(all_);
}

}  // namespace desktop

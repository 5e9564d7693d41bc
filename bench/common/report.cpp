/*
 * Runs a program's benchmarks, keeps their results and prints summary lines after the usual table.
 * Summary objects register their callbacks as they are constructed, which for namespace-scope
 * objects is before main's body runs. main then passes a reporter to Google Benchmark that files
 * each measured run by name, and afterwards calls the callbacks, which read the runs through
 * Results and queue text with Ratio, Figure or Note. The runs, callbacks and lines are kept in
 * three function-local statics shared by these steps, without locking.
 */
#include "common/report.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <stdexcept>
#include <vector>

namespace bench {

namespace {

struct Captured {
    double real_ns_per_iteration = 0;
    std::map<std::string, double> counters;
};

std::map<std::string, Captured>& Runs() {
    static std::map<std::string, Captured> runs;
    return runs;
}

// A static inside a function is built on the first call, so a Summary in another source file can
// register during static initialisation whatever the order of the files. A plain global might not
// exist yet.
std::vector<std::function<void(const Results&)>>& Summaries() {
    static std::vector<std::function<void(const Results&)>> summaries;
    return summaries;
}

std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
}

// Prints the usual table and keeps every run for the summaries.
class CapturingReporter : public benchmark::ConsoleReporter {
public:
    // Without colour: its escape codes would otherwise run into the first summary line.
    CapturingReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Aggregate rows such as a mean are not runs of their own, and zero iterations give no
            // time per iteration. What is left out here counts as absent in Has and Find.
            if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
            Captured c;
            // The adjusted time is per iteration in the run's own display unit, so 2.5 in a
            // millisecond benchmark is stored as 2,500,000 ns.
            c.real_ns_per_iteration =
                run.GetAdjustedRealTime() * Multiplier(run.time_unit);
            for (const auto& [name, counter] : run.counters) c.counters[name] = counter.value;
            // Repetitions share a name, so the last one reported replaces those before it.
            Runs()[run.benchmark_name()] = c;
        }
    }

private:
    static double Multiplier(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kNanosecond: return 1;
            case benchmark::kMicrosecond: return 1e3;
            case benchmark::kMillisecond: return 1e6;
            case benchmark::kSecond: return 1e9;
        }
        return 1;
    }
};

// Throws rather than returning a zero that a summary might divide by. main catches it, so a
// benchmark filtered out costs only the rest of the summaries that need it.
const Captured& Find(const std::string& name) {
    auto it = Runs().find(name);
    if (it == Runs().end()) throw std::runtime_error("no finished run named '" + name + "'");
    return it->second;
}

}  // namespace

double Results::NanosPerIteration(const std::string& benchmark) const {
    return Find(benchmark).real_ns_per_iteration;
}

double Results::Counter(const std::string& benchmark, const std::string& counter) const {
    const Captured& c = Find(benchmark);
    auto it = c.counters.find(counter);
    if (it == c.counters.end())
        throw std::runtime_error("run '" + benchmark + "' has no counter '" + counter + "'");
    return it->second;
}

bool Results::Has(const std::string& benchmark) const { return Runs().count(benchmark) != 0; }

void Ratio(const std::string& name, double value) {
    // snprintf cuts a longer line at 255 characters instead of overrunning the buffer.
    char line[256];
    std::snprintf(line, sizeof line, "ratio %s %.3f", name.c_str(), value);
    Lines().push_back(line);
}

void Figure(const std::string& name, double value, const std::string& unit) {
    char line[256];
    std::snprintf(line, sizeof line, "figure %s %.3f %s", name.c_str(), value, unit.c_str());
    Lines().push_back(line);
}

void Note(const std::string& text) { Lines().push_back("# " + text); }

Summary::Summary(std::function<void(const Results&)> fn) { Summaries().push_back(std::move(fn)); }

}  // namespace bench

int main(int argc, char** argv) {
    // Initialize takes the flags it knows out of argv, so whatever is left is reported as
    // unrecognised and ends the program before any benchmark runs.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::CapturingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    int status = 0;
    bench::Results results;
    for (auto& summary : bench::Summaries()) {
        // Each summary has its own try, so one that throws does not stop the next. Lines it queued
        // before throwing are still printed, and the exit status becomes 1.
        try {
            summary(results);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "summary skipped: %s\n", e.what());
            status = 1;
        }
    }
    std::fflush(stdout);
    for (const std::string& line : bench::Lines()) std::printf("%s\n", line.c_str());
    return status;
}

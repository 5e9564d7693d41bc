#pragma once
// Benchmark programs print Google Benchmark's table, then one line per comparison:
//   ratio <name> <value>          value > 1 means we are faster than the peer measured in the same run
//   figure <name> <value> <unit>  a figure without a peer
// Each program registers summaries that read the finished runs by benchmark name.
#include <functional>
#include <string>

namespace bench {

// Results of the finished runs, by benchmark name (as Google Benchmark prints it).
class Results {
public:
    // Real time per iteration in nanoseconds; aborts the summary with a message when absent.
    double NanosPerIteration(const std::string& benchmark) const;
    // A user counter set through state.counters.
    double Counter(const std::string& benchmark, const std::string& counter) const;
    bool Has(const std::string& benchmark) const;
};

void Ratio(const std::string& name, double value);
void Figure(const std::string& name, double value, const std::string& unit);
// Free text printed among the summary lines (e.g. how durable a write figure is).
void Note(const std::string& text);

// Registers a function run after all benchmarks, e.g.
//   static bench::Summary s([](const bench::Results& r) { bench::Ratio("x", r.NanosPerIteration("BM_Peer") / r.NanosPerIteration("BM_Ours")); });
struct Summary {
    explicit Summary(std::function<void(const Results&)> fn);
};

}  // namespace bench

// The analytics event log once it is full: what one more event costs, the trimming included (it
// rewrites the file once per trim step instead of once per event).
#include <benchmark/benchmark.h>

#include <string>

#include "common/report.h"
#include "common/scratch_dir.h"
#include "platform/services/event_log.h"
#include "platform/services/service_files.h"

namespace {

using engine::EventLog;

nlohmann::ordered_json DesignEvent(size_t i) {
    return {{"client", "GameAnalytics"}, {"kind", "design"}, {"event", "open_rack"}, {"value", static_cast<double>(i)}};
}

// One iteration: one event into a log that already keeps its newest kKeptEvents events.
void BM_EventLogRecordFull(benchmark::State& state) {
    bench::ScratchDir dir;
    engine::ServiceFiles::SetDirectory(dir.path());
    EventLog::Reset();
    size_t i = 0;
    for (; i < EventLog::kKeptEvents + EventLog::kTrimStep; ++i) EventLog::Record(DesignEvent(i));
    for (auto _ : state) EventLog::Record(DesignEvent(i++));
    EventLog::Reset();
    engine::ServiceFiles::SetDirectory({});
}
BENCHMARK(BM_EventLogRecordFull)->Unit(benchmark::kMicrosecond)->Iterations(20000);

const bench::Summary summary([](const bench::Results& results) {
    bench::Figure("event_log_record_full_us", results.NanosPerIteration("BM_EventLogRecordFull/iterations:20000") / 1000, "us");
});

}  // namespace

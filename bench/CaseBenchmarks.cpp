#include "CaseBenchmarks.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchCase.h"
#include "LBFileOutputStream.h"
#include "LBString.h"

namespace bench {

namespace {

void writerBenchmark(benchmark::State& state, Case* c)
{
    ready(*c);
    if (!c->error.empty()) {
        state.SkipWithError(c->error.c_str());
        return;
    }
    for (auto _ : state) {
        if (c->beforeEachRun) {
            state.PauseTiming();
            c->beforeEachRun();
            state.ResumeTiming();
        }
        const std::string error = c->timedRun ? c->timedRun() : c->runWriter();
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(c->bytes));
    state.counters["out_MB"] = static_cast<double>(c->bytes) / 1e6;
    if (c->peakKilobytes && c->peakKilobytes() > 0) {
        state.counters["peak_RSS_MB"] = static_cast<double>(c->peakKilobytes()) / 1024.0;
    }
}

// The floor: the same bytes, each file written with one fopen, one fwrite and one fclose.
void baselineBenchmark(benchmark::State& state, Case* c)
{
    ready(*c);
    if (!c->error.empty()) {
        state.SkipWithError(c->error.c_str());
        return;
    }
    std::size_t largest = 0;
    for (const Write& w : c->writes) {
        largest = std::max(largest, w.bytes);
    }
    std::string text(largest, 'x');
    for (std::size_t i = 79; i < text.size(); i += 80) {
        text[i] = '\n';
    }
    for (auto _ : state) {
        for (const Write& w : c->writes) {
            std::FILE* file = std::fopen(w.path.c_str(), "wb");
            if (file == nullptr || std::fwrite(text.data(), 1, w.bytes, file) != w.bytes || std::fclose(file) != 0) {
                state.SkipWithError(("baseline cannot write " + w.path).c_str());
                return;
            }
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(c->bytes));
    state.counters["out_MB"] = static_cast<double>(c->bytes) / 1e6;
}

// What any part table writer must do for the same file, whatever it generates: the file text in
// fresh memory, a copy of it as the one line the output list keeps, and the text handed to the
// output stream on the writer's own target (temporary file, flush to disk, rename).
void floorBenchmark(benchmark::State& state, Case* c)
{
    ready(*c);
    if (!c->error.empty()) {
        state.SkipWithError(c->error.c_str());
        return;
    }
    if (c->floorRun) {
        for (auto _ : state) {
            const std::string error = c->floorRun();
            if (!error.empty()) {
                state.SkipWithError(error.c_str());
                return;
            }
        }
        state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(c->bytes));
        state.counters["out_MB"] = static_cast<double>(c->bytes) / 1e6;
        return;
    }
    const std::string target = c->floorTarget();
    for (auto _ : state) {
        std::string text(c->bytes, 'x');
        for (std::size_t i = 79; i < text.size(); i += 80) {
            text[i] = '\n';
        }
        const LBString line(text.c_str());
        benchmark::DoNotOptimize(line.getLength());
        LBFileOutputStream stream(target.c_str(), LBFileOutputStream::Replace);
        if (!stream.write(text.c_str(), 1) || !stream.close()) {
            state.SkipWithError(("floor cannot write " + target).c_str());
            return;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(c->bytes));
    state.counters["out_MB"] = static_cast<double>(c->bytes) / 1e6;
}

}  // namespace

void registerCaseBenchmarks()
{
    // Every case reports the best of its repetitions beside their median: the targets of the tool
    // and of the file are checked on the best run.
    const auto timed = [](benchmark::internal::Benchmark* b) {
        b->UseRealTime()->Unit(benchmark::kMillisecond)->ComputeStatistics("min", [](const std::vector<double>& v) {
            return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
        });
    };
    for (const auto& c : allCases()) {
        Case* raw = c.get();
        timed(benchmark::RegisterBenchmark(c->name.c_str(), [raw](benchmark::State& s) { writerBenchmark(s, raw); }));
        timed(benchmark::RegisterBenchmark(("baseline/" + c->name).c_str(),
                                           [raw](benchmark::State& s) { baselineBenchmark(s, raw); }));
        if (c->floorTarget || c->floorRun) {
            timed(benchmark::RegisterBenchmark(("floor/" + c->name).c_str(),
                                               [raw](benchmark::State& s) { floorBenchmark(s, raw); }));
        }
    }
}

}  // namespace bench

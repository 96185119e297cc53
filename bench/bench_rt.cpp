// Runtime layer: the number conversions every text loader goes through.
#include <benchmark/benchmark.h>

#include "platform/rt/binary.h"
#include "platform/rt/numbers.h"

namespace {

void BM_Val(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(rt::Val("  -123.456e1 rest"));
}
BENCHMARK(BM_Val);

void BM_Format(benchmark::State& state) {
    double v = 1234.5678;
    for (auto _ : state)
        benchmark::DoNotOptimize(rt::Format(v, "##0.0000"));
}
BENCHMARK(BM_Format);

// A 10 MB record file parsed field by field.
void BM_ByteReaderRecords(benchmark::State& state) {
    rt::ByteWriter w;
    // Each record is 16 bytes (4 for i32, 4 for f32, 8 for f64), so 10*1024*1024/16 = 655360
    // records fill 10 MiB.
    for (int i = 0; i < 10 * 1024 * 1024 / 16; ++i) {
        w.i32(i);
        w.f32(1.5f);
        w.f64(2.5);
    }
    const std::string& buf = w.buffer();
    for (auto _ : state) {
        rt::ByteReader r(buf);
        double sum = 0;
        // The fields are read back in the writer's order until the buffer ends. The sum is kept
        // alive so the reads are not dropped.
        while (!r.atEnd())
            sum += r.i32() + r.f32() + r.f64();
        benchmark::DoNotOptimize(sum);
    }
    // Bytes processed is iterations times the buffer size, so the report gives a throughput.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(buf.size()));
}
BENCHMARK(BM_ByteReaderRecords)->Unit(benchmark::kMillisecond);

} // namespace

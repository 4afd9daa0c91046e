// Speed of the core operations. Run: build/bench/quenlay_bench
// (add --benchmark_repetitions=10 --benchmark_report_aggregates_only=true for medians).
#include <benchmark/benchmark.h>

#include "idnumber/id_query.h"
#include "region/code_lookup.h"
#include "region/region_table.h"

namespace quenlay {
namespace {

const RegionTables& Tables() {
  static const RegionTables tables = LoadRegionTables();
  return tables;
}

// A window that never warns or asks in these cases.
class SilentWindow : public IdQueryWindow {
 public:
  void Warn(std::string_view) override {}
  bool Ask(std::string_view) override { return true; }
  void FocusIdField() override {}
};

void BM_LoadTables(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(LoadRegionTables());
}
BENCHMARK(BM_LoadTables)->Unit(benchmark::kMicrosecond);

void BM_QueryIdNumber(benchmark::State& state, const char* number) {
  const RegionTables& tables = Tables();
  SilentWindow window;
  for (auto _ : state) benchmark::DoNotOptimize(QueryIdNumber(number, tables, window));
}
BENCHMARK_CAPTURE(BM_QueryIdNumber, eighteen_digits, "53042819800606002X");
BENCHMARK_CAPTURE(BM_QueryIdNumber, fifteen_digits, "530428800606002");
BENCHMARK_CAPTURE(BM_QueryIdNumber, code_in_neither_table, "990101198006060029");

void BM_ResolvePrefixRegion(benchmark::State& state, const char* entry) {
  const RegionTables& tables = Tables();
  for (auto _ : state) benchmark::DoNotOptimize(ResolvePrefixRegion(tables, entry));
}
BENCHMARK_CAPTURE(BM_ResolvePrefixRegion, county, "653131");
BENCHMARK_CAPTURE(BM_ResolvePrefixRegion, province, "65");
BENCHMARK_CAPTURE(BM_ResolvePrefixRegion, unknown, "990101");

}  // namespace
}  // namespace quenlay

BENCHMARK_MAIN();

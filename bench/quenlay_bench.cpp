// Speed of the core operations. Run: build/bench/quenlay_bench
// (add --benchmark_repetitions=10 --benchmark_report_aggregates_only=true for medians).
#include <benchmark/benchmark.h>

#include "idnumber/id_query.h"
#include "region/code_lookup.h"
#include "region/gbk_text.h"
#include "region/name_lookup.h"
#include "region/region_table.h"

namespace quenlay {
namespace {

const RegionTables& Tables() {
  static const RegionTables tables = LoadRegionTables();
  return tables;
}

// The name of a code's row in the 2006 table, as the lists of the reverse
// lookup page show it.
std::string Name2006(std::string_view code) {
  const RegionTable& table = Tables().Table2006;
  return table.Name(table.FindCode(code));
}

// All three sources: the two code lists and the history.
void BM_LoadTables(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(LoadRegionTables());
}
BENCHMARK(BM_LoadTables)->Unit(benchmark::kMicrosecond);

void BM_LoadHistory(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(LoadRegionHistory());
}
BENCHMARK(BM_LoadHistory)->Unit(benchmark::kMicrosecond);

void BM_QueryIdNumber(benchmark::State& state, const char* number) {
  const RegionTables& tables = Tables();
  // The whole query of the ID page: the text read, then the names.
  for (auto _ : state) benchmark::DoNotOptimize(QueryIdNumber(ReadIdNumber(number).Id, tables));
}
BENCHMARK_CAPTURE(BM_QueryIdNumber, eighteen_digits, "53042819800606002X");
BENCHMARK_CAPTURE(BM_QueryIdNumber, fifteen_digits, "530428800606002");
BENCHMARK_CAPTURE(BM_QueryIdNumber, code_only_in_history, "120116201001010011");
BENCHMARK_CAPTURE(BM_QueryIdNumber, code_in_no_source, "990101198006060029");

void BM_ResolveIdRegion(benchmark::State& state, const char* code) {
  const RegionTables& tables = Tables();
  for (auto _ : state) benchmark::DoNotOptimize(ResolveIdRegion(tables, code, 1980));
}
BENCHMARK_CAPTURE(BM_ResolveIdRegion, county, "653131");
BENCHMARK_CAPTURE(BM_ResolveIdRegion, fallback_1999, "110221");
BENCHMARK_CAPTURE(BM_ResolveIdRegion, history, "132201");
BENCHMARK_CAPTURE(BM_ResolveIdRegion, unknown, "990101");

void BM_ResolvePrefixRegion(benchmark::State& state, const char* entry) {
  const RegionTables& tables = Tables();
  for (auto _ : state) benchmark::DoNotOptimize(ResolvePrefixRegion(tables, entry));
}
BENCHMARK_CAPTURE(BM_ResolvePrefixRegion, county, "653131");
BENCHMARK_CAPTURE(BM_ResolvePrefixRegion, province, "65");
BENCHMARK_CAPTURE(BM_ResolvePrefixRegion, history, "132201");
BENCHMARK_CAPTURE(BM_ResolvePrefixRegion, unknown, "990101");

// The name lookups of the reverse lookup page scan the whole 2006 table.

void BM_ProvinceNames(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ProvinceNames(Tables().Table2006));
}
BENCHMARK(BM_ProvinceNames);

void BM_FindProvincePrefix(benchmark::State& state) {
  const std::string hebei = Name2006("130000");  // 河北省
  for (auto _ : state) benchmark::DoNotOptimize(FindProvincePrefix(Tables().Table2006, hebei));
}
BENCHMARK(BM_FindProvincePrefix);

void BM_CityNames(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(CityNames(Tables().Table2006, "13"));
}
BENCHMARK(BM_CityNames);

void BM_FindCityPrefix(benchmark::State& state, const char* cityCode, const char* provincePrefix) {
  const std::string name = Name2006(cityCode);
  for (auto _ : state) benchmark::DoNotOptimize(FindCityPrefix(Tables().Table2006, name, provincePrefix));
}
BENCHMARK_CAPTURE(BM_FindCityPrefix, shi_xia_qu, "130100", "13");  // 市辖区
// 县 stands in about half of all lines: the most hits any list entry gives.
BENCHMARK_CAPTURE(BM_FindCityPrefix, xian_worst_case, "110200", "11");

void BM_CountyNames(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(CountyNames(Tables().Table2006, "1301"));
}
BENCHMARK(BM_CountyNames);

void BM_FindCountyCode(benchmark::State& state) {
  const std::string changAn = Name2006("130102");  // 长安区
  for (auto _ : state) benchmark::DoNotOptimize(FindCountyCode(Tables().Table2006, changAn, "1301"));
}
BENCHMARK(BM_FindCountyCode);

// Hostile text: 1 MiB of one GBK lead byte, searched for that byte. Every
// byte is a hit, none on a character boundary but the first of each pair,
// and a one-byte needle never ends on a boundary there: a search that walked
// the boundaries again from the start for each hit would take minutes.
const std::string& LeadBytes() {
  static const std::string text(std::size_t{1} << 20, static_cast<char>(0xA1));
  return text;
}
const std::string kLeadByte(1, static_cast<char>(0xA1));

void BM_FindText_LeadBytes(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(FindText(LeadBytes(), kLeadByte));
}
BENCHMARK(BM_FindText_LeadBytes)->Unit(benchmark::kMillisecond);

// The same through the whole-table search of the province lookup, on a table
// of that one line.
void BM_FindProvincePrefix_LeadBytes(benchmark::State& state) {
  static const RegionTable table(LeadBytes());
  for (auto _ : state) benchmark::DoNotOptimize(FindProvincePrefix(table, kLeadByte));
}
BENCHMARK(BM_FindProvincePrefix_LeadBytes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quenlay

BENCHMARK_MAIN();

// Reads every row of a sheet of a workbook with quenlay-check's workbook
// reader and counts its cells by kind: for measuring its time and memory on
// big workbooks (bench/make_workbook.py makes them), e.g.
//   /usr/bin/time -v build/bench/quenlay_workbook_read big.xlsx
#include <cstdio>
#include <string>

#include "checker/workbook_reader.h"

int main(int argc, char** argv) {
  using namespace quenlay::checker;
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s WORKBOOK [SHEET-NUMBER]\n", argv[0]);
    return 2;
  }
  WorkbookReader reader;
  if (!reader.Open(argv[1]) || !reader.SelectSheet(std::size_t(argc == 3 ? std::stoul(argv[2]) : 1))) {
    std::fprintf(stderr, "%s\n", reader.Error().c_str());
    return 2;
  }
  unsigned long long rows = 0, bytes = 0, kinds[7] = {};
  SheetRow row;
  while (reader.NextRow(row)) {
    ++rows;
    for (const Cell& cell : row.Cells) {
      ++kinds[static_cast<int>(cell.Kind)];
      bytes += cell.Text.size();
    }
  }
  if (!reader.Error().empty()) {
    std::fprintf(stderr, "%s\n", reader.Error().c_str());
    return 2;
  }
  std::printf(
      "rows %llu, text bytes %llu; empty %llu, text %llu, number %llu, date %llu, formula %llu, "
      "boolean %llu, error %llu\n",
      rows, bytes, kinds[0], kinds[1], kinds[2], kinds[3], kinds[4], kinds[5], kinds[6]);
  return 0;
}

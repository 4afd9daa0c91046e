// Reads every row of a sheet of a workbook with quenlay-check's workbook
// reader and counts its cells by kind: for measuring its time and memory on
// big workbooks (bench/make_workbook.py makes them) and on hostile ones,
// e.g.
//   /usr/bin/time -v build/bench/quenlay_workbook_read big.xlsx
// Exit status 2 with the reader's message when it refuses the workbook.
#include <cstdio>
#include <memory>
#include <string>

#include "checker/platform.h"
#include "checker/workbook/workbook_reader.h"

int main(int argc, char** argv) {
  using namespace quenlay::checker;
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s WORKBOOK [SHEET-NUMBER]\n", argv[0]);
    return 2;
  }
  const OpenedFile opened = OpenForReading(argv[1]);
  if (!opened.File) {
    std::fprintf(stderr, "%s: cannot open\n", argv[1]);
    return 2;
  }
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(opened.File, std::fclose);
  WorkbookReader reader;
  Result<> ready = reader.Open(file.get());
  if (ready) ready = reader.SelectSheet(std::size_t(argc == 3 ? std::stoul(argv[2]) : 1));
  if (!ready) {
    std::fprintf(stderr, "%s\n", ready.Error().c_str());
    return 2;
  }
  unsigned long long rows = 0, bytes = 0, kinds[7] = {};
  SheetRow row;
  Result<bool> next = reader.NextRow(row);
  for (; next && *next; next = reader.NextRow(row)) {
    ++rows;
    for (const Cell& cell : row.Cells) {
      ++kinds[static_cast<int>(cell.Kind)];
      bytes += cell.Text.size();
    }
  }
  if (!next) {
    std::fprintf(stderr, "%s\n", next.Error().c_str());
    return 2;
  }
  std::printf(
      "rows %llu, text bytes %llu; empty %llu, text %llu, number %llu, date %llu, formula %llu, "
      "boolean %llu, error %llu\n",
      rows, bytes, kinds[0], kinds[1], kinds[2], kinds[3], kinds[4], kinds[5], kinds[6]);
  return 0;
}

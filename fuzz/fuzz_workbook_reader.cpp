// fuzz_workbook_reader: quenlay-check's workbook reader on any bytes, opened
// as the program opens a workbook (a FILE*, here over memory), every sheet
// selected and every row read.
//
// Input: a zip file (starting with "PK"), read as it is; or else the parts
// of a workbook, which the target puts into a zip of stored parts with right
// checksums, so that the mutations reach the XML and not only the zip and
// its deflated streams: parts separated by a byte 0, each its name, a byte
// 1, and its content ("_rels/.rels\1<Relationships...\0xl/workbook.xml\1...").
//
// Whatever the input, the reader must end in rows or a message, never a
// crash; and what it hands out must keep its promises: rows numbered upward
// from 1 up to the last row a sheet has, at most as many cells as a sheet
// has columns, each cell's text and formula at most a cell's bytes and
// well-formed UTF-8, a cell's whole length no shorter than its text, a
// row's text within the row budget, messages in well-formed UTF-8, a failure
// repeated by every later call and an end by every later call, and a
// progress that never passes its total.
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "checker/spreadsheet_limits.h"
#include "checker/workbook/limits.h"
#include "checker/workbook/workbook_reader.h"
#include "fuzz_support.h"
#include "text/utf8.h"

namespace {

using namespace quenlay;
using namespace quenlay::fuzz;
namespace spreadsheet = checker::spreadsheet;

void Put16(std::string& out, unsigned value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8 & 0xFF);
}
void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// A zip of the parts, stored without compression.
std::string StoredZip(std::string_view input) {
  struct Entry {
    std::string_view name, content;
    std::uint32_t offset = 0, crc = 0;
  };
  std::vector<Entry> entries;
  while (!input.empty() && entries.size() < 64) {
    const std::size_t end = input.find('\0');
    const std::string_view part = input.substr(0, end);
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    const std::size_t split = part.find('\1');
    if (split == std::string_view::npos || split == 0 || split > 0xFFFF) continue;
    entries.push_back({part.substr(0, split), part.substr(split + 1)});
  }
  std::string zip;
  for (Entry& entry : entries) {
    entry.offset = static_cast<std::uint32_t>(zip.size());
    entry.crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(entry.content.data()), static_cast<uInt>(entry.content.size())));
    Put32(zip, 0x04034b50);
    Put16(zip, 10);  // version needed
    Put16(zip, 0);   // flags
    Put16(zip, 0);   // stored
    Put32(zip, 0);   // time and date
    Put32(zip, entry.crc);
    Put32(zip, static_cast<std::uint32_t>(entry.content.size()));
    Put32(zip, static_cast<std::uint32_t>(entry.content.size()));
    Put16(zip, static_cast<unsigned>(entry.name.size()));
    Put16(zip, 0);  // extra field
    zip += entry.name;
    zip += entry.content;
  }
  const std::size_t directory = zip.size();
  for (const Entry& entry : entries) {
    Put32(zip, 0x02014b50);
    Put16(zip, 20);  // version made by
    Put16(zip, 10);  // version needed
    Put16(zip, 0);
    Put16(zip, 0);
    Put32(zip, 0);
    Put32(zip, entry.crc);
    Put32(zip, static_cast<std::uint32_t>(entry.content.size()));
    Put32(zip, static_cast<std::uint32_t>(entry.content.size()));
    Put16(zip, static_cast<unsigned>(entry.name.size()));
    Put16(zip, 0);  // extra field
    Put16(zip, 0);  // comment
    Put16(zip, 0);  // disk
    Put16(zip, 0);  // internal attributes
    Put32(zip, 0);  // external attributes
    Put32(zip, entry.offset);
    zip += entry.name;
  }
  const std::size_t directorySize = zip.size() - directory;
  Put32(zip, 0x06054b50);
  Put16(zip, 0);
  Put16(zip, 0);
  Put16(zip, static_cast<unsigned>(entries.size()));
  Put16(zip, static_cast<unsigned>(entries.size()));
  Put32(zip, static_cast<std::uint32_t>(directorySize));
  Put32(zip, static_cast<std::uint32_t>(directory));
  Put16(zip, 0);
  return zip;
}

bool WellFormedUtf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const utf8::Step step = utf8::Next(text, pos);
    if (!step.wellFormed) return false;
    pos += step.length;
  }
  return true;
}

void CheckMessage(const std::string& message) {
  FUZZ_CHECK(!message.empty(), "a failure without a message");
  FUZZ_CHECK(WellFormedUtf8(message), "a message that is no UTF-8: " + Hex(message));
}

void CheckRow(const checker::SheetRow& row, std::uint64_t previous) {
  const std::string where = "row " + std::to_string(row.Number);
  FUZZ_CHECK(row.Number > previous && row.Number <= spreadsheet::kMaxRows,
             where + " after row " + std::to_string(previous));
  FUZZ_CHECK(row.Cells.size() <= spreadsheet::kMaxColumns, where + ": " + std::to_string(row.Cells.size()) + " cells");
  std::uint64_t bytes = 0;
  for (const checker::Cell& cell : row.Cells) {
    FUZZ_CHECK(cell.Text.size() <= spreadsheet::kMaxCellBytes && cell.Formula.size() <= spreadsheet::kMaxCellBytes,
               where + ": a cell of " + std::to_string(cell.Text.size()) + " bytes");
    FUZZ_CHECK(WellFormedUtf8(cell.Text) && WellFormedUtf8(cell.Formula), where + ": " + Hex(cell.Text));
    FUZZ_CHECK(cell.Length >= cell.Text.size(), where + ": a whole length shorter than the text " + Hex(cell.Text));
    FUZZ_CHECK(cell.Kind != checker::CellKind::Empty || cell.Text.empty(), where + ": an empty cell with text");
    bytes += cell.Text.size() + cell.Formula.size();
  }
  // The budget is checked after each cell, which may pass it once.
  FUZZ_CHECK(bytes <= checker::workbook_limits::kMaxRowBytes + 2 * spreadsheet::kMaxCellBytes,
             where + ": " + std::to_string(bytes) + " bytes");
}

void ReadSheet(checker::WorkbookReader& reader) {
  checker::SheetRow row;
  std::uint64_t previous = 0;
  for (;;) {
    const checker::Result<bool> next = reader.NextRow(row);
    const checker::WorkbookReader::Progress progress = reader.SheetProgress();
    FUZZ_CHECK(progress.Read <= progress.Total,
               std::to_string(progress.Read) + " of " + std::to_string(progress.Total) + " bytes read");
    if (!next) {
      CheckMessage(next.Error());
      const checker::Result<bool> again = reader.NextRow(row);
      FUZZ_CHECK(!again && again.Error() == next.Error(), "a failure not repeated: " + next.Error());
      return;
    }
    if (!*next) {
      const checker::Result<bool> again = reader.NextRow(row);
      FUZZ_CHECK(again && !*again, "rows after the end");
      return;
    }
    CheckRow(row, previous);
    previous = row.Number;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = AsText(data, size);
  std::string bytes = input.substr(0, 2) == "PK" ? std::string(input) : StoredZip(input);
  if (bytes.empty()) return 0;
  std::FILE* file = fmemopen(bytes.data(), bytes.size(), "rb");
  if (!file) return 0;
  {
    checker::WorkbookReader reader;
    const checker::Result<> opened = reader.Open(file);
    if (!opened) {
      CheckMessage(opened.Error());
    } else {
      const std::vector<std::string>& names = reader.SheetNames();
      FUZZ_CHECK(!names.empty() && names.size() <= checker::workbook_limits::kMaxSheets,
                 std::to_string(names.size()) + " sheets");
      for (std::size_t number = 1; number <= names.size(); ++number) {
        const checker::Result<> selected = reader.SelectSheet(number);
        if (!selected) {
          CheckMessage(selected.Error());
          continue;
        }
        ReadSheet(reader);
      }
      // By name, and past the last.
      if (const checker::Result<> selected = reader.SelectSheet(names.front()); selected) ReadSheet(reader);
      const checker::Result<> beyond = reader.SelectSheet(names.size() + 1);
      FUZZ_CHECK(!beyond, "a sheet past the last");
      CheckMessage(beyond.Error());
    }
  }
  std::fclose(file);
  return 0;
}

// fuzz_input_reader: the checker's LineReader and CsvReader on any bytes, fed
// through a pipe in pieces the input chooses, against a reader of the whole
// text written here.
//
// Input: byte 0 = options: bit 0 CSV (else lines), bit 1 skip a byte-order
// mark, bits 2-4 the CSV column kept (7: none, CsvReader::kEveryField);
// byte 1 = n, the count (mod 8) of piece sizes in bytes 2 to n+1; the rest is
// the text. Piece size byte v is v + 1 bytes below 0xF0, else 1021 + (v -
// 0xF0), around the length a row keeps (kMaxRowBytes + 1); the sizes repeat
// until the text is used up. Without sizes the text goes in one piece.
//
// Every piece is written to the pipe just before the reader's next read (its
// beforeWait), so each read returns exactly one piece and every piece border
// is a block border of the reader. The rows (their numbers, kept bytes and
// lengths), every CSV field with its length, the bytes counted as read and
// where an unfinished quote began must be the reference's, however the text
// is cut into pieces. (Each reader takes a fresh block buffer of 256 KiB, which
// the sanitizers map and fault in anew: most of the time of a run, so the
// text is read once, in the pieces the input chose.)
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "checker/input_reader.h"
#include "fuzz_support.h"

namespace {

using namespace quenlay;
using namespace quenlay::fuzz;
using checker::CsvReader;
using checker::InputRow;
using checker::LineReader;

// What a row keeps of a longer text.
constexpr std::size_t kKept = checker::kMaxRowBytes + 1;

// ------------------------------------------------------------------ reference

std::string_view WithoutMark(std::string_view text, bool skipMark) {
  if (skipMark && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  return text;
}

// Lines: split at LF, one CR before the LF or at the very end dropped, no
// empty row after a final LF.
std::vector<std::string> ReferenceLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    const bool last = end == std::string_view::npos;
    if (last) end = text.size();
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = last ? text.size() : end + 1;
  }
  return lines;
}

struct Record {
  std::vector<std::string> fields;
  std::uint64_t firstLine = 0;  // the physical line the record starts on
};

struct CsvText {
  std::vector<Record> records;
  bool endedInQuotes = false;
  std::uint64_t quotedRecordLine = 0;
};

// CSV read with an index: a field in quotes runs to a quote not doubled;
// whatever follows up to the next comma or line end is added as it stands.
// Records end at LF or CRLF; a lone CR is data, except as the last byte.
CsvText ReferenceCsv(std::string_view text) {
  CsvText csv;
  std::uint64_t line = 1;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    Record record;
    record.firstLine = line;
    for (;;) {
      std::string field;
      if (i < n && text[i] == '"') {
        ++i;
        bool closed = false;
        while (i < n) {
          if (text[i] == '"') {
            if (i + 1 < n && text[i + 1] == '"') {
              field += '"';
              i += 2;
              continue;
            }
            ++i;
            closed = true;
            break;
          }
          if (text[i] == '\n') ++line;
          field += text[i++];
        }
        if (!closed) {
          record.fields.push_back(std::move(field));
          csv.records.push_back(std::move(record));
          csv.endedInQuotes = true;
          csv.quotedRecordLine = csv.records.back().firstLine;
          return csv;
        }
      }
      char ended = 0;  // ',' or '\n', 0 at the end of the text
      while (i < n) {
        const char c = text[i];
        if (c == ',' || c == '\n') {
          ended = c;
          ++i;
          break;
        }
        if (c == '\r' && i + 1 == n) {
          ++i;
          break;
        }
        if (c == '\r' && text[i + 1] == '\n') {
          i += 2;
          ended = '\n';
          break;
        }
        field += c;
        ++i;
      }
      if (ended == '\n') ++line;
      record.fields.push_back(std::move(field));
      if (ended != ',') break;
    }
    csv.records.push_back(std::move(record));
  }
  return csv;
}

// ------------------------------------------------------------------ feeding

// A pipe whose write end gets the next piece each time the reader is about
// to read, and is closed once the text is used up.
class PieceFeeder {
 public:
  PieceFeeder(std::string_view text, std::vector<std::size_t> sizes) : text_(text), sizes_(std::move(sizes)) {
    int fds[2];
    FUZZ_CHECK(pipe(fds) == 0, "no pipe");
    readEnd_ = fdopen(fds[0], "rb");
    writeFd_ = fds[1];
    FUZZ_CHECK(readEnd_ != nullptr, "no FILE for the pipe");
  }
  ~PieceFeeder() {
    if (writeFd_ >= 0) close(writeFd_);
    std::fclose(readEnd_);
  }
  std::FILE* File() { return readEnd_; }

  void Feed() {
    if (writeFd_ < 0) return;
    if (sent_ == text_.size()) {
      close(writeFd_);
      writeFd_ = -1;
      return;
    }
    const std::size_t size = sizes_.empty() ? text_.size() : sizes_[piece_++ % sizes_.size()];
    const std::size_t count = std::min(size, text_.size() - sent_);
    // Every piece fits in the pipe (the text is below its 64 KiB), so the
    // write never waits for the reader.
    FUZZ_CHECK(write(writeFd_, text_.data() + sent_, count) == static_cast<ssize_t>(count), "short write");
    sent_ += count;
  }

 private:
  std::string_view text_;
  std::vector<std::size_t> sizes_;
  std::FILE* readEnd_ = nullptr;
  int writeFd_ = -1;
  std::size_t sent_ = 0;
  std::size_t piece_ = 0;
};

std::string Kept(std::string_view text) { return std::string(text.substr(0, kKept)); }

std::string Where(const std::vector<std::size_t>& sizes, std::size_t row) {
  std::string where = "row " + std::to_string(row + 1) + ", pieces of";
  for (std::size_t size : sizes) where += " " + std::to_string(size);
  if (sizes.empty()) where += " the whole text";
  return where;
}

void CheckLines(std::string_view text, bool skipMark, const std::vector<std::size_t>& sizes) {
  const std::vector<std::string> expected = ReferenceLines(WithoutMark(text, skipMark));
  PieceFeeder feeder(text, sizes);
  LineReader reader(feeder.File(), skipMark, [&] { feeder.Feed(); });
  InputRow row;
  std::size_t count = 0;
  while (reader.Next(row)) {
    const std::string where = Where(sizes, count);
    FUZZ_CHECK(count < expected.size(),
               where + ": a row more than the " + std::to_string(expected.size()) + " expected");
    const std::string& line = expected[count];
    FUZZ_CHECK(row.Line == count + 1, where + ": numbered " + std::to_string(row.Line));
    FUZZ_CHECK(row.Length == line.size(),
               where + ": length " + std::to_string(row.Length) + ", expected " + std::to_string(line.size()));
    FUZZ_CHECK(row.Text == Kept(line), where + ": kept\n  " + Hex(row.Text) + "\nexpected\n  " + Hex(Kept(line)));
    ++count;
  }
  FUZZ_CHECK(count == expected.size(),
             Where(sizes, count) + ": " + std::to_string(count) + " rows, expected " + std::to_string(expected.size()));
  FUZZ_CHECK(!reader.Input().Failed(), "read error " + reader.Input().Error());
  FUZZ_CHECK(reader.Input().BytesRead() == text.size(),
             "counted " + std::to_string(reader.Input().BytesRead()) + " bytes read of " + std::to_string(text.size()));
}

void CheckCsv(std::string_view text, bool skipMark, std::size_t column, const std::vector<std::size_t>& sizes) {
  const CsvText expected = ReferenceCsv(WithoutMark(text, skipMark));
  PieceFeeder feeder(text, sizes);
  CsvReader reader(feeder.File(), skipMark, [&] { feeder.Feed(); });
  InputRow row;
  std::size_t count = 0;
  std::size_t fields = 0;
  const Record* record = nullptr;
  const auto onField = [&](std::size_t index, std::string_view kept, std::uint64_t length) {
    const std::string where = Where(sizes, count) + ", field " + std::to_string(index + 1);
    FUZZ_CHECK(index == fields, where + ": handed over as field " + std::to_string(fields + 1));
    FUZZ_CHECK(index < record->fields.size(),
               where + ": more than the " + std::to_string(record->fields.size()) + " fields expected");
    const std::string& field = record->fields[index];
    FUZZ_CHECK(length == field.size(),
               where + ": length " + std::to_string(length) + ", expected " + std::to_string(field.size()));
    FUZZ_CHECK(kept == Kept(field), where + ": kept\n  " + Hex(kept) + "\nexpected\n  " + Hex(Kept(field)));
    ++fields;
  };
  for (;;) {
    record = count < expected.records.size() ? &expected.records[count] : nullptr;
    static const Record kNone;
    if (!record) record = &kNone;
    fields = 0;
    if (!reader.Next(column, row, onField)) break;
    const std::string where = Where(sizes, count);
    FUZZ_CHECK(count < expected.records.size(),
               where + ": a record more than the " + std::to_string(expected.records.size()) + " expected");
    FUZZ_CHECK(fields == record->fields.size(),
               where + ": " + std::to_string(fields) + " fields, expected " + std::to_string(record->fields.size()));
    FUZZ_CHECK(row.Line == count + 1, where + ": numbered " + std::to_string(row.Line));
    const std::string wanted = column < record->fields.size() ? record->fields[column] : std::string();
    FUZZ_CHECK(row.Length == wanted.size(),
               where + ": column length " + std::to_string(row.Length) + ", expected " + std::to_string(wanted.size()));
    FUZZ_CHECK(row.Text == Kept(wanted), where + ": column\n  " + Hex(row.Text) + "\nexpected\n  " + Hex(Kept(wanted)));
    ++count;
  }
  FUZZ_CHECK(count == expected.records.size(), Where(sizes, count) + ": " + std::to_string(count) +
                                                   " records, expected " + std::to_string(expected.records.size()));
  FUZZ_CHECK(reader.EndedInQuotes() == expected.endedInQuotes,
             Where(sizes, count) + ": ended in quotes " + std::to_string(reader.EndedInQuotes()));
  if (expected.endedInQuotes) {
    FUZZ_CHECK(reader.QuotedRecordLine() == expected.quotedRecordLine,
               Where(sizes, count) + ": the open quote's record began on line " +
                   std::to_string(reader.QuotedRecordLine()) + ", expected " +
                   std::to_string(expected.quotedRecordLine));
  }
  FUZZ_CHECK(!reader.Input().Failed(), "read error " + reader.Input().Error());
  FUZZ_CHECK(reader.Input().BytesRead() == text.size(),
             "counted " + std::to_string(reader.Input().BytesRead()) + " bytes read of " + std::to_string(text.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2 || size > 60000) return 0;
  const bool csv = data[0] & 1;
  const bool skipMark = data[0] & 2;
  const unsigned columnBits = data[0] >> 2 & 7;
  const std::size_t column = columnBits == 7 ? CsvReader::kEveryField : columnBits;
  const std::size_t sizeCount = std::min<std::size_t>(data[1] % 8, size - 2);
  std::vector<std::size_t> sizes;
  for (std::size_t i = 0; i < sizeCount; ++i) {
    const std::uint8_t v = data[2 + i];
    sizes.push_back(v < 0xF0 ? v + 1u : 1021u + (v - 0xF0u));
  }
  const std::string_view text = AsText(data + 2 + sizeCount, size - 2 - sizeCount);
  if (csv) {
    CheckCsv(text, skipMark, column, sizes);
  } else {
    CheckLines(text, skipMark, sizes);
  }
  return 0;
}

// fuzz_input_reader: the checker's LineReader and CsvReader on any bytes, fed
// through a pipe in pieces the input chooses, against a reader of the whole
// text written here.
//
// Input: byte 0 = options: bit 0 CSV (else lines), bit 1 skip byte-order
// marks, bits 2-4 the CSV column kept (7: none, CsvReader::kEveryField), bit
// 5 a tab as the CSV delimiter (else the reader's own choice: a comma, a tab
// for UTF-16); byte 1 = n, the count (mod 8) of piece sizes in bytes 2 to
// n+1; the rest is the text. Piece size byte v is v + 1 bytes below 0xF0,
// else 1021 + (v - 0xF0), around the length a row keeps (kMaxRowBytes + 1);
// the sizes repeat until the text is used up. Without sizes the text goes
// in one piece.
//
// The reference: a text that begins with a UTF-16 byte-order mark is made
// UTF-8 first (a lone surrogate, or an odd byte at the end, as the byte
// 0xFF); else a UTF-8 mark at its start is dropped when marks are skipped.
// Lines end at LF, CRLF or a lone CR; records end there too outside quotes;
// a UTF-8 mark at the start of a line, or any number of them at the start
// of a record, are skipped; a record keeps at most CsvReader::kMaxFields
// fields and says when it had more.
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
#include <optional>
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

constexpr std::string_view kMark = "\xEF\xBB\xBF";

// The text as the readers see it.
struct Decoded {
  std::string text;
  bool utf16 = false;
};

Decoded Decode(std::string_view raw, bool skipMark) {
  const bool little = raw.substr(0, 2) == "\xFF\xFE";
  if (!little && raw.substr(0, 2) != "\xFE\xFF") {
    if (skipMark && raw.substr(0, 3) == kMark) raw.remove_prefix(3);
    return {std::string(raw), false};
  }
  // Unit by unit: a high surrogate waits for a low one.
  Decoded decoded{{}, true};
  char32_t high = 0;
  for (std::size_t i = 2; i + 1 < raw.size(); i += 2) {
    const auto a = static_cast<unsigned char>(raw[i]);
    const auto b = static_cast<unsigned char>(raw[i + 1]);
    const char32_t unit = little ? a | b << 8 : a << 8 | b;
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
      if (high) {
        decoded.text += EncodeUtf8(0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00));
      } else {
        decoded.text += '\xFF';
      }
      high = 0;
      continue;
    }
    if (high) decoded.text += '\xFF';
    high = unit >= 0xD800 && unit <= 0xDBFF ? unit : 0;
    if (!high) decoded.text += EncodeUtf8(unit);
  }
  if (high || raw.size() % 2 == 1) decoded.text += '\xFF';  // the text ended on half a character
  return decoded;
}

struct Line {
  std::string kept;
  std::uint64_t length = 0;
};

std::string Kept(std::string_view text) { return std::string(text.substr(0, kKept)); }

// Lines: ended by LF, CRLF or a lone CR, no empty row after a final line end;
// a mark at the start of each is skipped, the reader having kept a row's
// first bytes before it does so.
std::vector<Line> ReferenceLines(std::string_view text, bool skipMarks) {
  std::vector<Line> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = start;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (end < text.size() && text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    if (skipMarks && line.substr(0, 3) == kMark) {
      lines.push_back({std::string(line.substr(3, kKept - 3)), line.size() - 3});
    } else {
      lines.push_back({Kept(line), line.size()});
    }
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
// whatever follows up to the next delimiter or record end is added as it
// stands. Records end at LF, CRLF or a lone CR outside quotes; physical
// lines are counted at each LF and at each record end by a lone CR.
CsvText ReferenceCsv(std::string_view text, char delimiter, bool skipMarks) {
  enum class State { FieldStart, Unquoted, Quoted, QuoteInQuoted };
  CsvText csv;
  std::uint64_t line = 1;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    Record record;
    record.firstLine = line;
    std::string field;
    State state = State::FieldStart;
    if (skipMarks) {
      while (text.substr(i, 3) == kMark) i += 3;
      if (i == n) break;     // marks and nothing after them: no record
      std::size_t half = 0;  // the start of a mark, then something else: text
      while (half < 2 && i + half < n && text[i + half] == kMark[half]) ++half;
      if (half > 0) {
        field = std::string(text.substr(i, half));
        state = State::Unquoted;
        i += half;
      }
    }
    for (;;) {
      if (i == n) {
        if (state == State::Quoted) {
          csv.endedInQuotes = true;
          csv.quotedRecordLine = record.firstLine;
        }
        record.fields.push_back(std::move(field));
        break;
      }
      const char c = text[i++];
      if (state == State::FieldStart && c == '"') {
        state = State::Quoted;
        continue;
      }
      if (state == State::Quoted) {
        if (c == '"') {
          state = State::QuoteInQuoted;
        } else {
          if (c == '\n') ++line;
          field += c;
        }
        continue;
      }
      if (state == State::QuoteInQuoted && c == '"') {
        field += '"';
        state = State::Quoted;
        continue;
      }
      if (c == delimiter) {
        record.fields.push_back(std::move(field));
        field.clear();
        state = State::FieldStart;
      } else if (c == '\n' || c == '\r') {
        if (c == '\r' && i < n && text[i] == '\n') ++i;
        ++line;
        record.fields.push_back(std::move(field));
        break;
      } else {
        field += c;
        state = State::Unquoted;
      }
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

std::string Where(const std::vector<std::size_t>& sizes, std::size_t row) {
  std::string where = "row " + std::to_string(row + 1) + ", pieces of";
  for (std::size_t size : sizes) where += " " + std::to_string(size);
  if (sizes.empty()) where += " the whole text";
  return where;
}

void CheckLines(std::string_view text, bool skipMarks, const std::vector<std::size_t>& sizes) {
  const std::vector<Line> expected = ReferenceLines(Decode(text, skipMarks).text, skipMarks);
  PieceFeeder feeder(text, sizes);
  LineReader reader(feeder.File(), skipMarks, [&] { feeder.Feed(); });
  InputRow row;
  std::size_t count = 0;
  while (reader.Next(row)) {
    const std::string where = Where(sizes, count);
    FUZZ_CHECK(count < expected.size(),
               where + ": a row more than the " + std::to_string(expected.size()) + " expected");
    const Line& line = expected[count];
    FUZZ_CHECK(row.Line == count + 1, where + ": numbered " + std::to_string(row.Line));
    FUZZ_CHECK(row.Length == line.length,
               where + ": length " + std::to_string(row.Length) + ", expected " + std::to_string(line.length));
    FUZZ_CHECK(row.Text == line.kept, where + ": kept\n  " + Hex(row.Text) + "\nexpected\n  " + Hex(line.kept));
    ++count;
  }
  FUZZ_CHECK(count == expected.size(),
             Where(sizes, count) + ": " + std::to_string(count) + " rows, expected " + std::to_string(expected.size()));
  FUZZ_CHECK(!reader.Input().Failed(), "read error " + reader.Input().Error());
  FUZZ_CHECK(reader.Input().BytesRead() == text.size(),
             "counted " + std::to_string(reader.Input().BytesRead()) + " bytes read of " + std::to_string(text.size()));
}

void CheckCsv(std::string_view text, bool skipMarks, std::size_t column, std::optional<char> delimiter,
              const std::vector<std::size_t>& sizes) {
  const Decoded decoded = Decode(text, skipMarks);
  const CsvText expected = ReferenceCsv(decoded.text, delimiter.value_or(decoded.utf16 ? '\t' : ','), skipMarks);
  PieceFeeder feeder(text, sizes);
  CsvReader reader(
      feeder.File(), skipMarks, [&] { feeder.Feed(); }, delimiter);
  InputRow row;
  std::size_t count = 0;
  std::size_t fields = 0;
  const Record* record = nullptr;
  const auto onField = [&](std::size_t index, std::string_view kept, std::uint64_t length) {
    const std::string where = Where(sizes, count) + ", field " + std::to_string(index + 1);
    FUZZ_CHECK(index == fields, where + ": handed over as field " + std::to_string(fields + 1));
    FUZZ_CHECK(index < std::min(record->fields.size(), CsvReader::kMaxFields),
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
    FUZZ_CHECK(fields == std::min(record->fields.size(), CsvReader::kMaxFields),
               where + ": " + std::to_string(fields) + " fields, expected " + std::to_string(record->fields.size()));
    FUZZ_CHECK(reader.TooManyFields() == (record->fields.size() > CsvReader::kMaxFields),
               where + ": too many fields " + std::to_string(reader.TooManyFields()));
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
  const bool skipMarks = data[0] & 2;
  const unsigned columnBits = data[0] >> 2 & 7;
  const std::size_t column = columnBits == 7 ? CsvReader::kEveryField : columnBits;
  const std::optional<char> delimiter = data[0] & 32 ? std::optional<char>('\t') : std::nullopt;
  const std::size_t sizeCount = std::min<std::size_t>(data[1] % 8, size - 2);
  std::vector<std::size_t> sizes;
  for (std::size_t i = 0; i < sizeCount; ++i) {
    const std::uint8_t v = data[2 + i];
    sizes.push_back(v < 0xF0 ? v + 1u : 1021u + (v - 0xF0u));
  }
  const std::string_view text = AsText(data + 2 + sizeCount, size - 2 - sizeCount);
  if (csv) {
    CheckCsv(text, skipMarks, column, delimiter, sizes);
  } else {
    CheckLines(text, skipMarks, sizes);
  }
  return 0;
}

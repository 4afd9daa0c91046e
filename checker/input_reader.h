// Rows read from one input, in order, in memory that does not grow with the
// input: each row keeps at most kMaxRowBytes + 1 bytes and counts the rest.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "checker/spreadsheet_limits.h"

namespace quenlay::checker {

// A row longer than this many bytes is wrong_length without being read any
// further; its input field shows this much of it.
inline constexpr std::size_t kMaxRowBytes = 1024;

// One row: its number and text (without its line end).
struct InputRow {
  std::uint64_t Line = 0;    // lines: the line number; CSV: the record number, the header being 1
  std::string_view Text;     // the first bytes of the row, at most kMaxRowBytes + 1 of them
  std::uint64_t Length = 0;  // the row's whole length in bytes
};

// The bytes of an input, read in large blocks. A file that starts with a
// UTF-16 byte-order mark (a spreadsheet program's "Unicode text") is read as
// UTF-16, little- or big-endian as the mark says, and handed on as UTF-8: a
// lone surrogate becomes the byte 0xFF, which no UTF-8 text holds, so that
// its row is told apart as ill-formed.
class BlockInput {
 public:
  // `beforeWait` runs before each read, which may wait for more input (the
  // place to write out what is ready). A leading UTF-8 byte-order mark is
  // skipped when `skipByteOrderMark`.
  BlockInput(std::FILE* file, bool skipByteOrderMark, std::function<void()> beforeWait);

  // Reads the first block, if it is not read yet, so that its first bytes
  // can be looked at (Data() to Data() + end): a workbook, a UTF-16 text.
  void Start();
  // Reads the next block; false at the end of the input or on an error.
  bool Refill();
  const char* Data() const { return buffer_.data(); }

  std::size_t pos = 0;  // the first byte not yet taken
  std::size_t end = 0;  // the end of the bytes in the buffer

  // Whether a UTF-8 byte-order mark is skipped.
  bool SkipsByteOrderMarks() const { return skipByteOrderMark_; }

  // The bytes read from the file (before any UTF-16 was made UTF-8).
  std::uint64_t BytesRead() const { return bytesRead_; }
  bool Utf16() const { return utf16_ != Utf16Order::None; }
  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }

 private:
  enum class Utf16Order { None, LittleEndian, BigEndian };
  long long Read(char* buffer, std::size_t size);
  bool RefillUtf16();

  std::FILE* file_;
  bool skipByteOrderMark_;
  bool started_ = false;
  bool ended_ = false;
  bool firstBlockWaiting_ = false;  // Start read a block that Refill has not handed out
  Utf16Order utf16_ = Utf16Order::None;
  std::function<void()> beforeWait_;
  std::vector<char> buffer_;
  std::vector<char> raw_;       // UTF-16 bytes read and not yet made UTF-8
  std::size_t rawBytes_ = 0;    // how many of raw_ are waiting
  char32_t highSurrogate_ = 0;  // a high surrogate waiting for its low half
  std::uint64_t bytesRead_ = 0;
  std::string error_;
};

// One row a line. Lines end at LF, CRLF or a lone CR (old spreadsheet
// programs on the Mac end lines with CR alone). A last line without a line
// end is a row; an input that ends with a line end has no empty row after it.
// With `skipByteOrderMark`, a UTF-8 byte-order mark at the start of any line
// is skipped: files joined one after another each bring their own.
class LineReader {
 public:
  LineReader(std::FILE* file, bool skipByteOrderMark, std::function<void()> beforeWait = {});
  // Reads on from an input whose first block may have been looked at.
  explicit LineReader(BlockInput input);
  // The next row; false at the end of the input or on a read error.
  bool Next(InputRow& row);
  const BlockInput& Input() const { return input_; }
  BlockInput& Input() { return input_; }

 private:
  BlockInput input_;
  std::uint64_t line_ = 0;
  bool skipMarks_;
  bool afterLoneCr_ = false;  // the last line ended with a CR: an LF next belongs to it
  bool crFound_ = false;      // crAt_ holds the block's first CR at or after where it was looked for
  std::size_t crAt_ = 0;      // or the block's end when there is none
  std::string kept_;          // a row that spans two blocks
};

// CSV records (RFC 4180): fields separated by commas (or another
// delimiter, such as the tab of tab-separated text); a field in double
// quotes may hold delimiters, line ends and doubled double quotes. Records
// end at LF, CRLF or a lone CR outside quotes. Beyond the RFC, as spreadsheet
// programs read it: a double quote inside an unquoted field, or text after a
// closing quote, is taken as it stands. An empty line is a record of one
// empty field. With `skipByteOrderMark`, a UTF-8 byte-order mark at the start
// of any record is skipped, as for lines.
class CsvReader {
 public:
  static constexpr std::size_t kEveryField = static_cast<std::size_t>(-1);
  // A record keeps at most this many fields (as many as a spreadsheet has
  // columns); it tells when it had more.
  static constexpr std::size_t kMaxFields = spreadsheet::kMaxColumns;

  // Without a delimiter: a tab for UTF-16 text, else a comma.
  CsvReader(std::FILE* file, bool skipByteOrderMark, std::function<void()> beforeWait = {},
            std::optional<char> delimiter = std::nullopt);
  // Reads on from an input whose first block may have been looked at.
  CsvReader(BlockInput input, std::optional<char> delimiter);

  // How many bytes of each field to keep (at least kMaxRowBytes + 1, the
  // default): more for fields that are written out again as they stand.
  void KeepFieldBytes(std::size_t bytes) { keep_ = std::max(bytes, keep_); }

  // Reads the next record, keeping field `column` (0-based) as the row's
  // text, an empty text when the record has no such field. With
  // `onField`, each field is handed to it as it ends: its index, its first
  // bytes and its length. False at the end of the input or on a read error.
  bool Next(std::size_t column, InputRow& row,
            const std::function<void(std::size_t, std::string_view, std::uint64_t)>& onField = {});

  // The input ended inside double quotes; the physical line where that
  // record began.
  bool EndedInQuotes() const { return endedInQuotes_; }
  std::uint64_t QuotedRecordLine() const { return quotedRecordLine_; }
  // The last record had more than kMaxFields fields; those past it were
  // counted, not handed on.
  bool TooManyFields() const { return tooManyFields_; }
  const BlockInput& Input() const { return input_; }
  BlockInput& Input() { return input_; }

 private:
  BlockInput input_;
  bool skipMarks_;
  std::optional<char> delimiter_;
  std::size_t keep_;
  bool tooManyFields_ = false;
  std::uint64_t record_ = 0;
  std::uint64_t physicalLine_ = 1;
  std::uint64_t quotedRecordLine_ = 0;
  bool endedInQuotes_ = false;
  std::string field_;  // the current field's first bytes
  std::string kept_;   // the wanted field's first bytes
};

}  // namespace quenlay::checker

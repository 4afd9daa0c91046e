// Rows read from one input, in order, in memory that does not grow with the
// input: each row keeps at most kMaxRowBytes + 1 bytes and counts the rest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

// The bytes of an input, read in large blocks.
class BlockInput {
 public:
  // `beforeWait` runs before each read, which may wait for more input (the
  // place to write out what is ready). A leading UTF-8 byte-order mark is
  // skipped when `skipByteOrderMark`.
  BlockInput(std::FILE* file, bool skipByteOrderMark, std::function<void()> beforeWait);

  // Reads the next block; false at the end of the input or on an error.
  bool Refill();
  const char* Data() const { return buffer_.data(); }

  std::size_t pos = 0;  // the first byte not yet taken
  std::size_t end = 0;  // the end of the bytes in the buffer

  std::uint64_t BytesRead() const { return bytesRead_; }
  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }

 private:
  std::FILE* file_;
  bool skipByteOrderMark_;
  bool started_ = false;
  bool ended_ = false;
  std::function<void()> beforeWait_;
  std::vector<char> buffer_;
  std::uint64_t bytesRead_ = 0;
  std::string error_;
};

// One row a line. Lines end at LF; a CR before it, or ending the input, is
// part of the line end. A last line without a line end is a row; an input
// that ends with a line end has no empty row after it.
class LineReader {
 public:
  LineReader(std::FILE* file, bool skipByteOrderMark, std::function<void()> beforeWait = {});
  // The next row; false at the end of the input or on a read error.
  bool Next(InputRow& row);
  const BlockInput& Input() const { return input_; }

 private:
  BlockInput input_;
  std::uint64_t line_ = 0;
  std::string kept_;  // a row that spans two blocks
};

// CSV records (RFC 4180): fields separated by commas; a field in double
// quotes may hold commas, line ends and doubled double quotes. Records end
// at LF or CRLF outside quotes. Beyond the RFC, as spreadsheet programs
// read it: a double quote inside an unquoted field, or text after a closing
// quote, is taken as it stands. An empty line is a record of one empty field.
class CsvReader {
 public:
  static constexpr std::size_t kEveryField = static_cast<std::size_t>(-1);

  CsvReader(std::FILE* file, bool skipByteOrderMark, std::function<void()> beforeWait = {});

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
  const BlockInput& Input() const { return input_; }

 private:
  BlockInput input_;
  std::uint64_t record_ = 0;
  std::uint64_t physicalLine_ = 1;
  std::uint64_t quotedRecordLine_ = 0;
  bool endedInQuotes_ = false;
  std::string field_;  // the current field's first bytes
  std::string kept_;   // the wanted field's first bytes
};

}  // namespace quenlay::checker

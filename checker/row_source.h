// Where quenlay-check's rows come from: one source an input, as its first
// bytes say it is (a list of one number a line, CSV or TSV text, a
// workbook), each handing out the entry to check and the row's own fields.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "checker/result.h"
#include "checker/row_check.h"

namespace quenlay::checker {

class Tally;

// One row of an input.
struct SourceRow {
  std::uint64_t Line = 0;    // the line number, the CSV record number (the header 1) or the sheet's row number
  std::string_view Text;     // the entry to check, in the source's encoding: at most kMaxRowBytes + 1 bytes of it
  std::uint64_t Length = 0;  // the entry's whole length in bytes
  StoredAs Stored = StoredAs::Text;  // how a workbook stores it
  // The row's own fields in UTF-8, one for each column of the header; nullptr
  // when they are not kept.
  const std::vector<std::string>* Columns = nullptr;
};

class RowSource {
 public:
  virtual ~RowSource() = default;

  // The names of the input's columns in UTF-8, from its header; nullptr for
  // a list without one.
  virtual const std::vector<std::string>* Header() const { return nullptr; }
  // The encoding of the rows' Text.
  virtual InputEncoding Encoding() const = 0;
  // Whether the file is UTF-16 text (its rows handed out as UTF-8): bytes
  // that are no text are then UTF-16's, whatever --encoding says.
  virtual bool FromUtf16() const { return false; }
  // The next row (true), or the input's end (false). A failure ends the
  // input: the rows before it stay checked, and the run fails.
  virtual Result<bool> Next(SourceRow& row) = 0;
  // Where in the input the rows come from, for a message: for a workbook,
  // its sheet ("工作表“名单”"); empty for text.
  virtual std::string Where() const { return {}; }
  // The bytes read so far, of Size(), for the progress line.
  virtual std::uint64_t BytesRead() const = 0;
  virtual std::optional<std::uint64_t> Size() const = 0;
};

// What a source is to read, from the command line.
struct SourceChoice {
  std::optional<std::variant<std::size_t, std::string>> Column;  // CSV and workbooks: the entry's column
  std::optional<std::variant<std::size_t, std::string>> Sheet;   // workbooks
  std::optional<std::uint64_t> HeaderRow;                        // CSV and workbooks: the header's row number
  InputEncoding Encoding = InputEncoding::Utf8;
  std::optional<char> Delimiter;
  bool KeepColumns = false;  // hand out the row's own fields
};

// An input's open file and the name it is shown by, closed with it unless
// it is standard input.
class InputFile {
 public:
  InputFile(std::FILE* file, std::string name, bool standardInput)
      : file_(file), name_(std::move(name)), standardInput_(standardInput) {}
  ~InputFile() {
    if (file_ && !standardInput_) std::fclose(file_);
  }
  InputFile(InputFile&& other) noexcept
      : file_(std::exchange(other.file_, nullptr)),
        name_(std::move(other.name_)),
        standardInput_(other.standardInput_) {}
  InputFile& operator=(InputFile&&) = delete;

  std::FILE* File() const { return file_; }
  const std::string& Name() const { return name_; }
  bool StandardInput() const { return standardInput_; }

 private:
  std::FILE* file_;
  std::string name_;
  bool standardInput_;
};

// Opens the source an input's first bytes call for. Messages about rows
// that go on (a field more than the header has, bytes that are no text in
// the header) go to `tally`; `beforeWait` runs before each read that may
// wait for more input.
Result<std::unique_ptr<RowSource>> OpenSource(InputFile input, const SourceChoice& choice, Tally& tally,
                                              std::function<void()> beforeWait);

}  // namespace quenlay::checker

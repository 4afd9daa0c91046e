// What a run of quenlay-check came to: the count of each status, the exit
// status, and what it says on standard error as it goes (its messages, and
// the progress line while a file is read on a terminal).
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "checker/row_check.h"

namespace quenlay::checker {

class Tally {
 public:
  // `encoding` is the one the user gave for text inputs, `encodingName` its
  // name as typed (empty when not given): the hint at the end about a row
  // whose bytes are no text names it and suggests another.
  Tally(std::FILE* err, InputEncoding encoding, std::string_view encodingName = {});
  ~Tally();
  Tally(const Tally&) = delete;
  Tally& operator=(const Tally&) = delete;

  // A row checked; its status counted.
  void Count(const CheckedRow& row) {
    ++rows_;
    ++counts_[static_cast<std::size_t>(row.Status)];
    if (row.Status == RowStatus::Ok && row.DateValid == false) ++okBadDate_;
    if (!row.Good()) allGood_ = false;
  }
  // The first row whose bytes are no text in the input's encoding, whether
  // they hold a GB18030 character of four bytes, and whether the file is
  // UTF-16 text: the hint at the end names it.
  void BadEncodingAt(std::string_view file, std::uint64_t row, bool gb18030FourBytes, bool utf16);

  // A message on standard error, the program's name before it.
  void Say(std::string_view message);
  // A message of something that went wrong: the run ends with exit status 2.
  void Fail(std::string_view message);
  // A message of what the run found by itself (the header row taken, the
  // column of numbers), kept for a summary of the results too.
  void Note(std::string_view message);
  const std::vector<std::string>& Notes() const { return notes_; }
  bool Failed() const { return failed_; }

  // The progress line of one input on a terminal: started with its name and
  // size (nothing when it has none to tell against), moved on with the bytes
  // read (asked of `bytesRead` only when the line is drawn), cleared at its end.
  void StartProgress(std::string_view file, std::optional<std::uint64_t> size);
  template <typename BytesRead>
  void Progress(BytesRead bytesRead) {
    if (progressSize_ && ++progressRows_ % 1024 == 0) DrawProgress(bytesRead());
  }
  void EndProgress();

  std::uint64_t Rows() const { return rows_; }
  std::uint64_t CountOf(RowStatus status) const { return counts_[static_cast<std::size_t>(status)]; }
  std::uint64_t OkWithBadDate() const { return okBadDate_; }

  // Says the hint about the encoding, if there is one, and the summary;
  // returns the exit status: 0 when every row is ok with a valid date, 1 when
  // some row is not, 2 when something went wrong.
  int Finish();

 private:
  void DrawProgress(std::uint64_t bytesRead);
  void ClearProgress();
  void Write(const std::string& text);

  std::FILE* err_;
  InputEncoding encoding_;
  std::string encodingName_;
  std::uint64_t rows_ = 0;
  std::uint64_t counts_[kStatusCount] = {};
  std::uint64_t okBadDate_ = 0;
  bool allGood_ = true;
  bool failed_ = false;
  std::vector<std::string> notes_;
  std::optional<std::string> firstBadFile_;
  std::uint64_t firstBadRow_ = 0;
  bool firstBadFourBytes_ = false;
  bool firstBadUtf16_ = false;  // in a file read as UTF-16, whatever --encoding says

  std::string progressFile_;
  std::uint64_t progressSize_ = 0;  // 0: no progress line
  std::uint64_t progressRows_ = 0;
  std::size_t progressWidth_ = 0;  // bytes of the longest line drawn, at least its width on screen
  std::chrono::steady_clock::time_point progressStart_;
  std::chrono::steady_clock::time_point progressShown_;
};

}  // namespace quenlay::checker

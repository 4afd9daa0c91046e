#include "checker/tally.h"

#include <algorithm>

#include "checker/checker_texts.h"
#include "checker/platform.h"

namespace quenlay::checker {

Tally::Tally(std::FILE* err, InputEncoding encoding, std::string_view encodingName)
    : err_(err), encoding_(encoding), encodingName_(encodingName) {}

Tally::~Tally() { ClearProgress(); }

void Tally::BadEncodingAt(std::string_view file, std::uint64_t row, bool gb18030FourBytes, bool utf16) {
  if (firstBadFile_) return;
  firstBadFile_ = std::string(file);
  firstBadRow_ = row;
  firstBadFourBytes_ = gb18030FourBytes;
  firstBadUtf16_ = utf16;
}

void Tally::Say(std::string_view message) {
  ClearProgress();
  std::string line(checker_texts::kProgram);
  line.append(": ").append(message).append("\n");
  Write(line);
}

void Tally::Fail(std::string_view message) {
  Say(message);
  failed_ = true;
}

void Tally::Note(std::string_view message) {
  Say(message);
  // As many as a summary has room for; more are said, not kept.
  constexpr std::size_t kKeptNotes = 100;
  if (notes_.size() < kKeptNotes) notes_.emplace_back(message);
}

void Tally::StartProgress(std::string_view file, std::optional<std::uint64_t> size) {
  ClearProgress();
  progressFile_ = std::string(file);
  progressSize_ = size && *size > 0 && StandardErrorIsTerminal() ? *size : 0;
  progressRows_ = 0;
  progressStart_ = progressShown_ = std::chrono::steady_clock::now();
}

void Tally::EndProgress() {
  ClearProgress();
  progressSize_ = 0;
}

// Redrawn at most ten times a second.
void Tally::DrawProgress(std::uint64_t bytesRead) {
  const auto now = std::chrono::steady_clock::now();
  if (now - progressShown_ < std::chrono::milliseconds(100)) return;
  progressShown_ = now;
  const double seconds = std::chrono::duration<double>(now - progressStart_).count();
  const int percent = static_cast<int>(std::min(bytesRead, progressSize_) * 100 / progressSize_);
  const std::string line = checker_texts::Progress(
      progressFile_, percent,
      static_cast<std::uint64_t>(static_cast<double>(progressRows_) / (seconds > 0 ? seconds : 1)));
  std::string text(1, '\r');
  text.append(line);
  if (line.size() < progressWidth_) text.append(progressWidth_ - line.size(), ' ');
  Write(text);
  progressWidth_ = std::max(progressWidth_, line.size());
}

void Tally::ClearProgress() {
  if (progressWidth_ == 0) return;
  std::string text(1, '\r');
  text.append(progressWidth_, ' ').append(1, '\r');
  progressWidth_ = 0;
  Write(text);
}

void Tally::Write(const std::string& text) {
  WriteWords(err_, text);
  std::fflush(err_);
}

int Tally::Finish() {
  if (firstBadFile_) {
    const std::string option = checker_texts::EncodingOption(encoding_, encodingName_);
    if (firstBadUtf16_) {
      Say(checker_texts::DamagedUtf16(*firstBadFile_, firstBadRow_));
    } else if (encoding_ == InputEncoding::Utf8) {
      Say(checker_texts::TryGbk(*firstBadFile_, firstBadRow_));
    } else if (encoding_ == InputEncoding::Gbk && firstBadFourBytes_) {
      Say(checker_texts::TryGb18030(*firstBadFile_, firstBadRow_, option));
    } else {
      Say(checker_texts::TryUtf8(*firstBadFile_, firstBadRow_, checker_texts::EncodingLabel(encoding_, encodingName_),
                                 option));
    }
  }
  Say(checker_texts::Summary(rows_, counts_, okBadDate_));
  if (failed_) return 2;
  return allGood_ ? 0 : 1;
}

}  // namespace quenlay::checker

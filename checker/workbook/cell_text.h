// The text of a cell as expat hands it over, in pieces: at most
// spreadsheet::kMaxCellBytes kept, cut at a character, the whole length
// counted, and the escapes of characters XML cannot hold (_x000D_) undone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quenlay::checker {

class CellText {
 public:
  void Clear() {
    kept_.clear();
    length_ = 0;
  }
  void Append(std::string_view piece);
  // Once the last piece is in: a text cut short ends at a whole character
  // and the escapes are undone.
  void Finish();

  // UTF-8, at most spreadsheet::kMaxCellBytes bytes once finished.
  const std::string& Kept() const { return kept_; }
  std::string& Kept() { return kept_; }
  // The whole length in bytes.
  std::uint64_t Length() const { return length_; }

 private:
  void UndoEscapes();

  std::string kept_;
  std::uint64_t length_ = 0;
};

}  // namespace quenlay::checker

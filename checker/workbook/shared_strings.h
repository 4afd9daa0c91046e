// The shared strings of a workbook (xl/sharedStrings.xml), which its cells
// refer to by number: kept in two temporary files, their texts one after
// another and a record of each with its place, read back through a small
// cache, so that memory does not grow with their number. The files may take
// as much disk as the caller allows (workbook_limits::kStringsDiskPerByte
// times the workbook's size).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "checker/result.h"

namespace quenlay::checker {

class CellText;
class CachedFile;
class ZipArchive;

class SharedStrings {
 public:
  SharedStrings();
  ~SharedStrings();
  SharedStrings(const SharedStrings&) = delete;
  SharedStrings& operator=(const SharedStrings&) = delete;

  // Starts an empty store in new temporary files, which may take
  // `diskLimit` bytes together.
  Result<> Start(std::uint64_t diskLimit);
  // Adds the next string (finished).
  Result<> Add(const CellText& text);
  // Once every string is in.
  Result<> Finish();

  std::uint64_t Count() const { return count_; }

  // String `index` (< Count()): its kept text into `text`, its whole length
  // into `length`.
  Result<> Get(std::uint64_t index, std::string& text, std::uint64_t& length);

 private:
  std::unique_ptr<CachedFile> texts_;
  std::unique_ptr<CachedFile> index_;
  std::uint64_t count_ = 0;
  std::uint64_t written_ = 0;  // bytes of text
  std::uint64_t diskLimit_ = 0;
};

// Reads the shared strings part `part` into a started store; false when
// the zip has no such part.
Result<bool> ReadSharedStrings(ZipArchive& zip, const std::string& part, SharedStrings& strings);

}  // namespace quenlay::checker

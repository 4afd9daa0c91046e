// The zip file a workbook is, read through minizip over a file the caller
// opened: its directory checked whole when it is opened, then one part (a
// file inside the zip, such as xl/worksheets/sheet1.xml) at a time,
// inflated in blocks. No part may inflate further than
// workbook_limits::kMaxInflation times its compressed size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "checker/result.h"

namespace quenlay::checker {

class ZipArchive {
 public:
  ZipArchive() = default;
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  // Reads the zip's directory from `file`, which stays the caller's: it is
  // never closed here, and it is read from anywhere (seeked).
  Result<> Open(std::FILE* file);

  // The size of the whole file in bytes.
  std::uint64_t FileSize() const { return fileSize_; }

  // Opens the part `name` (names compared without case), closing the part
  // open before it; false when the zip has none.
  Result<bool> OpenPart(const std::string& name);

  // Up to `size` inflated bytes of the open part: 0 at its end, once its
  // length and checksum were found right.
  Result<std::size_t> Read(char* buffer, std::size_t size);

  void ClosePart();

  // The open part's name, and its compressed bytes: those read so far and
  // all of them.
  const std::string& PartName() const { return partName_; }
  std::uint64_t PartRead() const;
  std::uint64_t PartSize() const { return partCompressed_; }

 private:
  void* zip_ = nullptr;  // minizip's unzFile
  std::FILE* file_ = nullptr;
  std::uint64_t fileSize_ = 0;
  bool partOpen_ = false;
  bool partEnded_ = false;
  std::string partName_;
  std::uint64_t partCompressed_ = 0;
  std::uint64_t partInflated_ = 0;  // bytes read so far
  std::uint64_t partDeclared_ = 0;  // the inflated size the directory gives
  std::uint64_t partStart_ = 0;     // where its compressed bytes start in the file
};

}  // namespace quenlay::checker

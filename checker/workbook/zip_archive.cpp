#include "checker/workbook/zip_archive.h"

#include <unzip.h>

#include <algorithm>
#include <limits>
#include <optional>

#include "checker/platform.h"
#include "checker/workbook/limits.h"
#include "checker/workbook_texts.h"

namespace quenlay::checker {

namespace texts = checker_texts;
namespace limits = workbook_limits;

namespace {

// minizip reads the zip through these, over the caller's std::FILE*:
// closing the zip leaves the file open.
voidpf ZCALLBACK ZipOpen(voidpf opaque, const void*, int) { return opaque; }
uLong ZCALLBACK ZipRead(voidpf, voidpf stream, void* buffer, uLong size) {
  return static_cast<uLong>(std::fread(buffer, 1, size, static_cast<std::FILE*>(stream)));
}
uLong ZCALLBACK ZipWrite(voidpf, voidpf, const void*, uLong) { return 0; }
ZPOS64_T ZCALLBACK ZipTell(voidpf, voidpf stream) {
  const std::optional<std::uint64_t> position = TellFile(static_cast<std::FILE*>(stream));
  return position ? *position : static_cast<ZPOS64_T>(-1);
}
long ZCALLBACK ZipSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  const int whence = origin == ZLIB_FILEFUNC_SEEK_CUR   ? SEEK_CUR
                     : origin == ZLIB_FILEFUNC_SEEK_END ? SEEK_END
                                                        : SEEK_SET;
  return SeekFile(static_cast<std::FILE*>(stream), static_cast<std::int64_t>(offset), whence) ? 0 : -1;
}
int ZCALLBACK ZipClose(voidpf, voidpf) { return 0; }
int ZCALLBACK ZipError(voidpf, voidpf stream) { return std::ferror(static_cast<std::FILE*>(stream)); }

std::uint64_t SaturatingProduct(std::uint64_t a, std::uint64_t b) {
  return b != 0 && a > std::numeric_limits<std::uint64_t>::max() / b ? std::numeric_limits<std::uint64_t>::max()
                                                                     : a * b;
}

}  // namespace

ZipArchive::~ZipArchive() {
  ClosePart();
  if (zip_) unzClose(zip_);
}

Result<> ZipArchive::Open(std::FILE* file) {
  ClosePart();
  if (zip_) unzClose(zip_);
  zip_ = nullptr;
  file_ = file;
  if (!SeekFile(file, 0, SEEK_END)) return Failure{std::string(texts::kNotZip)};
  fileSize_ = TellFile(file).value_or(0);

  zlib_filefunc64_def functions{};
  functions.zopen64_file = ZipOpen;
  functions.zread_file = ZipRead;
  functions.zwrite_file = ZipWrite;
  functions.ztell64_file = ZipTell;
  functions.zseek64_file = ZipSeek;
  functions.zclose_file = ZipClose;
  functions.zerror_file = ZipError;
  functions.opaque = file;
  zip_ = unzOpen2_64("", &functions);
  if (!zip_) return Failure{std::string(texts::kNotZip)};

  // Every entry of the directory read once: a directory cut short or
  // damaged is told now, not taken later for a part that is missing.
  unz_global_info64 info{};
  if (unzGetGlobalInfo64(zip_, &info) != UNZ_OK) return Failure{std::string(texts::kZipDirectoryDamaged)};
  if (info.number_entry == 0) return Done{};
  int status = unzGoToFirstFile(zip_);
  while (status == UNZ_OK) status = unzGoToNextFile(zip_);
  if (status != UNZ_END_OF_LIST_OF_FILE) return Failure{std::string(texts::kZipDirectoryDamaged)};
  return Done{};
}

Result<bool> ZipArchive::OpenPart(const std::string& name) {
  ClosePart();
  if (!zip_) return false;
  if (unzLocateFile(zip_, name.c_str(), 2) != UNZ_OK) return false;  // 2: names compared without case
  unz_file_info64 info{};
  if (unzGetCurrentFileInfo64(zip_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
    return Failure{texts::PartUnreadable(name)};
  }
  // Whatever the directory says, no part has more compressed bytes than
  // the file; minizip inflates no more than the size it gives.
  const std::uint64_t compressed = std::min<std::uint64_t>(info.compressed_size, fileSize_);
  const std::uint64_t allowed =
      std::max(limits::kInflationAllowance, SaturatingProduct(compressed, limits::kMaxInflation));
  if (info.uncompressed_size > allowed) return Failure{texts::InflatesTooFar(name, limits::kMaxInflation)};
  if ((info.flag & 1) != 0) return Failure{texts::PartUnreadable(name)};  // encrypted
  if (unzOpenCurrentFile(zip_) != UNZ_OK) return Failure{texts::PartUnreadable(name)};
  partOpen_ = true;
  partEnded_ = false;
  partName_ = name;
  partCompressed_ = compressed;
  partDeclared_ = info.uncompressed_size;
  partInflated_ = 0;
  partStart_ = unzGetCurrentFileZStreamPos64(zip_);
  return true;
}

Result<std::size_t> ZipArchive::Read(char* buffer, std::size_t size) {
  if (!partOpen_ || partEnded_) return std::size_t{0};
  const int count = unzReadCurrentFile(zip_, buffer, static_cast<unsigned>(std::min<std::size_t>(size, 1 << 30)));
  if (count < 0) return Failure{texts::PartUnreadable(partName_)};
  partInflated_ += static_cast<std::uint64_t>(count);
  if (partInflated_ > partDeclared_) return Failure{texts::PartUnreadable(partName_)};
  if (count > 0) return static_cast<std::size_t>(count);
  // The end: as long as the directory says (a stream that ends early is
  // damage, whose checksum minizip does not check), and the checksum right.
  partEnded_ = true;
  partOpen_ = false;
  const int closed = unzCloseCurrentFile(zip_);
  if (partInflated_ != partDeclared_) return Failure{texts::PartUnreadable(partName_)};
  if (closed == UNZ_CRCERROR) return Failure{texts::PartBadChecksum(partName_)};
  if (closed != UNZ_OK) return Failure{texts::PartUnreadable(partName_)};
  return std::size_t{0};
}

void ZipArchive::ClosePart() {
  if (partOpen_) unzCloseCurrentFile(zip_);
  partOpen_ = false;
}

std::uint64_t ZipArchive::PartRead() const {
  if (!partOpen_) return partEnded_ ? partCompressed_ : 0;
  const std::uint64_t position = unzGetCurrentFileZStreamPos64(zip_);
  return std::min(position > partStart_ ? position - partStart_ : 0, partCompressed_);
}

}  // namespace quenlay::checker

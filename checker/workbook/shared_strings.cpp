#include "checker/workbook/shared_strings.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include "checker/platform.h"
#include "checker/workbook/cell_text.h"
#include "checker/workbook/xml_reader.h"
#include "checker/workbook_texts.h"

namespace quenlay::checker {

namespace texts = checker_texts;

namespace {

// Bytes of each block of the read cache of each file: enough for hundreds
// of strings in a row, little to read again when they are looked up out of
// order.
constexpr std::size_t kCacheBytes = 16 * 1024;
constexpr std::size_t kCacheBlocks = 8;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Where a shared string lies in the text file: a fixed-size record of the
// index file.
struct StringRecord {
  std::uint64_t Offset;
  std::uint64_t Length;  // the whole length
  std::uint32_t Kept;    // bytes kept in the text file
  std::uint32_t Unused;
};

Failure FileError() { return Failure{texts::TemporaryFileError(LastErrorText())}; }

// xl/sharedStrings.xml: each <si> is a string, either one <t> or runs of
// rich text (<r><t>), whose texts are joined; the phonetic guide (<rPh>),
// the reading above Japanese text, is not part of it.
class SharedStringsHandler : public XmlHandler {
 public:
  explicit SharedStringsHandler(SharedStrings& strings) : strings_(strings) {}
  void Start(XmlReader&, std::string_view name, const char**) override {
    if (name == "si") {
      inString_ = true;
      text_.Clear();
    } else if (name == "rPh") {
      ++phonetic_;
    } else if (name == "t" && inString_ && phonetic_ == 0) {
      inText_ = true;
    }
  }
  void End(XmlReader& xml, std::string_view name) override {
    if (name == "t") {
      inText_ = false;
    } else if (name == "rPh") {
      --phonetic_;
    } else if (name == "si" && inString_) {
      inString_ = false;
      text_.Finish();
      if (const Result<> added = strings_.Add(text_); !added) xml.Abort(added.Error());
    }
  }
  void Text(XmlReader&, std::string_view text) override {
    if (inText_) text_.Append(text);
  }

 private:
  SharedStrings& strings_;
  CellText text_;
  bool inString_ = false;
  bool inText_ = false;
  int phonetic_ = 0;
};

}  // namespace

// A temporary file read through a cache of a few blocks, the least
// recently used one replaced: lookups in about the order the strings were
// written (a column of numbers each typed once) hit the same block, while
// other blocks keep the strings used again and again (a column of
// department names).
class CachedFile {
 public:
  explicit CachedFile(FilePtr file) : file_(std::move(file)) {}
  std::FILE* get() const { return file_.get(); }

  bool Read(std::uint64_t offset, std::size_t size, char* out) {
    if (size > kCacheBytes) return Direct(offset, size, out);
    Block* block = nullptr;
    for (Block& candidate : blocks_) {
      if (!candidate.bytes.empty() && offset >= candidate.start &&
          offset + size <= candidate.start + candidate.bytes.size()) {
        block = &candidate;
        break;
      }
    }
    if (!block) {
      block = &*std::min_element(blocks_.begin(), blocks_.end(),
                                 [](const Block& a, const Block& b) { return a.used < b.used; });
      // The block around the offset, so that lookups backwards hit it as
      // well as lookups forwards; from the offset when that one would cut
      // the bytes wanted.
      std::uint64_t start = offset - offset % kCacheBytes;
      if (offset + size > start + kCacheBytes) start = offset;
      block->bytes.resize(kCacheBytes);
      if (!SeekFile(file_.get(), static_cast<std::int64_t>(start), SEEK_SET)) return false;
      block->bytes.resize(std::fread(block->bytes.data(), 1, kCacheBytes, file_.get()));
      block->start = start;
      if (offset + size > block->start + block->bytes.size()) return false;
    }
    block->used = ++uses_;
    std::memcpy(out, block->bytes.data() + (offset - block->start), size);
    return true;
  }

 private:
  struct Block {
    std::vector<char> bytes;
    std::uint64_t start = 0;
    std::uint64_t used = 0;
  };

  bool Direct(std::uint64_t offset, std::size_t size, char* out) {
    return SeekFile(file_.get(), static_cast<std::int64_t>(offset), SEEK_SET) &&
           std::fread(out, 1, size, file_.get()) == size;
  }

  FilePtr file_;
  std::array<Block, kCacheBlocks> blocks_;
  std::uint64_t uses_ = 0;
};

SharedStrings::SharedStrings() = default;
SharedStrings::~SharedStrings() = default;

Result<> SharedStrings::Start(std::uint64_t diskLimit) {
  std::string why;
  FilePtr texts(OpenTemporaryFile(why));
  FilePtr index(texts ? OpenTemporaryFile(why) : nullptr);
  if (!texts || !index) return Failure{texts::NoTemporaryFile(why)};
  texts_ = std::make_unique<CachedFile>(std::move(texts));
  index_ = std::make_unique<CachedFile>(std::move(index));
  count_ = 0;
  written_ = 0;
  diskLimit_ = diskLimit;
  return Done{};
}

Result<> SharedStrings::Add(const CellText& text) {
  const std::string& kept = text.Kept();
  if (written_ + kept.size() + (count_ + 1) * sizeof(StringRecord) > diskLimit_) {
    return Failure{texts::StringsTooLarge(diskLimit_)};
  }
  const StringRecord record{written_, text.Length(), static_cast<std::uint32_t>(kept.size()), 0};
  if (std::fwrite(kept.data(), 1, kept.size(), texts_->get()) != kept.size() ||
      std::fwrite(&record, sizeof record, 1, index_->get()) != 1) {
    return FileError();
  }
  written_ += kept.size();
  ++count_;
  return Done{};
}

Result<> SharedStrings::Finish() {
  if (std::fflush(texts_->get()) != 0 || std::fflush(index_->get()) != 0) return FileError();
  return Done{};
}

Result<> SharedStrings::Get(std::uint64_t index, std::string& text, std::uint64_t& length) {
  StringRecord record;
  if (index >= count_ || !index_->Read(index * sizeof record, sizeof record, reinterpret_cast<char*>(&record))) {
    return FileError();
  }
  text.resize(record.Kept);
  length = record.Length;
  if (record.Kept != 0 && !texts_->Read(record.Offset, record.Kept, text.data())) return FileError();
  return Done{};
}

Result<bool> ReadSharedStrings(ZipArchive& zip, const std::string& part, SharedStrings& strings) {
  SharedStringsHandler handler(strings);
  const Result<bool> read = ReadPart(zip, part, handler);
  if (!read || !*read) return read;
  if (const Result<> finished = strings.Finish(); !finished) return Failure{finished.Error()};
  return true;
}

}  // namespace quenlay::checker

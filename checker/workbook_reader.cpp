#include "checker/workbook_reader.h"

#include <expat.h>
#include <unzip.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <utility>

#include "checker/platform.h"
#include "checker/workbook_texts.h"

namespace quenlay::checker {

namespace texts = checker_texts;

namespace {

// Bytes of a part handed to expat at a time.
constexpr std::size_t kBlockBytes = 64 * 1024;
// Bytes of the read cache of each temporary file of the shared strings:
// enough for hundreds of strings in a row, little to read again when they
// are looked up out of order.
constexpr std::size_t kCacheBytes = 16 * 1024;
constexpr std::size_t kCacheBlocks = 8;
// Columns A to XFD, as far as a spreadsheet program goes.
constexpr std::uint64_t kMaxColumns = 16384;
// Cell formats read from the styles; a spreadsheet program makes at most
// 64,000. Cells of a format past this count as plain numbers.
constexpr std::size_t kMaxStyles = 1 << 20;

// ------------------------------------------------------------------ text

std::string_view LocalName(const char* name) {
  const char* colon = std::strrchr(name, ':');
  return colon ? std::string_view(colon + 1) : std::string_view(name);
}

// The value of the attribute with this local name (prefixes are dropped:
// writers spell the relationship id r:id, or with a prefix of their own);
// nullptr when there is none. Namespace declarations are never taken.
const char* Attribute(const char** attributes, std::string_view localName) {
  for (const char** at = attributes; at[0]; at += 2) {
    if (std::strncmp(at[0], "xmlns", 5) == 0) continue;
    if (LocalName(at[0]) == localName) return at[1];
  }
  return nullptr;
}

std::string_view Trimmed(std::string_view text) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

// A decimal number of at most 19 digits; nothing for anything else.
std::optional<std::uint64_t> Decimal(std::string_view text) {
  if (text.empty() || text.size() > 19) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value;
}

// Drops the last character of a text when the text was cut within it.
void DropCutCharacter(std::string& text) {
  std::size_t back = 0;  // continuation bytes at the end
  while (back < text.size() && back < 3 && (static_cast<unsigned char>(text[text.size() - 1 - back]) & 0xC0) == 0x80) {
    ++back;
  }
  if (back == text.size()) return;
  const unsigned char lead = static_cast<unsigned char>(text[text.size() - 1 - back]);
  const std::size_t whole = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (whole > back + 1) text.resize(text.size() - 1 - back);
}

// A text as it arrives in pieces: at most kMaxCellBytes kept, the whole
// length counted.
struct CappedText {
  std::string kept;
  std::uint64_t length = 0;

  void Clear() {
    kept.clear();
    length = 0;
  }
  void Append(std::string_view piece) {
    length += piece.size();
    if (kept.size() < kMaxCellBytes) kept.append(piece.substr(0, kMaxCellBytes - kept.size()));
  }
  // Once the last piece is in: a text cut short ends at a whole character,
  // and the escapes of characters XML cannot hold (_x000D_) are undone.
  void Finish() {
    if (length > kept.size()) DropCutCharacter(kept);
    const std::size_t before = kept.size();
    if (kept.find("_x") != std::string::npos) UndoEscapes();
    length -= before - kept.size();
  }

 private:
  // _xHHHH_ stands for the character U+HHHH (the writer's way with control
  // characters); _x005F_ is the underscore itself, so that a typed
  // "_x0041_" comes back as typed.
  void UndoEscapes() {
    std::string out;
    out.reserve(kept.size());
    for (std::size_t i = 0; i < kept.size();) {
      unsigned value = 0;
      bool escape = i + 7 <= kept.size() && kept.compare(i, 2, "_x") == 0 && kept[i + 6] == '_';
      for (std::size_t k = i + 2; escape && k < i + 6; ++k) {
        const char c = kept[k];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                 : -1;
        if (digit < 0) escape = false;
        value = value * 16 + static_cast<unsigned>(digit);
      }
      if (!escape || (value >= 0xD800 && value <= 0xDFFF)) {
        out += kept[i++];
        continue;
      }
      if (value < 0x80) {
        out += static_cast<char>(value);
      } else if (value < 0x800) {
        out += static_cast<char>(0xC0 | (value >> 6));
        out += static_cast<char>(0x80 | (value & 0x3F));
      } else {
        out += static_cast<char>(0xE0 | (value >> 12));
        out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (value & 0x3F));
      }
      i += 7;
    }
    kept = std::move(out);
  }
};

// Whether a number format shows a date or a time: it has y, m, d, h or s
// outside quoted text, escaped characters and [brackets] (colours,
// locales), or an elapsed time such as [h].
bool IsDateFormat(std::string_view code) {
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    switch (c) {
      case '"': {
        const std::size_t close = code.find('"', i + 1);
        if (close == std::string_view::npos) return false;
        i = close;
        break;
      }
      case '\\':
      case '_':
      case '*': ++i; break;  // the next character is shown, padded or repeated as it is
      case '[': {
        const std::size_t close = code.find(']', i + 1);
        if (close == std::string_view::npos) return false;
        const std::string_view inside = code.substr(i + 1, close - i - 1);
        if (!inside.empty() && inside.find_first_not_of("hHmMsS") == std::string_view::npos) return true;
        i = close;
        break;
      }
      default:
        switch (c | 0x20) {
          case 'y':
          case 'm':
          case 'd':
          case 'h':
          case 's': return true;
        }
    }
  }
  return false;
}

// The built-in number formats that show dates and times (those of every
// language, the Chinese and Japanese ones included).
bool IsBuiltInDateFormat(std::uint64_t id) {
  return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

// Resolves a relationship's target against the folder of the part it
// belongs to: "worksheets/sheet1.xml" from xl/workbook.xml is
// xl/worksheets/sheet1.xml; "/xl/worksheets/sheet1.xml" is from the root.
std::string ResolveTarget(std::string_view sourcePart, std::string_view target) {
  std::vector<std::string> segments;
  if (target.empty() || target.front() != '/') {
    std::string_view folder =
        sourcePart.substr(0, sourcePart.rfind('/') == std::string_view::npos ? 0 : sourcePart.rfind('/'));
    while (!folder.empty()) {
      const std::size_t slash = folder.find('/');
      segments.emplace_back(folder.substr(0, slash));
      folder = slash == std::string_view::npos ? std::string_view() : folder.substr(slash + 1);
    }
  }
  while (!target.empty()) {
    const std::size_t slash = target.find('/');
    const std::string_view segment = target.substr(0, slash);
    target = slash == std::string_view::npos ? std::string_view() : target.substr(slash + 1);
    if (segment.empty() || segment == ".") continue;
    if (segment == "..") {
      if (!segments.empty()) segments.pop_back();
      continue;
    }
    segments.emplace_back(segment);
  }
  std::string path;
  for (const std::string& segment : segments) {
    if (!path.empty()) path += '/';
    path += segment;
  }
  return path;
}

// The relationships part of a part: xl/_rels/workbook.xml.rels for
// xl/workbook.xml.
std::string RelationshipsOf(std::string_view part) {
  const std::size_t slash = part.rfind('/');
  if (slash == std::string_view::npos) return "_rels/" + std::string(part) + ".rels";
  return std::string(part.substr(0, slash + 1)) + "_rels/" + std::string(part.substr(slash + 1)) + ".rels";
}

// ------------------------------------------------------------------ zip

// minizip reads the zip through these, over a std::FILE* opened by the
// platform layer (which opens UTF-8 paths on Windows too). The file stays
// the reader's: closing the zip leaves it open.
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

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

struct ZipCloser {
  void operator()(void* zip) const { unzClose(zip); }
};
using ZipPtr = std::unique_ptr<void, ZipCloser>;

// ------------------------------------------------------------------ XML parts

// What a part's content means to its reader: expat's calls with the
// elements' local names.
class XmlPart;
class XmlHandler {
 public:
  virtual ~XmlHandler() = default;
  virtual void Start(XmlPart& part, std::string_view name, const char** attributes) = 0;
  virtual void End(XmlPart& part, std::string_view name) = 0;
  virtual void Text(XmlPart&, std::string_view) {}
};

// One part of the zip, read in blocks and given to expat as it comes; its
// handler may suspend the reading (a sheet, after each row) or fail it.
class XmlPart {
 public:
  enum class Status { Suspended, Ended, Failed };

  XmlPart() = default;
  XmlPart(const XmlPart&) = delete;
  XmlPart& operator=(const XmlPart&) = delete;
  ~XmlPart() { Close(); }

  // Opens the part `name` of the zip; false when the zip has none (error
  // empty) or it cannot be opened (error set).
  bool Open(unzFile zip, const std::string& name, XmlHandler& handler, std::string& error) {
    Close();
    if (unzLocateFile(zip, name.c_str(), 2) != UNZ_OK) return false;  // 2: names compared without case
    if (unzOpenCurrentFile(zip) != UNZ_OK) {
      error = texts::PartUnreadable(name);
      return false;
    }
    zip_ = zip;
    name_ = name;
    handler_ = &handler;
    parser_ = XML_ParserCreate(nullptr);
    XML_SetUserData(parser_, this);
    XML_SetElementHandler(parser_, &XmlPart::OnStart, &XmlPart::OnEnd);
    XML_SetCharacterDataHandler(parser_, &XmlPart::OnText);
    // A workbook's parts have no document type; one with it is refused
    // before it can declare an entity.
    XML_SetStartDoctypeDeclHandler(parser_, &XmlPart::OnDoctype);
    suspended_ = ended_ = finalBlock_ = false;
    failure_.clear();
    return true;
  }

  // Reads on until the handler suspends, the part ends or it fails (the
  // message then in `error`).
  Status Run(std::string& error) {
    if (ended_) return Status::Ended;
    for (;;) {
      XML_Status status;
      if (suspended_) {
        suspended_ = false;
        status = XML_ResumeParser(parser_);
      } else {
        void* buffer = XML_GetBuffer(parser_, static_cast<int>(kBlockBytes));
        if (!buffer) return Fail(error, texts::PartNotXml(name_, Line(), XML_ErrorString(XML_ERROR_NO_MEMORY)));
        const int count = unzReadCurrentFile(zip_, buffer, static_cast<unsigned>(kBlockBytes));
        if (count < 0) return Fail(error, texts::PartUnreadable(name_));
        finalBlock_ = count == 0;
        status = XML_ParseBuffer(parser_, count, finalBlock_);
      }
      if (status == XML_STATUS_SUSPENDED) {
        suspended_ = true;
        return Status::Suspended;
      }
      if (status == XML_STATUS_ERROR) {
        if (!failure_.empty()) return Fail(error, failure_);
        return Fail(error, texts::PartNotXml(name_, Line(), XML_ErrorString(XML_GetErrorCode(parser_))));
      }
      if (finalBlock_) {
        ended_ = true;
        const int closed = unzCloseCurrentFile(zip_);
        zip_ = nullptr;
        if (closed == UNZ_CRCERROR) return Fail(error, texts::PartBadChecksum(name_));
        if (closed != UNZ_OK) return Fail(error, texts::PartUnreadable(name_));
        return Status::Ended;
      }
    }
  }

  // From a handler: stop after the current element, to go on with Run.
  void Suspend() { XML_StopParser(parser_, XML_TRUE); }
  // From a handler: stop for good with this message.
  void Abort(std::string message) {
    if (failure_.empty()) failure_ = std::move(message);
    XML_StopParser(parser_, XML_FALSE);
  }
  const std::string& Name() const { return name_; }

  void Close() {
    if (parser_) XML_ParserFree(parser_);
    parser_ = nullptr;
    if (zip_) unzCloseCurrentFile(zip_);
    zip_ = nullptr;
    ended_ = true;
  }

 private:
  static void XMLCALL OnStart(void* self, const XML_Char* name, const XML_Char** attributes) {
    auto& part = *static_cast<XmlPart*>(self);
    part.handler_->Start(part, LocalName(name), attributes);
  }
  static void XMLCALL OnEnd(void* self, const XML_Char* name) {
    auto& part = *static_cast<XmlPart*>(self);
    part.handler_->End(part, LocalName(name));
  }
  static void XMLCALL OnText(void* self, const XML_Char* text, int length) {
    auto& part = *static_cast<XmlPart*>(self);
    part.handler_->Text(part, std::string_view(text, static_cast<std::size_t>(length)));
  }
  static void XMLCALL OnDoctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    auto& part = *static_cast<XmlPart*>(self);
    part.Abort(texts::PartHasDoctype(part.name_));
  }

  std::uint64_t Line() const { return parser_ ? XML_GetCurrentLineNumber(parser_) : 0; }
  Status Fail(std::string& error, std::string message) {
    error = std::move(message);
    Close();
    return Status::Failed;
  }

  unzFile zip_ = nullptr;
  XML_Parser parser_ = nullptr;
  XmlHandler* handler_ = nullptr;
  std::string name_;
  std::string failure_;
  bool suspended_ = false;
  bool ended_ = true;
  bool finalBlock_ = false;
};

// Reads a whole part; false with the error set when it fails, or when it is
// missing and not `optional` (then *missing is set, if given).
bool ReadPart(unzFile zip, const std::string& name, XmlHandler& handler, std::string& error, bool optional,
              bool* missing = nullptr) {
  XmlPart part;
  if (!part.Open(zip, name, handler, error)) {
    if (!error.empty()) return false;
    if (missing) *missing = true;
    if (optional) return true;
    error = texts::MissingPart(name);
    return false;
  }
  return part.Run(error) == XmlPart::Status::Ended;
}

// ------------------------------------------------------------------ the parts

struct Relationship {
  std::string Type;  // the end of its type's URI: worksheet, sharedStrings...
  std::string Target;
};

// A .rels part: each relationship by its id.
class RelationshipsHandler : public XmlHandler {
 public:
  explicit RelationshipsHandler(std::string sourcePart) : source_(std::move(sourcePart)) {}
  void Start(XmlPart&, std::string_view name, const char** attributes) override {
    if (name != "Relationship") return;
    const char* id = Attribute(attributes, "Id");
    const char* type = Attribute(attributes, "Type");
    const char* target = Attribute(attributes, "Target");
    const char* mode = Attribute(attributes, "TargetMode");
    if (!id || !type || !target || (mode && std::strcmp(mode, "External") == 0)) return;
    std::string_view kind(type);
    kind = kind.substr(kind.rfind('/') == std::string_view::npos ? 0 : kind.rfind('/') + 1);
    relationships.emplace(id, Relationship{std::string(kind), ResolveTarget(source_, target)});
  }
  void End(XmlPart&, std::string_view) override {}

  // The target of the first relationship of this type, if any.
  std::optional<std::string> OfType(std::string_view type) const {
    for (const auto& [id, relationship] : relationships) {
      if (relationship.Type == type) return relationship.Target;
    }
    return std::nullopt;
  }

  std::map<std::string, Relationship> relationships;

 private:
  std::string source_;
};

// xl/workbook.xml: the sheets, in order, with the id of their part.
class WorkbookHandler : public XmlHandler {
 public:
  void Start(XmlPart&, std::string_view name, const char** attributes) override {
    if (name == "workbookPr") {
      const char* date1904 = Attribute(attributes, "date1904");
      dates1904 = date1904 && (std::string_view(date1904) == "1" || std::string_view(date1904) == "true");
      return;
    }
    if (name != "sheet") return;
    const char* sheetName = Attribute(attributes, "name");
    const char* id = Attribute(attributes, "id");
    sheets.emplace_back(sheetName ? sheetName : "", id ? id : "");
  }
  void End(XmlPart&, std::string_view) override {}

  std::vector<std::pair<std::string, std::string>> sheets;  // name, relationship id
  bool dates1904 = false;                                   // day 0 is 1904-01-01, as old Mac workbooks count
};

// xl/styles.xml: which cell formats show numbers as dates. The formats
// (<numFmts>) come before the cell formats (<cellXfs>) that use them.
class StylesHandler : public XmlHandler {
 public:
  void Start(XmlPart&, std::string_view name, const char** attributes) override {
    if (name == "numFmt") {
      const char* id = Attribute(attributes, "numFmtId");
      const char* code = Attribute(attributes, "formatCode");
      const std::optional<std::uint64_t> number = id ? Decimal(id) : std::nullopt;
      if (number && code) customDates_[*number] = IsDateFormat(code);
    } else if (name == "cellXfs") {
      inCellFormats_ = true;
    } else if (name == "xf" && inCellFormats_ && dateStyles.size() < kMaxStyles) {
      const char* id = Attribute(attributes, "numFmtId");
      const std::optional<std::uint64_t> number = id ? Decimal(id) : std::optional<std::uint64_t>(0);
      bool date = false;
      if (number) {
        const auto custom = customDates_.find(*number);
        date = custom != customDates_.end() ? custom->second : IsBuiltInDateFormat(*number);
      }
      dateStyles.push_back(date);
    }
  }
  void End(XmlPart&, std::string_view name) override {
    if (name == "cellXfs") inCellFormats_ = false;
  }

  std::vector<bool> dateStyles;  // by cell format index (a cell's s)

 private:
  std::map<std::uint64_t, bool> customDates_;
  bool inCellFormats_ = false;
};

// ------------------------------------------------------------------ shared strings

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

// Where a shared string lies in the text file, a fixed-size record of the
// index file.
struct StringRecord {
  std::uint64_t Offset;
  std::uint64_t Length;  // the whole length
  std::uint32_t Kept;    // bytes kept in the text file
  std::uint32_t Unused;
};

// The shared strings, kept in two temporary files: their texts one after
// another, and a record of each with its place, so that memory does not
// grow with their number.
class SharedStrings {
 public:
  bool Start(std::string& error) {
    std::string why;
    FilePtr texts(OpenTemporaryFile(why));
    FilePtr index(texts ? OpenTemporaryFile(why) : nullptr);
    if (!texts || !index) {
      error = texts::NoTemporaryFile(why);
      return false;
    }
    texts_ = std::make_unique<CachedFile>(std::move(texts));
    index_ = std::make_unique<CachedFile>(std::move(index));
    count_ = 0;
    written_ = 0;
    return true;
  }

  bool Add(const CappedText& text) {
    const StringRecord record{written_, text.length, static_cast<std::uint32_t>(text.kept.size()), 0};
    if (std::fwrite(text.kept.data(), 1, text.kept.size(), texts_->get()) != text.kept.size() ||
        std::fwrite(&record, sizeof record, 1, index_->get()) != 1) {
      return false;
    }
    written_ += text.kept.size();
    ++count_;
    return true;
  }

  // Once every string is in: false when they could not all be written.
  bool Finish() { return std::fflush(texts_->get()) == 0 && std::fflush(index_->get()) == 0; }

  std::uint64_t Count() const { return count_; }

  bool Get(std::uint64_t index, Cell& cell) {
    StringRecord record;
    if (!index_->Read(index * sizeof record, sizeof record, reinterpret_cast<char*>(&record))) return false;
    cell.Text.resize(record.Kept);
    cell.Length = record.Length;
    return record.Kept == 0 || texts_->Read(record.Offset, record.Kept, cell.Text.data());
  }

 private:
  std::unique_ptr<CachedFile> texts_;
  std::unique_ptr<CachedFile> index_;
  std::uint64_t count_ = 0;
  std::uint64_t written_ = 0;
};

// xl/sharedStrings.xml: each <si> is a string, either one <t> or runs of
// rich text (<r><t>), whose texts are joined; the phonetic guide (<rPh>),
// the reading above Japanese text, is not part of it.
class SharedStringsHandler : public XmlHandler {
 public:
  explicit SharedStringsHandler(SharedStrings& strings) : strings_(strings) {}
  void Start(XmlPart&, std::string_view name, const char**) override {
    if (name == "si") {
      inString_ = true;
      text_.Clear();
    } else if (name == "rPh") {
      ++phonetic_;
    } else if (name == "t" && inString_ && phonetic_ == 0) {
      inText_ = true;
    }
  }
  void End(XmlPart& part, std::string_view name) override {
    if (name == "t") {
      inText_ = false;
    } else if (name == "rPh") {
      --phonetic_;
    } else if (name == "si" && inString_) {
      inString_ = false;
      text_.Finish();
      if (!strings_.Add(text_)) part.Abort(texts::TemporaryFileError(std::strerror(errno)));
    }
  }
  void Text(XmlPart&, std::string_view text) override {
    if (inText_) text_.Append(text);
  }

 private:
  SharedStrings& strings_;
  CappedText text_;
  bool inString_ = false;
  bool inText_ = false;
  int phonetic_ = 0;
};

// ------------------------------------------------------------------ a sheet

// The cells of <sheetData>, row by row: after each </row> the part is
// suspended and the row handed out.
class SheetHandler : public XmlHandler {
 public:
  SheetHandler(SharedStrings& strings, const std::vector<bool>& dateStyles, bool haveStrings)
      : strings_(strings), dateStyles_(dateStyles), haveStrings_(haveStrings) {}

  void Start(XmlPart& part, std::string_view name, const char** attributes) override {
    if (inCell_) {
      if (name == "v") {
        capture_ = &value_;
        hasValue_ = true;
      } else if (name == "f") {
        capture_ = &formula_;
        hasFormula_ = true;
      } else if (name == "is") {
        inInline_ = true;
        hasInline_ = true;
      } else if (name == "rPh") {
        ++phonetic_;
      } else if (name == "t" && inInline_ && phonetic_ == 0) {
        capture_ = &inline_;
      }
    } else if (name == "c" && inRow_) {
      StartCell(part, attributes);
    } else if (name == "row" && inSheetData_) {
      StartRow(part, attributes);
    } else if (name == "sheetData") {
      inSheetData_ = true;
    }
  }

  void End(XmlPart& part, std::string_view name) override {
    if (inCell_) {
      if (name == "c") {
        EndCell(part);
      } else if (name == "v" || name == "f" || name == "t") {
        capture_ = nullptr;
      } else if (name == "is") {
        inInline_ = false;
      } else if (name == "rPh") {
        --phonetic_;
      }
    } else if (name == "row" && inRow_) {
      inRow_ = false;
      rowReady = true;
      part.Suspend();
    } else if (name == "sheetData") {
      inSheetData_ = false;
    }
  }

  void Text(XmlPart&, std::string_view text) override {
    if (capture_) capture_->Append(text);
  }

  SheetRow row;
  bool rowReady = false;

 private:
  void StartRow(XmlPart& part, const char** attributes) {
    std::uint64_t number = lastRow_ + 1;
    if (const char* r = Attribute(attributes, "r")) {
      const std::optional<std::uint64_t> given = Decimal(r);
      if (!given || *given == 0) return part.Abort(texts::BadRowNumber(part.Name(), r));
      if (*given <= lastRow_) return part.Abort(texts::RowsOutOfOrder(part.Name(), *given));
      number = *given;
    }
    lastRow_ = number;
    row.Number = number;
    row.Cells.clear();
    lastColumn_ = -1;
    inRow_ = true;
  }

  void StartCell(XmlPart& part, const char** attributes) {
    std::int64_t column = lastColumn_ + 1;
    type_.clear();
    style_ = 0;
    for (const char** at = attributes; at[0]; at += 2) {
      const std::string_view name = LocalName(at[0]);
      if (name == "r") {
        const std::optional<std::int64_t> given = ColumnOf(part, at[1]);
        if (!given) return;
        column = *given;
      } else if (name == "t") {
        type_ = at[1];
      } else if (name == "s") {
        style_ = Decimal(at[1]).value_or(0);
      }
    }
    if (column >= static_cast<std::int64_t>(kMaxColumns)) {
      return part.Abort(texts::ColumnBeyondLast(part.Name(), row.Number));
    }
    if (column <= lastColumn_) return part.Abort(texts::CellsOutOfOrder(part.Name(), row.Number));
    lastColumn_ = column;
    value_.Clear();
    formula_.Clear();
    inline_.Clear();
    hasValue_ = hasFormula_ = hasInline_ = inInline_ = false;
    phonetic_ = 0;
    capture_ = nullptr;
    inCell_ = true;
  }

  // The column of a reference such as "B7", from 0; nothing (and the part
  // aborted) when it is not one.
  std::optional<std::int64_t> ColumnOf(XmlPart& part, const char* reference) {
    std::int64_t column = 0;
    const char* at = reference;
    for (; (*at >= 'A' && *at <= 'Z') || (*at >= 'a' && *at <= 'z'); ++at) {
      column = column * 26 + ((*at | 0x20) - 'a' + 1);
      if (column > static_cast<std::int64_t>(kMaxColumns)) {
        part.Abort(texts::ColumnBeyondLast(part.Name(), row.Number));
        return std::nullopt;
      }
    }
    if (at == reference || !Decimal(at)) {
      part.Abort(texts::BadCellReference(part.Name(), reference));
      return std::nullopt;
    }
    return column - 1;
  }

  void EndCell(XmlPart& part) {
    inCell_ = false;
    capture_ = nullptr;
    if (!hasValue_ && !hasFormula_ && !hasInline_) return;  // formatted, but empty
    const auto column = static_cast<std::size_t>(lastColumn_);
    if (row.Cells.size() <= column) row.Cells.resize(column + 1);
    Cell& cell = row.Cells[column];
    cell.Formula.clear();
    if (type_ == "s") {
      const std::string_view index = Trimmed(value_.kept);
      const std::optional<std::uint64_t> number = Decimal(index);
      if (hasValue_ || !hasFormula_) {
        if (!number || !haveStrings_ || *number >= strings_.Count()) {
          return part.Abort(texts::BadSharedString(part.Name(), row.Number, index));
        }
        if (!strings_.Get(*number, cell)) return part.Abort(texts::TemporaryFileError(std::strerror(errno)));
      }
      cell.Kind = CellKind::Text;
    } else if (type_ == "inlineStr" || type_ == "str") {
      CappedText& text = hasInline_ ? inline_ : value_;
      text.Finish();
      Take(cell, text);
      cell.Kind = CellKind::Text;
    } else if (type_ == "b") {
      const std::string_view value = Trimmed(value_.kept);
      if (value == "1" || value == "0") {
        cell.Text = value == "1" ? "TRUE" : "FALSE";
        cell.Length = cell.Text.size();
      } else {
        Take(cell, value_);
      }
      cell.Kind = CellKind::Boolean;
    } else if (type_ == "e") {
      Take(cell, value_);
      cell.Kind = CellKind::Error;
    } else if (type_ == "d") {
      Take(cell, value_);
      cell.Kind = CellKind::Date;
    } else if (type_.empty() || type_ == "n") {
      Take(cell, value_);
      const bool date = style_ < dateStyles_.size() && dateStyles_[static_cast<std::size_t>(style_)];
      cell.Kind = date ? CellKind::Date : CellKind::Number;
    } else {
      return part.Abort(texts::BadCellType(part.Name(), row.Number, type_));
    }
    if (hasFormula_) {
      formula_.Finish();
      cell.Kind = CellKind::Formula;
      cell.Formula = std::move(formula_.kept);
      formula_.kept = std::string();
    }
    if (!hasValue_ && !hasInline_ && cell.Kind == CellKind::Formula) {
      cell.Text.clear();
      cell.Length = 0;
    }
  }

  static void Take(Cell& cell, CappedText& text) {
    cell.Text.assign(text.kept);
    cell.Length = text.length;
  }

  SharedStrings& strings_;
  const std::vector<bool>& dateStyles_;
  bool haveStrings_;

  bool inSheetData_ = false;
  bool inRow_ = false;
  bool inCell_ = false;
  bool inInline_ = false;
  int phonetic_ = 0;
  std::uint64_t lastRow_ = 0;
  std::int64_t lastColumn_ = -1;

  // The cell being read.
  std::string type_;
  std::uint64_t style_ = 0;
  CappedText value_, formula_, inline_;
  CappedText* capture_ = nullptr;
  bool hasValue_ = false;
  bool hasFormula_ = false;
  bool hasInline_ = false;
};

}  // namespace

std::string DateText(std::string_view serial, bool dates1904) {
  double value = 0;
  const auto [end, error] = std::from_chars(serial.data(), serial.data() + serial.size(), value);
  if (error != std::errc() || end != serial.data() + serial.size() || !(value >= 0) || value >= 2958466) {
    return std::string(serial);  // an ISO date already, or no date a spreadsheet shows
  }
  using namespace std::chrono;
  int day = static_cast<int>(value);
  long seconds = std::lround((value - day) * 86400);
  if (seconds == 86400) ++day, seconds = 0;
  std::string text;
  if (!dates1904 && day == 60) {
    text = "1900-02-29";  // the day the 1900 system counts that never was
  } else {
    // 1900 system: day 1 is 1900-01-01, and every day from 61 on is one
    // later than it should be, after the 29th of February above.
    const sys_days origin = dates1904 ? sys_days{1904y / January / 1} : sys_days{1899y / December / 31};
    const year_month_day date{origin + days{day - (!dates1904 && day > 60 ? 1 : 0)}};
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    text = buffer;
  }
  if (seconds > 0) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, " %02ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    text += buffer;
  }
  return text;
}

bool LooksLikeWorkbook(std::string_view firstBytes) { return firstBytes.substr(0, 4) == std::string_view("PK\3\4", 4); }

// ------------------------------------------------------------------ the reader

struct WorkbookReader::State {
  FilePtr file;
  ZipPtr zip;
  std::vector<std::string> sheetNames;
  bool dates1904 = false;
  std::vector<std::string> sheetParts;  // empty when the workbook does not say where
  std::vector<bool> sheetIsChart;
  SharedStrings strings;
  bool haveStrings = false;
  std::vector<bool> dateStyles;
  std::unique_ptr<SheetHandler> sheet;
  std::unique_ptr<XmlPart> part;
  std::string error;
};

WorkbookReader::WorkbookReader() : state_(std::make_unique<State>()) {}
WorkbookReader::~WorkbookReader() = default;

bool WorkbookReader::Open(const std::string& utf8Path) {
  state_ = std::make_unique<State>();
  State& s = *state_;
  OpenedFile opened = OpenForReading(utf8Path);
  switch (opened.Failure) {
    case OpenFailure::None: break;
    case OpenFailure::NotFound: s.error = texts::kWorkbookNotFound; return false;
    case OpenFailure::IsDirectory: s.error = texts::kWorkbookIsDirectory; return false;
    case OpenFailure::NoPermission: s.error = texts::kWorkbookNoPermission; return false;
    case OpenFailure::Other: s.error = texts::WorkbookCannotOpen(opened.SystemMessage); return false;
  }
  s.file.reset(opened.File);
  zlib_filefunc64_def functions{};
  functions.zopen64_file = ZipOpen;
  functions.zread_file = ZipRead;
  functions.zwrite_file = ZipWrite;
  functions.ztell64_file = ZipTell;
  functions.zseek64_file = ZipSeek;
  functions.zclose_file = ZipClose;
  functions.zerror_file = ZipError;
  functions.opaque = s.file.get();
  s.zip.reset(unzOpen2_64("", &functions));
  if (!s.zip) {
    s.error = texts::kNotZip;
    return false;
  }
  unzFile zip = s.zip.get();

  // The workbook part is named by the package's relationships; every
  // writer puts it at xl/workbook.xml.
  std::string workbookPart = "xl/workbook.xml";
  RelationshipsHandler packageRelationships("");
  if (!ReadPart(zip, "_rels/.rels", packageRelationships, s.error, true)) return false;
  if (auto target = packageRelationships.OfType("officeDocument")) workbookPart = *target;

  WorkbookHandler workbook;
  bool missing = false;
  if (!ReadPart(zip, workbookPart, workbook, s.error, true, &missing)) return false;
  if (missing) {
    s.error = texts::NotWorkbookZip(workbookPart);
    return false;
  }
  if (workbook.sheets.empty()) {
    s.error = texts::kNoSheets;
    return false;
  }
  s.dates1904 = workbook.dates1904;
  RelationshipsHandler relationships(workbookPart);
  if (!ReadPart(zip, RelationshipsOf(workbookPart), relationships, s.error, false)) return false;
  for (const auto& [name, id] : workbook.sheets) {
    const auto found = relationships.relationships.find(id);
    const bool known = found != relationships.relationships.end();
    s.sheetNames.push_back(name);
    s.sheetParts.push_back(known ? found->second.Target : std::string());
    s.sheetIsChart.push_back(known && found->second.Type == "chartsheet");
  }

  StylesHandler styles;
  const std::string stylesPart = relationships.OfType("styles").value_or("xl/styles.xml");
  if (!ReadPart(zip, stylesPart, styles, s.error, true)) return false;
  s.dateStyles = std::move(styles.dateStyles);

  const std::string stringsPart = relationships.OfType("sharedStrings").value_or("xl/sharedStrings.xml");
  if (!s.strings.Start(s.error)) return false;
  SharedStringsHandler strings(s.strings);
  missing = false;
  if (!ReadPart(zip, stringsPart, strings, s.error, true, &missing)) return false;
  if (!s.strings.Finish()) {
    s.error = texts::TemporaryFileError(std::strerror(errno));
    return false;
  }
  s.haveStrings = !missing;
  return true;
}

const std::vector<std::string>& WorkbookReader::SheetNames() const { return state_->sheetNames; }
bool WorkbookReader::Dates1904() const { return state_->dates1904; }

bool WorkbookReader::SelectSheet(const std::variant<std::size_t, std::string>& sheet) {
  State& s = *state_;
  s.part.reset();
  s.sheet.reset();
  if (!s.zip) {
    if (s.error.empty()) s.error = texts::kNoSheetSelected;
    return false;
  }
  s.error.clear();
  std::size_t index = s.sheetNames.size();
  if (const auto* number = std::get_if<std::size_t>(&sheet)) {
    if (*number == 0 || *number > s.sheetNames.size()) {
      s.error = texts::NoSheetNumber(*number, s.sheetNames);
      return false;
    }
    index = *number - 1;
  } else {
    const std::string_view wanted = Trimmed(std::get<std::string>(sheet));
    for (std::size_t i = 0; i < s.sheetNames.size() && index == s.sheetNames.size(); ++i) {
      if (s.sheetNames[i] == wanted) index = i;
    }
    for (std::size_t i = 0; i < s.sheetNames.size() && index == s.sheetNames.size(); ++i) {
      if (Trimmed(s.sheetNames[i]) == wanted) index = i;
    }
    if (index == s.sheetNames.size()) {
      s.error = texts::NoSheetNamed(wanted, s.sheetNames);
      return false;
    }
  }
  if (s.sheetIsChart[index]) {
    s.error = texts::SheetIsChart(s.sheetNames[index]);
    return false;
  }
  if (s.sheetParts[index].empty()) {
    s.error = texts::SheetWithoutPart(s.sheetNames[index]);
    return false;
  }
  s.sheet = std::make_unique<SheetHandler>(s.strings, s.dateStyles, s.haveStrings);
  s.part = std::make_unique<XmlPart>();
  if (!s.part->Open(s.zip.get(), s.sheetParts[index], *s.sheet, s.error)) {
    if (s.error.empty()) s.error = texts::MissingPart(s.sheetParts[index]);
    s.part.reset();
    s.sheet.reset();
    return false;
  }
  return true;
}

bool WorkbookReader::NextRow(SheetRow& row) {
  State& s = *state_;
  if (!s.part) {
    if (s.error.empty()) s.error = texts::kNoSheetSelected;
    return false;
  }
  SheetHandler& sheet = *s.sheet;
  sheet.rowReady = false;
  for (;;) {
    switch (s.part->Run(s.error)) {
      case XmlPart::Status::Suspended:
        if (!sheet.rowReady) continue;
        std::swap(row, sheet.row);
        return true;
      case XmlPart::Status::Ended: return false;
      case XmlPart::Status::Failed: return false;
    }
  }
}

const std::string& WorkbookReader::Error() const { return state_->error; }

}  // namespace quenlay::checker

#include "checker/workbook/xml_reader.h"

#include <expat.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

#include "checker/text_codec.h"
#include "checker/workbook/limits.h"
#include "checker/workbook/zip_archive.h"
#include "checker/workbook_texts.h"

namespace quenlay::checker {

namespace texts = checker_texts;
namespace limits = workbook_limits;

namespace {

// Bytes of a part handed to expat at a time.
constexpr int kBlockBytes = 64 * 1024;

// ------------------------------------------------------------------ expat's memory

// What one parser has taken. expat allocates through the functions below,
// which put the size and the budget before each block, so that a block
// is counted off the budget it was counted on, and refuse a block that
// would take the parser past kMaxParserBytes: expat then stops with
// XML_ERROR_NO_MEMORY.
struct MemoryBudget {
  std::uint64_t used = 0;
  bool exceeded = false;
};

struct BlockHeader {
  std::size_t size;
  MemoryBudget* budget;
};
constexpr std::size_t kHeaderBytes = alignof(std::max_align_t) > sizeof(BlockHeader) ? alignof(std::max_align_t)
                                                                                     : 2 * alignof(std::max_align_t);
static_assert(kHeaderBytes >= sizeof(BlockHeader) && kHeaderBytes % alignof(std::max_align_t) == 0);

// The budget of the parser being called, for the blocks it allocates.
thread_local MemoryBudget* currentBudget = nullptr;

class BudgetScope {
 public:
  explicit BudgetScope(MemoryBudget& budget) : before_(currentBudget) { currentBudget = &budget; }
  ~BudgetScope() { currentBudget = before_; }
  BudgetScope(const BudgetScope&) = delete;
  BudgetScope& operator=(const BudgetScope&) = delete;

 private:
  MemoryBudget* before_;
};

bool Allows(MemoryBudget& budget, std::size_t more) {
  if (more <= limits::kMaxParserBytes - budget.used) return true;
  budget.exceeded = true;
  return false;
}

BlockHeader HeaderOf(void* pointer) {
  BlockHeader header;
  std::memcpy(&header, static_cast<char*>(pointer) - kHeaderBytes, sizeof header);
  return header;
}

void* Counted(void* block, std::size_t size, MemoryBudget* budget) {
  const BlockHeader header{size, budget};
  std::memcpy(block, &header, sizeof header);
  return static_cast<char*>(block) + kHeaderBytes;
}

void* BudgetMalloc(std::size_t size) {
  MemoryBudget* budget = currentBudget;
  if (!budget || !Allows(*budget, size)) return nullptr;
  void* block = std::malloc(kHeaderBytes + size);
  if (!block) return nullptr;
  budget->used += size;
  return Counted(block, size, budget);
}

void BudgetFree(void* pointer) {
  if (!pointer) return;
  const BlockHeader header = HeaderOf(pointer);
  header.budget->used -= header.size;
  std::free(static_cast<char*>(pointer) - kHeaderBytes);
}

void* BudgetRealloc(void* pointer, std::size_t size) {
  if (!pointer) return BudgetMalloc(size);
  const BlockHeader header = HeaderOf(pointer);
  if (size > header.size && !Allows(*header.budget, size - header.size)) return nullptr;
  void* block = std::realloc(static_cast<char*>(pointer) - kHeaderBytes, kHeaderBytes + size);
  if (!block) return nullptr;
  header.budget->used = header.budget->used - header.size + size;
  return Counted(block, size, header.budget);
}

const XML_Memory_Handling_Suite kMemorySuite{BudgetMalloc, BudgetRealloc, BudgetFree};

}  // namespace

// ------------------------------------------------------------------ names

std::string_view LocalName(const char* name) {
  const char* colon = std::strrchr(name, ':');
  return colon ? std::string_view(colon + 1) : std::string_view(name);
}

const char* Attribute(const char** attributes, std::string_view localName) {
  for (const char** at = attributes; at[0]; at += 2) {
    if (std::strncmp(at[0], "xmlns", 5) == 0) continue;
    if (LocalName(at[0]) == localName) return at[1];
  }
  return nullptr;
}

std::string Excerpt(std::string_view text) {
  constexpr std::size_t kShown = 64;
  if (text.size() <= kShown) return std::string(text);
  return std::string(text.substr(0, Utf8CutLength(text, kShown))) + std::string(texts::kExcerptEnd);
}

// ------------------------------------------------------------------ the reader

struct XmlReader::Parser {
  MemoryBudget budget;  // before expat, which frees its blocks against it
  XML_Parser expat = nullptr;
  XmlReader* reader = nullptr;
  XmlHandler* handler = nullptr;
  std::string failure;  // set by Abort
  bool suspended = false;
  bool finalBlock = false;
  bool ended = false;
  int depth = 0;
  std::uint64_t silent = 0;  // bytes given to expat since it last reported anything

  ~Parser() {
    if (!expat) return;
    BudgetScope scope(budget);
    XML_ParserFree(expat);
  }

  static Parser& Of(void* self) { return *static_cast<Parser*>(self); }
  // Whether events still count: none after an abort, which expat may
  // follow with an event or two.
  bool Live() {
    silent = 0;
    return failure.empty();
  }

  static void XMLCALL OnStart(void* self, const XML_Char* name, const XML_Char** attributes) {
    Parser& p = Of(self);
    if (!p.Live()) return;
    if (++p.depth > limits::kMaxDepth) {
      return p.reader->Abort(texts::NestedTooDeep(p.reader->PartName(), limits::kMaxDepth));
    }
    p.handler->Start(*p.reader, LocalName(name), attributes);
  }
  static void XMLCALL OnEnd(void* self, const XML_Char* name) {
    Parser& p = Of(self);
    if (!p.Live()) return;
    --p.depth;
    p.handler->End(*p.reader, LocalName(name));
  }
  static void XMLCALL OnText(void* self, const XML_Char* text, int length) {
    Parser& p = Of(self);
    if (p.Live()) p.handler->Text(*p.reader, std::string_view(text, static_cast<std::size_t>(length)));
  }
  static void XMLCALL OnComment(void* self, const XML_Char*) { Of(self).Live(); }
  static void XMLCALL OnInstruction(void* self, const XML_Char*, const XML_Char*) { Of(self).Live(); }
  static void XMLCALL OnCdata(void* self) { Of(self).Live(); }
  static void XMLCALL OnDoctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    Parser& p = Of(self);
    p.reader->Abort(texts::PartHasDoctype(p.reader->PartName()));
  }
};

XmlReader::XmlReader(ZipArchive& zip) : zip_(zip) {}
XmlReader::~XmlReader() { Close(); }

Result<bool> XmlReader::Open(const std::string& name, XmlHandler& handler) {
  Close();
  name_ = name;
  const Result<bool> opened = zip_.OpenPart(name);
  if (!opened || !*opened) return opened;
  parser_ = std::make_unique<Parser>();
  Parser& p = *parser_;
  p.reader = this;
  p.handler = &handler;
  {
    BudgetScope scope(p.budget);
    p.expat = XML_ParserCreate_MM(nullptr, &kMemorySuite, nullptr);
  }
  if (!p.expat) return Fail(texts::ParserTooLarge(name_, limits::kMaxParserBytes));
  XML_SetUserData(p.expat, &p);
  XML_SetElementHandler(p.expat, &Parser::OnStart, &Parser::OnEnd);
  XML_SetCharacterDataHandler(p.expat, &Parser::OnText);
  XML_SetCommentHandler(p.expat, &Parser::OnComment);
  XML_SetProcessingInstructionHandler(p.expat, &Parser::OnInstruction);
  XML_SetCdataSectionHandler(p.expat, &Parser::OnCdata, &Parser::OnCdata);
  // A workbook's parts have no document type; one with it is refused
  // before it can declare an entity.
  XML_SetStartDoctypeDeclHandler(p.expat, &Parser::OnDoctype);
  return true;
}

Result<XmlReader::Status> XmlReader::Run() {
  if (!parser_ || parser_->ended) return Status::Ended;
  Parser& p = *parser_;
  BudgetScope scope(p.budget);
  for (;;) {
    XML_Status status;
    if (p.suspended) {
      p.suspended = false;
      status = XML_ResumeParser(p.expat);
    } else {
      void* buffer = XML_GetBuffer(p.expat, kBlockBytes);
      if (!buffer) return Fail(texts::ParserTooLarge(name_, limits::kMaxParserBytes));
      const Result<std::size_t> count = zip_.Read(static_cast<char*>(buffer), kBlockBytes);
      if (!count) return Fail(count.Error());
      p.finalBlock = *count == 0;
      p.silent += *count;
      status = XML_ParseBuffer(p.expat, static_cast<int>(*count), p.finalBlock);
    }
    if (status == XML_STATUS_ERROR) {
      if (!p.failure.empty()) return Fail(p.failure);
      const XML_Error error = XML_GetErrorCode(p.expat);
      if (error == XML_ERROR_NO_MEMORY && p.budget.exceeded) {
        return Fail(texts::ParserTooLarge(name_, limits::kMaxParserBytes));
      }
      return Fail(texts::PartNotXml(name_, XML_GetCurrentLineNumber(p.expat), XML_ErrorString(error)));
    }
    if (p.silent > limits::kMaxSilentBytes) return Fail(texts::ItemTooLong(name_, limits::kMaxSilentBytes));
    if (status == XML_STATUS_SUSPENDED) {
      p.suspended = true;
      return Status::Suspended;
    }
    if (p.finalBlock) {
      parser_.reset();
      return Status::Ended;
    }
  }
}

void XmlReader::Suspend() {
  if (parser_) XML_StopParser(parser_->expat, XML_TRUE);
}

void XmlReader::Abort(std::string message) {
  if (!parser_) return;
  if (parser_->failure.empty()) parser_->failure = std::move(message);
  XML_StopParser(parser_->expat, XML_FALSE);
}

Failure XmlReader::Fail(std::string message) {
  Close();
  return Failure{std::move(message)};
}

// The zip's open part is this reader's while it has a parser.
void XmlReader::Close() {
  if (!parser_) return;
  parser_.reset();
  zip_.ClosePart();
}

Result<bool> ReadPart(ZipArchive& zip, const std::string& name, XmlHandler& handler) {
  XmlReader xml(zip);
  const Result<bool> opened = xml.Open(name, handler);
  if (!opened || !*opened) return opened;
  for (;;) {
    const Result<XmlReader::Status> status = xml.Run();
    if (!status) return Failure{status.Error()};
    if (*status == XmlReader::Status::Ended) return true;
  }
}

}  // namespace quenlay::checker

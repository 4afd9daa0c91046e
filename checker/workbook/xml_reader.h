// One XML part of a workbook read through expat as it inflates, its
// elements handed to a handler. Whatever expat's version, the reading
// stops with a message when the part nests deeper than
// workbook_limits::kMaxDepth, when kMaxSilentBytes pass without expat
// reporting anything (one endless tag, attribute or comment, which expat
// 2.5 scans again with every block), when expat would take more than
// kMaxParserBytes of memory, and at a document type (DOCTYPE), which no
// workbook has and which could declare entities.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "checker/result.h"

namespace quenlay::checker {

class ZipArchive;
class XmlReader;

// What a part's content means: expat's events with the elements' local
// names (writers differ in their prefixes: x:row, row).
class XmlHandler {
 public:
  virtual ~XmlHandler() = default;
  virtual void Start(XmlReader& xml, std::string_view name, const char** attributes) = 0;
  virtual void End(XmlReader& xml, std::string_view name) = 0;
  virtual void Text(XmlReader&, std::string_view) {}
};

// The name without its prefix: "row" for "x:row".
std::string_view LocalName(const char* name);

// The value of the attribute with this local name (r:id is found as "id");
// nullptr when there is none. Namespace declarations are never taken.
const char* Attribute(const char** attributes, std::string_view localName);

// The start of a stranger's text for a message: at most 64 bytes, cut at a
// character, "…" after it when it was cut.
std::string Excerpt(std::string_view text);

class XmlReader {
 public:
  enum class Status { Suspended, Ended };

  explicit XmlReader(ZipArchive& zip);
  ~XmlReader();
  XmlReader(const XmlReader&) = delete;
  XmlReader& operator=(const XmlReader&) = delete;

  // Starts reading the part `name` through `handler`; false when the zip
  // has no such part.
  Result<bool> Open(const std::string& name, XmlHandler& handler);

  // Reads on until the handler suspends the reading or the part ends. After
  // a failure the part is closed.
  Result<Status> Run();

  // From a handler: stop after this event, to go on with Run.
  void Suspend();
  // From a handler: stop for good with this message.
  void Abort(std::string message);

  const std::string& PartName() const { return name_; }

 private:
  struct Parser;
  Failure Fail(std::string message);
  void Close();

  ZipArchive& zip_;
  std::unique_ptr<Parser> parser_;
  std::string name_;
};

// Reads a whole part through `handler`; false when the zip has no such part.
Result<bool> ReadPart(ZipArchive& zip, const std::string& name, XmlHandler& handler);

}  // namespace quenlay::checker

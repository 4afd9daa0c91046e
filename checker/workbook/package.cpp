#include "checker/workbook/package.h"

#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "checker/workbook/limits.h"
#include "checker/workbook/xml_reader.h"
#include "checker/workbook/zip_archive.h"
#include "checker/workbook_texts.h"

namespace quenlay::checker {

namespace texts = checker_texts;
namespace limits = workbook_limits;

namespace {

// The bytes of names and paths kept while the workbook is open.
class NameBudget {
 public:
  // False once the names taken are beyond kMaxNameBytes.
  bool Take(std::size_t bytes) {
    used_ += bytes;
    return used_ <= limits::kMaxNameBytes;
  }

 private:
  std::uint64_t used_ = 0;
};

// A relationship of a .rels part: its id, the end of its type's URI
// (worksheet, sharedStrings...) and the part it names.
struct Relationship {
  const char* Id;
  std::string_view Type;
  const char* Target;
};

// Hands each relationship but the external ones (links to other files and
// web pages) to Take; aborts past kMaxRelationships.
class RelationshipsHandler : public XmlHandler {
 public:
  void Start(XmlReader& xml, std::string_view name, const char** attributes) override {
    if (name != "Relationship") return;
    if (++count_ > limits::kMaxRelationships) {
      return xml.Abort(texts::TooManyRelationships(xml.PartName(), limits::kMaxRelationships));
    }
    const char* id = Attribute(attributes, "Id");
    const char* type = Attribute(attributes, "Type");
    const char* target = Attribute(attributes, "Target");
    const char* mode = Attribute(attributes, "TargetMode");
    if (!id || !type || !target || (mode && std::strcmp(mode, "External") == 0)) return;
    std::string_view kind(type);
    kind.remove_prefix(kind.rfind('/') == std::string_view::npos ? 0 : kind.rfind('/') + 1);
    Take(xml, Relationship{id, kind, target});
  }
  void End(XmlReader&, std::string_view) override {}

 protected:
  virtual void Take(XmlReader& xml, const Relationship& relationship) = 0;

 private:
  std::size_t count_ = 0;
};

// _rels/.rels: where the workbook is.
class PackageRelationships : public RelationshipsHandler {
 public:
  std::optional<std::string> workbook;

 private:
  void Take(XmlReader&, const Relationship& relationship) override {
    if (!workbook && relationship.Type == "officeDocument") workbook = ResolveTarget("", relationship.Target);
  }
};

// The workbook's relationships: those of its sheets (by id), its styles and
// its shared strings.
class WorkbookRelationships : public RelationshipsHandler {
 public:
  WorkbookRelationships(std::string source, std::set<std::string> sheetIds, NameBudget& budget)
      : source_(std::move(source)), sheetIds_(std::move(sheetIds)), budget_(budget) {}

  struct Kept {
    std::string Type;
    std::string Target;
  };
  std::map<std::string, Kept> sheets;  // by id
  std::optional<std::string> styles;
  std::optional<std::string> strings;

 private:
  void Take(XmlReader& xml, const Relationship& relationship) override {
    std::optional<std::string>* single = relationship.Type == "styles"          ? &styles
                                         : relationship.Type == "sharedStrings" ? &strings
                                                                                : nullptr;
    const bool sheet = sheetIds_.count(relationship.Id) != 0 && sheets.count(relationship.Id) == 0;
    if (!sheet && (!single || *single)) return;
    std::string target = ResolveTarget(source_, relationship.Target);
    if (!budget_.Take(target.size() + relationship.Type.size())) {
      return xml.Abort(texts::NamesTooLong(limits::kMaxNameBytes));
    }
    if (sheet) {
      sheets.emplace(relationship.Id, Kept{std::string(relationship.Type), target});
    } else {
      *single = std::move(target);
    }
  }

  std::string source_;
  std::set<std::string> sheetIds_;
  NameBudget& budget_;
};

// [Content_Types].xml: the workbook part by its content type, for a
// package whose relationships do not name it.
class ContentTypesHandler : public XmlHandler {
 public:
  void Start(XmlReader&, std::string_view name, const char** attributes) override {
    if (name != "Override" || workbook) return;
    const char* part = Attribute(attributes, "PartName");
    const char* type = Attribute(attributes, "ContentType");
    if (!part || !type) return;
    const std::string_view kind(type);
    constexpr std::string_view kWorkbookTypes[] = {
        "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml",
        "application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml",
        "application/vnd.ms-excel.sheet.macroEnabled.main+xml",
        "application/vnd.ms-excel.template.macroEnabled.main+xml",
    };
    for (const std::string_view workbookType : kWorkbookTypes) {
      if (kind == workbookType) workbook = ResolveTarget("", part);
    }
  }
  void End(XmlReader&, std::string_view) override {}

  std::optional<std::string> workbook;
};

// The workbook part: the sheets, in order, with the id of their
// relationship.
class WorkbookHandler : public XmlHandler {
 public:
  explicit WorkbookHandler(NameBudget& budget) : budget_(budget) {}

  void Start(XmlReader& xml, std::string_view name, const char** attributes) override {
    if (name == "workbookPr") {
      const char* date1904 = Attribute(attributes, "date1904");
      dates1904 = date1904 && (std::string_view(date1904) == "1" || std::string_view(date1904) == "true");
      return;
    }
    if (name != "sheet") return;
    if (sheets.size() >= limits::kMaxSheets) return xml.Abort(texts::TooManySheets(limits::kMaxSheets));
    const char* sheetName = Attribute(attributes, "name");
    const char* id = Attribute(attributes, "id");
    sheets.emplace_back(sheetName ? sheetName : "", id ? id : "");
    if (!budget_.Take(sheets.back().first.size() + sheets.back().second.size())) {
      xml.Abort(texts::NamesTooLong(limits::kMaxNameBytes));
    }
  }
  void End(XmlReader&, std::string_view) override {}

  std::vector<std::pair<std::string, std::string>> sheets;  // name, relationship id
  bool dates1904 = false;

 private:
  NameBudget& budget_;
};

}  // namespace

Result<Package> ReadPackage(ZipArchive& zip) {
  NameBudget budget;
  // The workbook part is named by the package's relationships, or else by
  // its content type; every writer puts it at xl/workbook.xml.
  PackageRelationships packageRelationships;
  if (const Result<bool> read = ReadPart(zip, "_rels/.rels", packageRelationships); !read) {
    return Failure{read.Error()};
  }
  std::optional<std::string> workbookPart = packageRelationships.workbook;
  if (!workbookPart) {
    ContentTypesHandler contentTypes;
    if (const Result<bool> read = ReadPart(zip, "[Content_Types].xml", contentTypes); !read) {
      return Failure{read.Error()};
    }
    workbookPart = contentTypes.workbook;
  }
  const std::string workbook = workbookPart.value_or("xl/workbook.xml");

  WorkbookHandler sheets(budget);
  const Result<bool> read = ReadPart(zip, workbook, sheets);
  if (!read) return Failure{read.Error()};
  if (!*read) {
    // An OpenDocument spreadsheet whose type is not stored first in its zip
    // (the first bytes tell the others) still has its content part.
    const Result<bool> content = zip.OpenPart("content.xml");
    zip.ClosePart();
    if (content && *content) return Failure{std::string(texts::kOpenDocument)};
    return Failure{texts::NotWorkbookZip(workbook)};
  }
  if (sheets.sheets.empty()) return Failure{std::string(texts::kNoSheets)};

  std::set<std::string> ids;
  for (const auto& sheet : sheets.sheets) ids.insert(sheet.second);
  WorkbookRelationships relationships(workbook, std::move(ids), budget);
  const std::string relationshipsPart = RelationshipsOf(workbook);
  const Result<bool> related = ReadPart(zip, relationshipsPart, relationships);
  if (!related) return Failure{related.Error()};
  if (!*related) return Failure{texts::MissingPart(relationshipsPart)};

  Package package;
  package.Dates1904 = sheets.dates1904;
  for (auto& [name, id] : sheets.sheets) {
    SheetEntry& entry = package.Sheets.emplace_back();
    entry.Name = std::move(name);
    const auto found = relationships.sheets.find(id);
    if (found == relationships.sheets.end()) continue;
    entry.Part = found->second.Target;
    entry.Chart = found->second.Type == "chartsheet";
  }
  package.StylesPart = relationships.styles.value_or("xl/styles.xml");
  package.StringsPart = relationships.strings.value_or("xl/sharedStrings.xml");
  return package;
}

std::string ResolveTarget(std::string_view sourcePart, std::string_view target) {
  std::vector<std::string_view> segments;
  if (target.empty() || target.front() != '/') {
    const std::size_t slash = sourcePart.rfind('/');
    std::string_view folder = sourcePart.substr(0, slash == std::string_view::npos ? 0 : slash);
    while (!folder.empty()) {
      const std::size_t next = folder.find('/');
      segments.push_back(folder.substr(0, next));
      folder = next == std::string_view::npos ? std::string_view() : folder.substr(next + 1);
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
    segments.push_back(segment);
  }
  std::string path;
  for (const std::string_view segment : segments) {
    if (!path.empty()) path += '/';
    path += segment;
  }
  return path;
}

std::string RelationshipsOf(std::string_view part) {
  const std::size_t slash = part.rfind('/');
  if (slash == std::string_view::npos) return "_rels/" + std::string(part) + ".rels";
  return std::string(part.substr(0, slash + 1)) + "_rels/" + std::string(part.substr(slash + 1)) + ".rels";
}

}  // namespace quenlay::checker

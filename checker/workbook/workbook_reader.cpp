#include "checker/workbook/workbook_reader.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "checker/workbook/limits.h"
#include "checker/workbook/number_formats.h"
#include "checker/workbook/package.h"
#include "checker/workbook/shared_strings.h"
#include "checker/workbook/sheet_rows.h"
#include "checker/workbook/xml_reader.h"
#include "checker/workbook/zip_archive.h"
#include "checker/workbook_texts.h"
#include "region/gbk_text.h"

namespace quenlay::checker {

namespace texts = checker_texts;
namespace limits = workbook_limits;

namespace {

// `perByte` bytes for each byte of the workbook, and `allowance` whatever
// its size.
std::uint64_t TiedToSize(std::uint64_t fileSize, std::uint64_t perByte, std::uint64_t allowance) {
  const std::uint64_t tied = fileSize > UINT64_MAX / perByte ? UINT64_MAX : fileSize * perByte;
  return std::max(tied, allowance);
}

}  // namespace

struct WorkbookReader::State {
  ZipArchive zip;
  std::string openFailure;  // why Open failed; empty before Open and once it succeeded
  Package package;          // its sheets' names moved into sheetNames
  std::vector<std::string> sheetNames;
  std::vector<bool> dateStyles;
  SharedStrings strings;
  bool haveStrings = false;
  // The sheet being read; after the zip, so as to be closed before it.
  std::unique_ptr<SheetRows> sheet;
  std::unique_ptr<XmlReader> xml;
  std::string sheetFailure;  // why reading the sheet failed
};

WorkbookReader::WorkbookReader() : state_(std::make_unique<State>()) {
  state_->openFailure = std::string(texts::kNoSheetSelected);
}
WorkbookReader::~WorkbookReader() = default;

Result<> WorkbookReader::Open(std::FILE* file) {
  state_ = std::make_unique<State>();
  State& s = *state_;
  const auto fail = [&s](std::string message) -> Result<> {
    s.openFailure = message;
    s.sheetNames.clear();
    return Failure{std::move(message)};
  };
  if (const Result<> opened = s.zip.Open(file); !opened) return fail(opened.Error());
  Result<Package> package = ReadPackage(s.zip);
  if (!package) return fail(package.Error());
  s.package = std::move(*package);
  for (SheetEntry& sheet : s.package.Sheets) s.sheetNames.push_back(std::move(sheet.Name));

  Result<std::vector<bool>> dateStyles = ReadDateStyles(s.zip, s.package.StylesPart);
  if (!dateStyles) return fail(dateStyles.Error());
  s.dateStyles = std::move(*dateStyles);

  const std::uint64_t diskLimit =
      TiedToSize(s.zip.FileSize(), limits::kStringsDiskPerByte, limits::kStringsDiskAllowance);
  if (const Result<> started = s.strings.Start(diskLimit); !started) return fail(started.Error());
  const Result<bool> strings = ReadSharedStrings(s.zip, s.package.StringsPart, s.strings);
  if (!strings) return fail(strings.Error());
  s.haveStrings = *strings;
  return Done{};
}

const std::vector<std::string>& WorkbookReader::SheetNames() const { return state_->sheetNames; }

Result<> WorkbookReader::SelectSheet(const std::variant<std::size_t, std::string>& sheet) {
  State& s = *state_;
  s.xml.reset();
  s.sheet.reset();
  s.sheetFailure.clear();
  if (!s.openFailure.empty()) return Failure{s.openFailure};
  const std::vector<std::string>& names = s.sheetNames;
  std::size_t index = names.size();
  if (const auto* number = std::get_if<std::size_t>(&sheet)) {
    if (*number == 0 || *number > names.size()) return Failure{texts::NoSheetNumber(*number, names)};
    index = *number - 1;
  } else {
    // The exact name first, then a name with spaces around it.
    const std::string_view wanted = TrimText(std::get<std::string>(sheet));
    for (std::size_t i = 0; i < names.size() && index == names.size(); ++i) {
      if (names[i] == wanted) index = i;
    }
    for (std::size_t i = 0; i < names.size() && index == names.size(); ++i) {
      if (TrimText(names[i]) == wanted) index = i;
    }
    if (index == names.size()) return Failure{texts::NoSheetNamed(wanted, names)};
  }
  const SheetEntry& entry = s.package.Sheets[index];
  if (entry.Chart) return Failure{texts::SheetIsChart(names[index])};
  if (entry.Part.empty()) return Failure{texts::SheetWithoutPart(names[index])};

  SheetContext context;
  context.Strings = s.haveStrings ? &s.strings : nullptr;
  context.DateStyles = &s.dateStyles;
  context.Dates1904 = s.package.Dates1904;
  context.SharedTextLimit = TiedToSize(s.zip.FileSize(), limits::kSharedTextPerByte, limits::kSharedTextAllowance);
  s.sheet = std::make_unique<SheetRows>(context);
  s.xml = std::make_unique<XmlReader>(s.zip);
  const Result<bool> opened = s.xml->Open(entry.Part, *s.sheet);
  if (!opened || !*opened) {
    s.xml.reset();
    s.sheet.reset();
    return Failure{opened ? texts::MissingPart(entry.Part) : opened.Error()};
  }
  return Done{};
}

Result<bool> WorkbookReader::NextRow(SheetRow& row) {
  State& s = *state_;
  if (!s.sheetFailure.empty()) return Failure{s.sheetFailure};
  if (!s.xml) return Failure{s.openFailure.empty() ? std::string(texts::kNoSheetSelected) : s.openFailure};
  for (;;) {
    const Result<XmlReader::Status> status = s.xml->Run();
    if (!status) {
      s.sheetFailure = status.Error();
      return Failure{s.sheetFailure};
    }
    if (s.sheet->TakeRow(row)) return true;
    if (*status == XmlReader::Status::Ended) return false;
  }
}

WorkbookReader::Progress WorkbookReader::SheetProgress() const {
  const State& s = *state_;
  if (!s.sheet) return {};
  return {s.zip.PartRead(), s.zip.PartSize()};
}

}  // namespace quenlay::checker

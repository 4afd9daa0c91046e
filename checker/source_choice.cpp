// Which source reads an input: the one its first bytes call for. Built in
// every build: a build without the workbook libraries still tells a
// workbook from text.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>

#include "checker/checker_texts.h"
#include "checker/input_kind.h"
#include "checker/sources.h"
#include "checker/tally.h"
#include "checker/text_codec.h"
#include "text/utf8.h"

namespace quenlay::checker {

namespace {

constexpr std::string_view kZip("PK\3\4", 4);
constexpr std::string_view kCompoundFile("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
constexpr std::string_view kGzip("\x1F\x8B", 2);

std::uint32_t LittleEndian(std::string_view bytes, std::size_t at, std::size_t size) {
  std::uint32_t value = 0;
  for (std::size_t i = size; i-- > 0;) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// The kind of an OLE compound file (Microsoft's "Compound File Binary
// Format"), by the streams its first directory sector names: "Workbook" (or
// "Book", Excel 5) for an old workbook, "EncryptedPackage" for a workbook
// encrypted with a password. Nothing when the directory lies beyond the
// bytes at hand.
std::optional<InputKind> KindOfCompoundFile(std::string_view bytes) {
  if (bytes.size() < 0x40) return std::nullopt;
  const std::uint32_t shift = LittleEndian(bytes, 0x1E, 2);
  if (shift != 9 && shift != 12) return std::nullopt;
  const std::uint64_t sectorSize = std::uint64_t{1} << shift;
  const std::uint64_t directory = (std::uint64_t{LittleEndian(bytes, 0x30, 4)} + 1) * sectorSize;
  if (directory + sectorSize > bytes.size()) return std::nullopt;
  bool workbook = false;
  for (std::uint64_t entry = directory; entry < directory + sectorSize; entry += 128) {
    // The name: UTF-16LE, its length in bytes with the terminating NUL.
    const std::uint32_t length = LittleEndian(bytes, static_cast<std::size_t>(entry) + 0x40, 2);
    if (length < 2 || length > 64) continue;
    std::string name;
    for (std::uint32_t i = 0; i + 2 < length; i += 2) name += bytes[static_cast<std::size_t>(entry) + i];
    if (name == "EncryptedPackage" || name == "EncryptionInfo") return InputKind::EncryptedWorkbook;
    workbook = workbook || name == "Workbook" || name == "Book";
  }
  return workbook ? InputKind::OldExcel : InputKind::OtherCompoundFile;
}

bool EndsWith(std::string_view name, std::string_view ending) {
  if (name.size() < ending.size()) return false;
  for (std::size_t i = 0; i < ending.size(); ++i) {
    const char c = name[name.size() - ending.size() + i];
    if ((c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c) != ending[i]) return false;
  }
  return true;
}

// Whether text given without --column is a table (CSV or TSV, its column
// to be found) rather than a list of one number a line, by its first lines:
// one of them holds a field named as a column of ID numbers is, or two
// lines in a row hold the delimiter as often (the first lines may be a
// title without it), or the first holds the delimiter and a line holds a
// number as one field among others. A list of numbers, whatever bytes its
// lines hold, stays a list.
bool LooksLikeTable(std::string_view firstBytes, const SourceChoice& choice, bool utf16) {
  if (choice.HeaderRow || choice.Delimiter) return true;
  const char delimiter = utf16 ? '\t' : ',';
  bool delimited = false;
  std::size_t previousFields = 0;
  std::string_view rest = firstBytes;
  for (std::size_t line = 0; line < kHeaderSearchRows && !rest.empty(); ++line) {
    const std::size_t end = std::min(rest.find_first_of("\r\n"), rest.size());
    std::string utf8;
    AppendUtf8From(utf16 ? InputEncoding::Utf8 : choice.Encoding, rest.substr(0, end), utf8);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    if (utf8.starts_with(utf8::kByteOrderMark)) utf8.erase(0, utf8::kByteOrderMark.size());
    const std::size_t fields = static_cast<std::size_t>(std::count(utf8.begin(), utf8.end(), delimiter)) + 1;
    if (fields > 1 && fields == previousFields) return true;
    previousFields = fields;
    if (line == 0) delimited = fields > 1;
    const bool wholeLineNumber = !delimited || LooksLikeIdNumber(utf8);
    for (std::size_t at = 0; at <= utf8.size();) {
      const std::size_t next = std::min(utf8.find(delimiter, at), utf8.size());
      std::string field = utf8.substr(at, next - at);
      if (field.size() >= 2 && field.front() == '"' && field.back() == '"') field = field.substr(1, field.size() - 2);
      const std::string key = HeaderKey(field);
      for (const std::string_view name : checker_texts::kUsualColumnNames) {
        if (HeaderKey(name) == key) return true;
      }
      if (!wholeLineNumber && LooksLikeIdNumber(field)) return true;
      at = next + 1;
    }
  }
  return false;
}

}  // namespace

InputKind KindOfInput(std::string_view firstBytes, std::string_view name) {
  if (firstBytes.starts_with(kZip)) {
    // An OpenDocument file begins with its type, stored first in the zip.
    if (firstBytes.size() >= 38 && firstBytes.substr(30, 8) == "mimetype" &&
        firstBytes.substr(38).starts_with("application/vnd.oasis.opendocument.spreadsheet")) {
      return InputKind::OpenDocument;
    }
    return InputKind::Workbook;
  }
  if (firstBytes.starts_with(kCompoundFile)) {
    // The directory is almost always in the first block read; when it is
    // not, the name tells what the file most likely is.
    if (const std::optional<InputKind> kind = KindOfCompoundFile(firstBytes)) return *kind;
    return EndsWith(name, ".xls")    ? InputKind::OldExcel
           : EndsWith(name, ".xlsx") ? InputKind::EncryptedWorkbook
                                     : InputKind::OtherCompoundFile;
  }
  if (firstBytes.starts_with(kGzip)) return EndsWith(name, ".gnumeric") ? InputKind::Gnumeric : InputKind::Gzip;
  return InputKind::Text;
}

Result<std::unique_ptr<RowSource>> OpenSource(InputFile file, const SourceChoice& choice, Tally& tally,
                                              std::function<void()> beforeWait) {
  BlockInput input(file.File(), choice.Encoding == InputEncoding::Utf8, std::move(beforeWait));
  input.Start();
  const std::string_view firstBytes(input.Data() + input.pos, input.end - input.pos);
  const auto refused = [&file](std::string_view what) {
    return Failure{checker_texts::NotReadHere(file.Name(), what)};
  };
  switch (KindOfInput(firstBytes, file.Name())) {
    case InputKind::Text: break;
    case InputKind::Workbook: return OpenWorkbookSource(std::move(file), input, choice, tally);
    case InputKind::OldExcel: return refused(checker_texts::kOldExcel);
    case InputKind::EncryptedWorkbook: return refused(checker_texts::kEncryptedWorkbook);
    case InputKind::OtherCompoundFile: return refused(checker_texts::kCompoundFile);
    case InputKind::OpenDocument: return refused(checker_texts::kOpenDocument);
    case InputKind::Gnumeric: return refused(checker_texts::kGnumeric);
    case InputKind::Gzip: return refused(checker_texts::kGzip);
  }
  if (choice.Sheet) tally.Say(checker_texts::SheetOnlyForWorkbooks(file.Name()));
  if (choice.Column || LooksLikeTable(firstBytes, choice, input.Utf16())) {
    return OpenCsvSource(std::move(file), std::move(input), choice, tally);
  }
  return OpenLineSource(std::move(file), std::move(input), choice);
}

}  // namespace quenlay::checker

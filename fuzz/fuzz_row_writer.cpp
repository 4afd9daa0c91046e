// fuzz_row_writer: the checker's RowFields and RowWriter (CSV, TSV, JSON
// Lines) on rows of any text, their output read back by strict readers
// written here.
//
// Input (FuzzedDataProvider): the layout (0 to 64 columns of the input's own
// and their names, whether the file and the normalised fields are there),
// then for two rows the line number, status, kind of number, check
// character, sex, date test, the shape of the number and date fields and
// the count of the row's own fields; then the texts of the column names and
// the rows' own fields, file names, inputs, messages, hints, normalised
// fields and nationalities, and of one set of region names, which both rows
// share (the second row may also have none). A text is taken from the input, and may be that text repeated, up
// to 100 KB: long names in many columns are what a writer's room for a row
// must hold. The two rows are written in each format in turn, after the
// header.
//
// Read back, every format must give the header's field names (CSV, TSV) or
// the keys (JSON) and for each row exactly its fields as text: the row's
// own fields (missing ones empty), the line number in decimal, the status
// name, empty fields where the row has none, and the texts as given, except
// that in CSV and TSV a field from the input (a column's name or value, the
// file, the input) that begins with =, +, -, @, a tab, CR or NUL has a '
// before it, and a NUL in CSV is written \0. A check field named as one of
// the columns (ASCII case and surrounding spaces aside) takes the prefix
// quenlay_ as many times as it takes to be unique; in JSON, unnamed and
// repeated columns are column_N.
// The readers are strict: CSV (RFC 4180) allows a double quote, CR or LF
// only inside quotes and nothing after a closing quote but a comma or the
// line end; TSV allows no CR or NUL and no backslash but the five escapes;
// JSON allows no control byte inside a string, and each line must be one
// object with the field names in order.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "checker/row_fields.h"
#include "checker/row_writer.h"
#include "fuzz_support.h"

namespace {

using namespace quenlay;
using namespace quenlay::fuzz;
using checker::CheckedRow;
using checker::OutputFormat;
using checker::RowStatus;

const char* const kCheckNames[] = {"file",       "line",     "input",         "status", "message",     "hint",
                                   "normalized", "number18", "check",         "kind",   "nationality", "province",
                                   "city",       "county",   "county_source", "sex",    "birth_date",  "date_valid"};
const char* const kKindNames[] = {"resident", "hk_macao_permit", "taiwan_permit", "foreign_permanent"};
const char* const kStatusNames[] = {"ok",           "wrong_check",      "wrong_length",   "not_digits",
                                    "bad_encoding", "stored_as_number", "stored_as_date", "formula"};

using Fields = std::vector<std::string>;

// The longest text made: 100 KB.
constexpr std::size_t kLongest = 100 * 1024;

// ------------------------------------------------------------------ readers

[[noreturn]] void Unreadable(const char* format, const std::string& why, std::string_view output) {
  Fail("readable output", __FILE__, __LINE__, std::string(format) + ": " + why + "\noutput: " + Hex(output));
}

std::vector<Fields> ReadCsv(std::string_view out) {
  std::vector<Fields> rows;
  std::size_t i = 0;
  while (i < out.size()) {
    Fields row;
    for (;;) {
      std::string field;
      if (i < out.size() && out[i] == '"') {
        ++i;
        for (;;) {
          if (i >= out.size()) Unreadable("CSV", "quote not closed", out);
          if (out[i] == '"') {
            if (i + 1 < out.size() && out[i + 1] == '"') {
              field += '"';
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          field += out[i++];
        }
        if (i >= out.size() || (out[i] != ',' && out[i] != '\n')) Unreadable("CSV", "text after a closing quote", out);
      } else {
        while (i < out.size() && out[i] != ',' && out[i] != '\n') {
          if (out[i] == '"' || out[i] == '\r') Unreadable("CSV", "quote or CR in a field without quotes", out);
          field += out[i++];
        }
      }
      row.push_back(std::move(field));
      if (i >= out.size()) Unreadable("CSV", "last line without LF", out);
      if (out[i++] == '\n') break;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<Fields> ReadTsv(std::string_view out) {
  std::vector<Fields> rows;
  std::size_t i = 0;
  while (i < out.size()) {
    Fields row(1);
    for (;;) {
      if (i >= out.size()) Unreadable("TSV", "last line without LF", out);
      const char c = out[i++];
      if (c == '\n') break;
      if (c == '\t') {
        row.emplace_back();
      } else if (c == '\r' || c == '\0') {
        Unreadable("TSV", "CR or NUL as it stands", out);
      } else if (c == '\\') {
        if (i >= out.size()) Unreadable("TSV", "backslash at the end", out);
        switch (out[i++]) {
          case '\\': row.back() += '\\'; break;
          case 't': row.back() += '\t'; break;
          case 'n': row.back() += '\n'; break;
          case 'r': row.back() += '\r'; break;
          case '0': row.back() += '\0'; break;
          default: Unreadable("TSV", "unknown escape", out);
        }
      } else {
        row.back() += c;
      }
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

class JsonLine {
 public:
  JsonLine(std::string_view line, std::string_view whole) : line_(line), whole_(whole) {}

  // The object's values in order, each as text: strings unescaped, other
  // values as written; the keys must be `names`.
  Fields Read(const Fields& names) {
    Fields values;
    Expect('{');
    for (std::size_t k = 0; k < names.size(); ++k) {
      if (k > 0) Expect(',');
      if (String() != names[k]) Fail("key " + Hex(names[k]));
      Expect(':');
      values.push_back(Peek() == '"' ? String() : Bare());
    }
    Expect('}');
    if (i_ != line_.size()) Fail("text after the object");
    return values;
  }

 private:
  [[noreturn]] void Fail(const std::string& why) {
    Unreadable("JSON", why + " at " + std::to_string(i_) + " of line " + Hex(line_), whole_);
  }
  char Peek() { return i_ < line_.size() ? line_[i_] : '\0'; }
  void Expect(char c) {
    if (Peek() != c) Fail(std::string("expected ") + c);
    ++i_;
  }
  std::string Bare() {
    std::string value;
    while (i_ < line_.size() && line_[i_] != ',' && line_[i_] != '}') value += line_[i_++];
    if (value != "true" && value != "false" && value != "null" &&
        (value.empty() || value.find_first_not_of("0123456789") != std::string::npos ||
         (value[0] == '0' && value.size() > 1))) {
      Fail("value " + value);
    }
    return value;
  }
  unsigned Hex4() {
    if (i_ + 4 > line_.size()) Fail("short \\u");
    unsigned value = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = line_[i_++];
      value <<= 4;
      if (c >= '0' && c <= '9')
        value |= c - '0';
      else if (c >= 'a' && c <= 'f')
        value |= c - 'a' + 10;
      else if (c >= 'A' && c <= 'F')
        value |= c - 'A' + 10;
      else
        Fail("bad \\u digit");
    }
    return value;
  }
  std::string String() {
    Expect('"');
    std::string value;
    for (;;) {
      if (i_ >= line_.size()) Fail("string not closed");
      const char c = line_[i_++];
      if (c == '"') return value;
      if (static_cast<unsigned char>(c) < 0x20) Fail("control byte in a string");
      if (c != '\\') {
        value += c;
        continue;
      }
      if (i_ >= line_.size()) Fail("backslash at the end");
      switch (line_[i_++]) {
        case '"': value += '"'; break;
        case '\\': value += '\\'; break;
        case '/': value += '/'; break;
        case 'b': value += '\b'; break;
        case 'f': value += '\f'; break;
        case 'n': value += '\n'; break;
        case 'r': value += '\r'; break;
        case 't': value += '\t'; break;
        case 'u': {
          unsigned c1 = Hex4();
          if (c1 >= 0xD800 && c1 <= 0xDBFF) {
            if (line_.substr(i_, 2) != "\\u") Fail("lone high surrogate");
            i_ += 2;
            const unsigned c2 = Hex4();
            if (c2 < 0xDC00 || c2 > 0xDFFF) Fail("bad low surrogate");
            c1 = 0x10000 + ((c1 - 0xD800) << 10) + (c2 - 0xDC00);
          } else if (c1 >= 0xDC00 && c1 <= 0xDFFF) {
            Fail("lone low surrogate");
          }
          value += EncodeUtf8(c1);
          break;
        }
        default: Fail("unknown escape");
      }
    }
  }

  std::string_view line_;
  std::string_view whole_;
  std::size_t i_ = 0;
};

std::vector<Fields> ReadJsonLines(std::string_view out, const Fields& names) {
  std::vector<Fields> rows;
  std::size_t start = 0;
  while (start < out.size()) {
    const std::size_t end = out.find('\n', start);
    if (end == std::string_view::npos) Unreadable("JSON", "last line without LF", out);
    rows.push_back(JsonLine(out.substr(start, end - start), out).Read(names));
    start = end + 1;
  }
  return rows;
}

// ------------------------------------------------------------------ rows

struct Layout {
  Fields columns;
  bool file = false;
  bool normalized = false;
};

struct Row {
  std::uint64_t line = 0;
  RowStatus status = RowStatus::Ok;
  Fields own;  // the row's own fields, fewer or more than the columns
  std::string file, input, message, hint, normalized, number18, birthDate, nationality;
  char check = 0;
  int kind = 0;  // an IdKind
  std::string_view sex;
  std::optional<bool> dateValid;
  bool withRegion = true;
};

// Whether the writer may be told that `text` is plain: no control byte, DEL,
// comma, double quote or backslash.
bool Plain(std::string_view text) {
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F || c == ',' || c == '"' || c == '\\') return false;
  }
  return true;
}

std::string Trimmed(const std::string& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= 0x20) ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 0x20) --end;
  return text.substr(begin, end - begin);
}

std::string AsciiLower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

bool Used(const Layout& layout, std::size_t field) {
  return (field != 0 || layout.file) && (field != 6 || layout.normalized);
}

// The check fields' names, with the prefix a clash asks for.
Fields CheckNames(const Layout& layout) {
  std::string prefix;
  for (bool clash = true; clash;) {
    clash = false;
    for (const std::string& column : layout.columns) {
      for (std::size_t field = 0; field < std::size(kCheckNames); ++field) {
        clash = clash || (Used(layout, field) && AsciiLower(Trimmed(column)) == prefix + kCheckNames[field]);
      }
    }
    if (clash) prefix += "quenlay_";
  }
  Fields names;
  for (std::size_t field = 0; field < std::size(kCheckNames); ++field) {
    if (Used(layout, field)) names.push_back(prefix + kCheckNames[field]);
  }
  return names;
}

// A field from the input, as CSV and TSV write it: with a ' before what a
// spreadsheet program would run as a formula.
std::string Guarded(const std::string& text, OutputFormat format) {
  if (format == OutputFormat::Jsonl || text.empty()) return text;
  return std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos || text[0] == '\0' ? "'" + text : text;
}

// A field as read back: CSV writes NUL as \0.
std::string AsRead(std::string text, OutputFormat format) {
  if (format != OutputFormat::Csv) return text;
  std::string read;
  for (char c : text) read += c == '\0' ? std::string("\\0") : std::string(1, c);
  return read;
}

// The header's names (CSV, TSV) or the keys (JSON).
Fields Names(const Layout& layout, OutputFormat format) {
  Fields names;
  for (std::size_t i = 0; i < layout.columns.size(); ++i) {
    const std::string& name = layout.columns[i];
    if (format == OutputFormat::Jsonl) {
      const bool seen = std::find(names.begin(), names.end(), name) != names.end();
      names.push_back(name.empty() || seen ? "column_" + std::to_string(i + 1) : name);
    } else {
      names.push_back(AsRead(Guarded(name, format), format));
    }
  }
  for (const std::string& name : CheckNames(layout)) names.push_back(name);
  return names;
}

Fields Expected(const Layout& layout, const Row& row, const checker::RegionText& region, OutputFormat format) {
  const bool json = format == OutputFormat::Jsonl;
  const auto input = [&](const std::string& text) { return AsRead(Guarded(text, format), format); };
  const auto text = [&](const std::string& value) { return AsRead(value, format); };
  Fields fields;
  for (std::size_t i = 0; i < layout.columns.size(); ++i) fields.push_back(input(i < row.own.size() ? row.own[i] : ""));
  if (layout.file) fields.push_back(input(row.file));
  fields.push_back(std::to_string(row.line));
  fields.push_back(input(row.input));
  fields.push_back(kStatusNames[static_cast<int>(row.status)]);
  fields.push_back(text(row.message));
  fields.push_back(text(row.hint));
  if (layout.normalized) fields.push_back(text(row.normalized));
  fields.push_back(row.number18);
  fields.push_back(row.check ? std::string(1, row.check) : std::string());
  // The kind of a row with a number; the nationality as given.
  fields.push_back(row.number18.empty() ? std::string() : kKindNames[row.kind]);
  fields.push_back(text(row.nationality));
  for (const std::string* name : {&region.Province, &region.City, &region.County, &region.CountySource}) {
    fields.push_back(row.withRegion ? text(*name) : std::string());
  }
  fields.push_back(std::string(row.sex));
  fields.push_back(row.birthDate);
  fields.push_back(row.dateValid ? (*row.dateValid ? "true" : "false") : json ? "null" : "");
  return fields;
}

std::string Show(const Fields& fields, const Fields& names) {
  std::string shown;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    shown += "\n    " + (i < names.size() ? Hex(names[i]) : "?") + ": " + Hex(fields[i]);
  }
  return shown;
}

Layout MakeLayout(FuzzedDataProvider& provider) {
  Layout layout;
  layout.columns.resize(provider.ConsumeIntegralInRange<std::size_t>(0, 64));
  layout.file = provider.ConsumeBool();
  layout.normalized = provider.ConsumeBool();
  return layout;
}

Row MakeRow(FuzzedDataProvider& provider) {
  Row row;
  row.line = provider.ConsumeIntegral<std::uint64_t>();
  row.status = static_cast<RowStatus>(provider.ConsumeIntegralInRange<int>(0, std::size(kStatusNames) - 1));
  if (provider.ConsumeBool()) {
    for (int i = 0; i < 17; ++i) row.number18 += static_cast<char>('0' + provider.ConsumeIntegralInRange<int>(0, 9));
    row.number18 += provider.ConsumeBool() ? 'X' : '7';
  }
  row.kind = provider.ConsumeIntegralInRange<int>(0, std::size(kKindNames) - 1);
  const int check = provider.ConsumeIntegralInRange<int>(0, 11);
  row.check = check == 0 ? 0 : check == 11 ? 'X' : static_cast<char>('0' + check - 1);
  static constexpr std::string_view kSexes[] = {"", "男", "女"};
  row.sex = kSexes[provider.ConsumeIntegralInRange<int>(0, 2)];
  if (provider.ConsumeBool()) {
    const int y = provider.ConsumeIntegralInRange<int>(0, 9999);
    const int m = provider.ConsumeIntegralInRange<int>(0, 99);
    const int d = provider.ConsumeIntegralInRange<int>(0, 99);
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", y, m, d);
    row.birthDate = date;
  }
  const int dateValid = provider.ConsumeIntegralInRange<int>(0, 2);
  if (dateValid > 0) row.dateValid = dateValid == 2;
  row.withRegion = provider.ConsumeBool();
  row.own.resize(provider.ConsumeIntegralInRange<std::size_t>(0, 4));
  return row;
}

void Fill(CheckedRow& checked, const Row& row, const checker::RegionText& region) {
  checked.Status = row.status;
  checked.Input = row.input;
  // What the checker tells of numbers read as they stand: digits, perhaps a last X.
  const std::string_view body = std::string_view(row.input).substr(0, row.input.empty() ? 0 : row.input.size() - 1);
  checked.PlainInput = !row.input.empty() && body.find_first_not_of("0123456789") == std::string_view::npos &&
                       std::string_view("0123456789Xx").find(row.input.back()) != std::string_view::npos;
  checked.Message = row.message;
  checked.PlainMessage = Plain(row.message);
  checked.Hint = row.hint;
  checked.Normalized = row.normalized;
  checked.Number18 = row.number18;
  checked.Check = row.check;
  checked.Kind = static_cast<IdKind>(row.kind);
  checked.Nationality = row.nationality;
  checked.Region = row.withRegion ? &region : nullptr;
  checked.Sex = row.sex;
  checked.BirthDate = row.birthDate;
  checked.DateValid = row.dateValid;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  Layout layout = MakeLayout(provider);
  Row rows[2] = {MakeRow(provider), MakeRow(provider)};
  rows[0].withRegion = true;
  checker::RegionText region;
  std::vector<std::string*> texts;
  for (std::string& name : layout.columns) texts.push_back(&name);
  for (Row& row : rows) {
    for (std::string& field : row.own) texts.push_back(&field);
    for (std::string* text : {&row.file, &row.input, &row.message, &row.hint, &row.normalized, &row.nationality}) {
      texts.push_back(text);
    }
  }
  for (std::string* text : {&region.Province, &region.City, &region.County, &region.CountySource})
    texts.push_back(text);
  // Names that clash with the check fields come often enough to be tried.
  static const char* const kClashing[] = {"line", " Status", "QUENLAY_hint", "quenlay_quenlay_input", "=1+1", ""};
  for (std::string& name : layout.columns) {
    if (provider.ConsumeBool())
      name = kClashing[provider.ConsumeIntegralInRange<std::size_t>(0, std::size(kClashing) - 1)];
  }
  for (std::string* text : texts) {
    if (!text->empty()) continue;
    *text = provider.ConsumeRandomLengthString(2000);
    if (!text->empty() && provider.ConsumeBool()) {
      const std::string once = *text;
      const std::size_t times = provider.ConsumeIntegralInRange<std::size_t>(1, kLongest / once.size());
      for (std::size_t i = 1; i < times; ++i) *text += once;
    }
  }
  region.Plain = Plain(region.Province) && Plain(region.City) && Plain(region.County) && Plain(region.CountySource);

  for (OutputFormat format : {OutputFormat::Csv, OutputFormat::Jsonl, OutputFormat::Tsv, OutputFormat::Csv}) {
    checker::OutputBuffer buffer;
    checker::RowFields fields(checker::RowLayout{layout.columns, layout.file, layout.normalized});
    checker::RowWriter writer(format, buffer, fields.Names(), fields.InputColumnCount());
    writer.Header();
    for (const Row& row : rows) {
      CheckedRow checked;
      Fill(checked, row, region);
      writer.Row(fields.Values(checker::RowOrigin{row.file, row.line, &row.own}, checked));
    }
    const std::string_view out = buffer.View();
    const char* const name = format == OutputFormat::Csv ? "CSV" : format == OutputFormat::Tsv ? "TSV" : "JSON";
    const Fields names = Names(layout, format);
    std::vector<Fields> read = format == OutputFormat::Csv   ? ReadCsv(out)
                               : format == OutputFormat::Tsv ? ReadTsv(out)
                                                             : ReadJsonLines(out, names);
    if (format != OutputFormat::Jsonl) {
      FUZZ_CHECK(!read.empty() && read.front() == names,
                 std::string(name) + " header:" + (read.empty() ? "" : Show(read.front(), names)) + "\n  expected" +
                     Show(names, names));
      read.erase(read.begin());
    }
    FUZZ_CHECK(read.size() == 2,
               std::string(name) + ": " + std::to_string(read.size()) + " rows read back, expected 2");
    for (std::size_t i = 0; i < 2; ++i) {
      const Fields expected = Expected(layout, rows[i], region, format);
      FUZZ_CHECK(read[i] == expected, std::string(name) + " row " + std::to_string(i + 1) + " read back as" +
                                          Show(read[i], names) + "\n  expected" + Show(expected, names));
    }
  }
  return 0;
}

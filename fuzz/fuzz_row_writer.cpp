// fuzz_row_writer: the checker's RowWriter (CSV, TSV, JSON Lines) on rows of
// any text, its output read back by strict readers written here.
//
// Input (FuzzedDataProvider): the line number, status, check character, sex,
// date test and shape of the number and date fields, then the texts of two
// rows' input and message and of one set of region names, which both rows
// share (the second row may also have none). The two rows are written in
// each format in turn, after the header, so the region's cached written form
// must follow the format.
//
// Read back, every format must give the header's field names (CSV, TSV) and
// for each row exactly its fields as text: the line number in decimal, the
// status name, empty fields where the row has none, and the texts as given.
// The readers are strict: CSV (RFC 4180) allows a double quote, CR or LF
// only inside quotes and nothing after a closing quote but a comma or the
// line end; TSV allows no CR or NUL and no backslash but the five escapes;
// JSON allows no control byte inside a string, and each line must be one
// object with the field names in order.
#include <fuzzer/FuzzedDataProvider.h>

#include <optional>
#include <string>
#include <vector>

#include "checker/row_writer.h"
#include "fuzz_support.h"

namespace {

using namespace quenlay;
using namespace quenlay::fuzz;
using checker::CheckedRow;
using checker::OutputFormat;
using checker::RowStatus;

const std::vector<std::string> kNames = {"line",  "input",      "status",    "message", "number18",
                                         "check", "province",   "city",      "county",  "county_source",
                                         "sex",   "birth_date", "date_valid"};
const char* const kStatusNames[] = {"ok", "wrong_check", "wrong_length", "not_digits", "bad_encoding"};

using Fields = std::vector<std::string>;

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
  // values as written; the keys must be kNames.
  Fields Read() {
    Fields values;
    Expect('{');
    for (std::size_t k = 0; k < kNames.size(); ++k) {
      if (k > 0) Expect(',');
      if (String() != kNames[k]) Fail("key " + kNames[k]);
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
          if (c1 < 0x80) {
            value += static_cast<char>(c1);
          } else if (c1 < 0x800) {
            value += static_cast<char>(0xC0 | c1 >> 6);
            value += static_cast<char>(0x80 | (c1 & 0x3F));
          } else if (c1 < 0x10000) {
            value += static_cast<char>(0xE0 | c1 >> 12);
            value += static_cast<char>(0x80 | (c1 >> 6 & 0x3F));
            value += static_cast<char>(0x80 | (c1 & 0x3F));
          } else {
            value += static_cast<char>(0xF0 | c1 >> 18);
            value += static_cast<char>(0x80 | (c1 >> 12 & 0x3F));
            value += static_cast<char>(0x80 | (c1 >> 6 & 0x3F));
            value += static_cast<char>(0x80 | (c1 & 0x3F));
          }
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

std::vector<Fields> ReadJsonLines(std::string_view out) {
  std::vector<Fields> rows;
  std::size_t start = 0;
  while (start < out.size()) {
    const std::size_t end = out.find('\n', start);
    if (end == std::string_view::npos) Unreadable("JSON", "last line without LF", out);
    rows.push_back(JsonLine(out.substr(start, end - start), out).Read());
    start = end + 1;
  }
  return rows;
}

// ------------------------------------------------------------------ rows

struct RowFields {
  std::uint64_t line = 0;
  RowStatus status = RowStatus::Ok;
  std::string input, message, number18, birthDate;
  char check = 0;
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

Fields Expected(const RowFields& row, const checker::RegionText& region, OutputFormat format) {
  const bool json = format == OutputFormat::Jsonl;
  const std::string dateValid = row.dateValid ? (*row.dateValid ? "true" : "false") : json ? "null" : "";
  return {std::to_string(row.line),
          row.input,
          kStatusNames[static_cast<int>(row.status)],
          row.message,
          row.number18,
          row.check ? std::string(1, row.check) : std::string(),
          row.withRegion ? region.Province : std::string(),
          row.withRegion ? region.City : std::string(),
          row.withRegion ? region.County : std::string(),
          row.withRegion ? region.CountySource : std::string(),
          std::string(row.sex),
          row.birthDate,
          dateValid};
}

std::string Show(const Fields& fields) {
  std::string shown;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    shown += "\n    " + (i < kNames.size() ? kNames[i] : "?") + ": " + Hex(fields[i]);
  }
  return shown;
}

RowFields MakeRow(FuzzedDataProvider& provider) {
  RowFields row;
  row.line = provider.ConsumeIntegral<std::uint64_t>();
  row.status = static_cast<RowStatus>(provider.ConsumeIntegralInRange<int>(0, 4));
  if (provider.ConsumeBool()) {
    for (int i = 0; i < 17; ++i) row.number18 += static_cast<char>('0' + provider.ConsumeIntegralInRange<int>(0, 9));
    row.number18 += provider.ConsumeBool() ? 'X' : '7';
  }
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
  return row;
}

void Fill(CheckedRow& checked, const RowFields& row, const checker::RegionText& region) {
  checked.Status = row.status;
  checked.Input = row.input;
  checked.Message = row.message;
  checked.PlainMessage = Plain(row.message);
  checked.Number18 = row.number18;
  checked.Check = row.check;
  checked.Region = row.withRegion ? &region : nullptr;
  checked.Sex = row.sex;
  checked.BirthDate = row.birthDate;
  checked.DateValid = row.dateValid;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  RowFields rows[2] = {MakeRow(provider), MakeRow(provider)};
  rows[0].withRegion = true;
  checker::RegionText region;
  for (std::string* text : {&rows[0].input, &rows[0].message, &region.Province, &region.City, &region.County,
                            &region.CountySource, &rows[1].input, &rows[1].message}) {
    *text = provider.ConsumeRandomLengthString(2000);
  }

  for (OutputFormat format : {OutputFormat::Csv, OutputFormat::Jsonl, OutputFormat::Tsv, OutputFormat::Csv}) {
    checker::OutputBuffer buffer;
    checker::RowWriter writer(format, buffer);
    writer.Header();
    for (const RowFields& row : rows) {
      CheckedRow checked;
      Fill(checked, row, region);
      writer.Row(row.line, checked);
    }
    const std::string_view out = buffer.View();
    const char* const name = format == OutputFormat::Csv ? "CSV" : format == OutputFormat::Tsv ? "TSV" : "JSON";
    std::vector<Fields> read = format == OutputFormat::Csv   ? ReadCsv(out)
                               : format == OutputFormat::Tsv ? ReadTsv(out)
                                                             : ReadJsonLines(out);
    if (format != OutputFormat::Jsonl) {
      FUZZ_CHECK(!read.empty() && read.front() == kNames,
                 std::string(name) + " header:" + (read.empty() ? "" : Show(read.front())));
      read.erase(read.begin());
    }
    FUZZ_CHECK(read.size() == 2,
               std::string(name) + ": " + std::to_string(read.size()) + " rows read back, expected 2");
    for (std::size_t i = 0; i < 2; ++i) {
      const Fields expected = Expected(rows[i], region, format);
      FUZZ_CHECK(read[i] == expected, std::string(name) + " row " + std::to_string(i + 1) + " read back as" +
                                          Show(read[i]) + "\n  expected" + Show(expected));
    }
  }
  return 0;
}

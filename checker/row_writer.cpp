#include "checker/row_writer.h"

#include <charconv>
#include <cstring>

namespace quenlay::checker {

namespace {

char* Copy(char* p, std::string_view text) {
  if (text.empty()) return p;  // an empty view may have no data at all
  std::memcpy(p, text.data(), text.size());
  return p + text.size();
}

// The bytes that make a CSV field need quotes: comma, double quote, CR, LF.
struct CsvSpecials {
  bool byByte[256] = {};
  constexpr CsvSpecials() {
    for (unsigned char c : {',', '"', '\n', '\r'}) byByte[c] = true;
  }
};
constexpr CsvSpecials kCsvSpecials;

bool NeedsCsvQuotes(std::string_view value) {
  for (char c : value) {
    if (kCsvSpecials.byByte[static_cast<unsigned char>(c)]) return true;
  }
  return false;
}

char* Csv(char* p, std::string_view value) {
  if (!NeedsCsvQuotes(value)) return Copy(p, value);
  *p++ = '"';
  for (char c : value) {
    if (c == '"') *p++ = '"';
    *p++ = c;
  }
  *p++ = '"';
  return p;
}

char* Tsv(char* p, std::string_view value) {
  for (char c : value) {
    switch (c) {
      case '\\':
        *p++ = '\\';
        *p++ = '\\';
        break;
      case '\t':
        *p++ = '\\';
        *p++ = 't';
        break;
      case '\n':
        *p++ = '\\';
        *p++ = 'n';
        break;
      case '\r':
        *p++ = '\\';
        *p++ = 'r';
        break;
      case '\0':
        *p++ = '\\';
        *p++ = '0';
        break;
      default: *p++ = c;
    }
  }
  return p;
}

char* Json(char* p, std::string_view value) {
  static constexpr char kHex[] = "0123456789abcdef";
  *p++ = '"';
  for (char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && c != '"' && c != '\\') {
      *p++ = c;
      continue;
    }
    *p++ = '\\';
    switch (c) {
      case '"': *p++ = '"'; break;
      case '\\': *p++ = '\\'; break;
      case '\b': *p++ = 'b'; break;
      case '\f': *p++ = 'f'; break;
      case '\n': *p++ = 'n'; break;
      case '\r': *p++ = 'r'; break;
      case '\t': *p++ = 't'; break;
      default:
        p = Copy(p, "u00");
        *p++ = kHex[byte >> 4];
        *p++ = kHex[byte & 0xF];
    }
  }
  *p++ = '"';
  return p;
}

}  // namespace

void OutputBuffer::Grow(std::size_t bytes) {
  const std::size_t capacity = std::max(capacity_ * 2, size_ + bytes + 4096);
  auto data = std::make_unique<char[]>(capacity);
  if (size_ > 0) std::memcpy(data.get(), data_.get(), size_);
  data_ = std::move(data);
  capacity_ = capacity;
}

void RowWriter::Header() {
  if (format_ == OutputFormat::Jsonl) return;
  char* p = out_.Reserve(256);
  for (std::size_t i = 0; i < std::size(kFieldNames); ++i) {
    if (i > 0) *p++ = format_ == OutputFormat::Csv ? ',' : '\t';
    p = Copy(p, kFieldNames[i]);
  }
  *p++ = '\n';
  out_.Commit(p);
}

// The province, city, county and county source fields with the separators
// before them, quoted or escaped for `format`.
void WriteRegion(const RegionText& region, OutputFormat format) {
  std::string& out = region.Written;
  out.clear();
  const std::string_view values[kRegionFieldCount] = {region.Province, region.City, region.County, region.CountySource};
  std::string field;
  for (std::size_t i = 0; i < std::size(values); ++i) {
    field.resize(6 * values[i].size() + 2);
    char* const begin = field.data();
    char* end = begin;
    switch (format) {
      case OutputFormat::Csv: end = Csv(begin, values[i]); break;
      case OutputFormat::Tsv: end = Tsv(begin, values[i]); break;
      case OutputFormat::Jsonl: end = Json(begin, values[i]); break;
    }
    if (format == OutputFormat::Jsonl) {
      out.append(",\"").append(kFieldNames[kProvince + i]).append("\":");
    } else {
      out += format == OutputFormat::Csv ? ',' : '\t';
    }
    out.append(begin, end);
  }
  region.WrittenFormat = static_cast<int>(format);
}

void RowWriter::Row(std::uint64_t line, const CheckedRow& row) {
  const std::string_view empty;
  const std::string_view check = row.Check ? std::string_view(&row.Check, 1) : empty;
  const std::string_view dateValid =
      row.DateValid ? (*row.DateValid ? "true" : "false") : (format_ == OutputFormat::Jsonl ? "null" : "");
  const RegionText* region = row.Region;
  if (region && region->WrittenFormat != static_cast<int>(format_)) WriteRegion(*region, format_);
  // Room for the worst case: every byte escaped as \u00XX.
  char* p = out_.Reserve(6 * (row.Input.size() + row.Message.size()) + (region ? region->Written.size() : 0) + 512);

  // The status, number, check character, sex, date and date test are made of
  // letters, digits, "-" and 男 or 女, written as they stand.
  if (format_ == OutputFormat::Jsonl) {
    const auto name = [&p](std::size_t index) {
      *p++ = ',';
      *p++ = '"';
      p = Copy(p, kFieldNames[index]);
      *p++ = '"';
      *p++ = ':';
    };
    const auto plain = [&p](std::string_view value) {
      *p++ = '"';
      p = Copy(p, value);
      *p++ = '"';
    };
    p = Copy(p, "{\"line\":");
    p = std::to_chars(p, p + 24, line).ptr;
    name(kInput), p = Json(p, row.Input);
    name(kStatus), plain(StatusName(row.Status));
    name(kMessage);
    if (row.PlainMessage) {
      plain(row.Message);
    } else {
      p = Json(p, row.Message);
    }
    name(kNumber18), plain(row.Number18);
    name(kCheck), plain(check);
    if (region) {
      p = Copy(p, region->Written);
    } else {
      for (std::size_t i = kProvince; i <= kCountySource; ++i) name(i), plain(empty);
    }
    name(kSex), plain(row.Sex);
    name(kBirthDate), plain(row.BirthDate);
    name(kDateValid), p = Copy(p, dateValid);
    *p++ = '}';
  } else {
    const bool csv = format_ == OutputFormat::Csv;
    const char separator = csv ? ',' : '\t';
    const auto text = [&](std::string_view value) { return csv ? Csv(p, value) : Tsv(p, value); };
    p = std::to_chars(p, p + 24, line).ptr;
    *p++ = separator;
    p = text(row.Input);
    *p++ = separator;
    p = Copy(p, StatusName(row.Status));
    *p++ = separator;
    p = row.PlainMessage ? Copy(p, row.Message) : text(row.Message);
    *p++ = separator;
    if (row.Number18.size() == 18) {  // the usual case, copied without a call
      std::memcpy(p, row.Number18.data(), 18);
      p += 18;
    }
    *p++ = separator;
    p = Copy(p, check);
    if (region) {
      p = Copy(p, region->Written);
    } else {
      for (std::size_t i = 0; i < kRegionFieldCount; ++i) *p++ = separator;
    }
    *p++ = separator;
    p = Copy(p, row.Sex);
    *p++ = separator;
    if (row.BirthDate.size() == 10) {
      std::memcpy(p, row.BirthDate.data(), 10);
      p += 10;
    }
    *p++ = separator;
    p = Copy(p, dateValid);
  }
  *p++ = '\n';
  out_.Commit(p);
}

}  // namespace quenlay::checker

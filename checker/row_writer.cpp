#include "checker/row_writer.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>

#include "region/gbk_text.h"

namespace quenlay::checker {

namespace {

char* Copy(char* p, std::string_view text) {
  if (text.empty()) return p;  // an empty view may have no data at all
  std::memcpy(p, text.data(), text.size());
  return p + text.size();
}

// The bytes that make a CSV field need quotes: comma, double quote, CR, LF;
// and NUL, which is written \0 inside them.
struct CsvSpecials {
  bool byByte[256] = {};
  constexpr CsvSpecials() {
    for (unsigned char c : {',', '"', '\n', '\r', '\0'}) byByte[c] = true;
  }
};
constexpr CsvSpecials kCsvSpecials;

bool NeedsCsvQuotes(std::string_view value) {
  for (char c : value) {
    if (kCsvSpecials.byByte[static_cast<unsigned char>(c)]) return true;
  }
  return false;
}

// Whether a spreadsheet program would take a field as a formula: its first
// byte is =, +, -, @, a tab, CR or NUL.
bool LooksLikeFormula(std::string_view value) {
  if (value.empty()) return false;
  switch (value.front()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
    case '\0': return true;
    default: return false;
  }
}

char* Csv(char* p, std::string_view value, bool fromInput = false) {
  const bool formula = fromInput && LooksLikeFormula(value);
  if (!NeedsCsvQuotes(value)) {
    if (formula) *p++ = '\'';
    return Copy(p, value);
  }
  *p++ = '"';
  if (formula) *p++ = '\'';
  for (char c : value) {
    if (c == '"') *p++ = '"';
    if (c == '\0') {
      *p++ = '\\';
      *p++ = '0';
      continue;
    }
    *p++ = c;
  }
  *p++ = '"';
  return p;
}

char* Tsv(char* p, std::string_view value, bool fromInput = false) {
  if (fromInput && LooksLikeFormula(value)) *p++ = '\'';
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
  auto data = std::make_unique_for_overwrite<char[]>(capacity);  // not zeroed: pages are touched as text comes
  if (size_ > 0) std::memcpy(data.get(), data_.get(), size_);
  data_ = std::move(data);
  capacity_ = capacity;
}

namespace {

constexpr std::string_view kClashPrefix = "quenlay_";

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

}  // namespace

RowWriter::RowWriter(OutputFormat format, OutputBuffer& out, RowLayout layout)
    : format_(format), out_(out), layout_(std::move(layout)) {
  const auto used = [&](std::size_t field) {
    return (field != kFile || layout_.FileField) && (field != kNormalized || layout_.NormalizedField);
  };
  // The prefix of the check fields: none, or as many times "quenlay_" as it
  // takes for no name of the input's columns to be one of theirs.
  const auto clashes = [&](const std::string& prefix) {
    for (const std::string& column : layout_.InputColumns) {
      for (std::size_t field = 0; field < std::size(kFieldNames); ++field) {
        if (used(field) && SameName(TrimText(column), prefix + std::string(kFieldNames[field]))) return true;
      }
    }
    return false;
  };
  std::string prefix;
  while (clashes(prefix)) prefix += kClashPrefix;
  names_ = layout_.InputColumns;
  if (format_ == OutputFormat::Jsonl) {
    // Keys must be unique: an unnamed column, or a name met before, gets its number.
    for (std::size_t i = 0; i < names_.size(); ++i) {
      const bool seen = std::find(names_.begin(), names_.begin() + static_cast<std::ptrdiff_t>(i), names_[i]) !=
                        names_.begin() + static_cast<std::ptrdiff_t>(i);
      if (names_[i].empty() || seen) names_[i] = "column_" + std::to_string(i + 1);
    }
  }
  for (std::size_t field = 0; field < std::size(kFieldNames); ++field) {
    names_.push_back(used(field) ? prefix + std::string(kFieldNames[field]) : std::string());
  }
  // names_ holds an empty name for each check field left out.
  for (std::string& name : names_) {
    std::string json(name.size() * 6 + 4, '\0');
    char* p = json.data();
    *p++ = ',';
    p = Json(p, name);
    *p++ = ':';
    json.resize(static_cast<std::size_t>(p - json.data()));
    jsonNames_.push_back(std::move(json));
  }
  regionKey_ = static_cast<int>(format_) + 4 * static_cast<int>(prefix.size() / kClashPrefix.size());
}

void RowWriter::Header() {
  if (format_ == OutputFormat::Jsonl) return;
  const std::size_t columns = layout_.InputColumns.size();
  std::size_t bytes = 16;
  for (const std::string& name : names_) bytes += 2 * name.size() + 4;
  char* p = out_.Reserve(bytes);
  bool first = true;
  for (std::size_t i = 0; i < names_.size(); ++i) {
    if (i >= columns && names_[i].empty()) continue;  // a check field left out
    if (!first) *p++ = format_ == OutputFormat::Csv ? ',' : '\t';
    first = false;
    p = format_ == OutputFormat::Csv ? Csv(p, names_[i], i < columns) : Tsv(p, names_[i], i < columns);
  }
  *p++ = '\n';
  out_.Commit(p);
}

// The province, city, county and county source fields with the separators
// (or the names) before them, quoted or escaped for `format`.
void RowWriter::WriteRegion(const RegionText& region) const {
  std::string& out = region.Written;
  out.clear();
  const std::string_view values[kRegionFieldCount] = {region.Province, region.City, region.County, region.CountySource};
  std::string field;
  for (std::size_t i = 0; i < std::size(values); ++i) {
    field.resize(6 * values[i].size() + 2);
    char* const begin = field.data();
    char* end = begin;
    switch (format_) {
      case OutputFormat::Csv: end = Csv(begin, values[i]); break;
      case OutputFormat::Tsv: end = Tsv(begin, values[i]); break;
      case OutputFormat::Jsonl: end = Json(begin, values[i]); break;
      case OutputFormat::Xlsx: end = Copy(begin, values[i]); break;
    }
    if (format_ == OutputFormat::Jsonl) {
      out.append(jsonNames_[layout_.InputColumns.size() + kProvince + i]);
    } else {
      out += format_ == OutputFormat::Csv ? ',' : '\t';
    }
    out.append(begin, end);
  }
  region.WrittenFormat = regionKey_;
}

void RowWriter::Row(const RowSource& source, const CheckedRow& row) {
  const std::string_view empty;
  const std::string_view check = row.Check ? std::string_view(&row.Check, 1) : empty;
  const std::string_view dateValid =
      row.DateValid ? (*row.DateValid ? "true" : "false") : (format_ == OutputFormat::Jsonl ? "null" : "");
  const RegionText* region = row.Region;
  if (region && region->WrittenFormat != regionKey_) WriteRegion(*region);
  const std::size_t columns = layout_.InputColumns.size();
  std::size_t bytes =
      row.Input.size() + row.Message.size() + row.Hint.size() + row.Normalized.size() + source.File.size();
  if (source.Columns) {
    for (const std::string& field : *source.Columns) bytes += field.size() + jsonNames_.size();
  }
  // Room for the worst case: every byte escaped as \u00XX, and the names.
  char* p = out_.Reserve(6 * bytes + (region ? region->Written.size() : 0) + 32 * jsonNames_.size() + 512);
  const auto column = [&](std::size_t i) {
    return source.Columns && i < source.Columns->size() ? std::string_view((*source.Columns)[i]) : empty;
  };

  // The status, number, check character, sex, date and date test are made of
  // letters, digits, "-" and 男 or 女, written as they stand.
  if (format_ == OutputFormat::Jsonl) {
    bool first = true;
    const auto name = [&](std::size_t index) {
      const std::string& json = jsonNames_[index];
      // The first field has no comma before it.
      p = Copy(p, first ? std::string_view(json).substr(1) : std::string_view(json));
      first = false;
    };
    const auto plain = [&p](std::string_view value) {
      *p++ = '"';
      p = Copy(p, value);
      *p++ = '"';
    };
    *p++ = '{';
    for (std::size_t i = 0; i < columns; ++i) name(i), p = Json(p, column(i));
    if (layout_.FileField) name(columns + kFile), p = Json(p, source.File);
    name(columns + kLine);
    p = std::to_chars(p, p + 24, source.Line).ptr;
    name(columns + kInput);
    if (row.PlainInput) {
      plain(row.Input);
    } else {
      p = Json(p, row.Input);
    }
    name(columns + kStatus), plain(StatusName(row.Status));
    name(columns + kMessage);
    if (row.PlainMessage) {
      plain(row.Message);
    } else {
      p = Json(p, row.Message);
    }
    name(columns + kHint), p = Json(p, row.Hint);
    if (layout_.NormalizedField) name(columns + kNormalized), p = Json(p, row.Normalized);
    name(columns + kNumber18), plain(row.Number18);
    name(columns + kCheck), plain(check);
    if (region) {
      p = Copy(p, region->Written);
    } else {
      for (std::size_t i = kProvince; i <= kCountySource; ++i) name(columns + i), plain(empty);
    }
    name(columns + kSex), plain(row.Sex);
    name(columns + kBirthDate), plain(row.BirthDate);
    name(columns + kDateValid), p = Copy(p, dateValid);
    *p++ = '}';
  } else {
    const bool csv = format_ == OutputFormat::Csv;
    const char separator = csv ? ',' : '\t';
    const auto text = [&](std::string_view value, bool fromInput) {
      return csv ? Csv(p, value, fromInput) : Tsv(p, value, fromInput);
    };
    for (std::size_t i = 0; i < columns; ++i) {
      p = text(column(i), true);
      *p++ = separator;
    }
    if (layout_.FileField) {
      p = text(source.File, true);
      *p++ = separator;
    }
    p = std::to_chars(p, p + 24, source.Line).ptr;
    *p++ = separator;
    p = row.PlainInput ? Copy(p, row.Input) : text(row.Input, true);
    *p++ = separator;
    p = Copy(p, StatusName(row.Status));
    *p++ = separator;
    p = row.PlainMessage ? Copy(p, row.Message) : text(row.Message, false);
    *p++ = separator;
    p = text(row.Hint, false);
    *p++ = separator;
    if (layout_.NormalizedField) {
      p = text(row.Normalized, false);
      *p++ = separator;
    }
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

void RowWriter::Fields(const RowSource& source, const CheckedRow& row, std::vector<std::string_view>& fields,
                       std::string& scratch) const {
  fields.clear();
  const std::size_t columns = layout_.InputColumns.size();
  for (std::size_t i = 0; i < columns; ++i) {
    fields.push_back(source.Columns && i < source.Columns->size() ? std::string_view((*source.Columns)[i])
                                                                  : std::string_view());
  }
  scratch = std::to_string(source.Line);
  if (layout_.FileField) fields.push_back(source.File);
  fields.push_back(scratch);
  fields.push_back(row.Input);
  fields.push_back(StatusName(row.Status));
  fields.push_back(row.Message);
  fields.push_back(row.Hint);
  if (layout_.NormalizedField) fields.push_back(row.Normalized);
  fields.push_back(row.Number18);
  fields.push_back(row.Check ? std::string_view(&row.Check, 1) : std::string_view());
  if (const RegionText* region = row.Region) {
    fields.insert(fields.end(), {region->Province, region->City, region->County, region->CountySource});
  } else {
    fields.insert(fields.end(), kRegionFieldCount, std::string_view());
  }
  fields.push_back(row.Sex);
  fields.push_back(row.BirthDate);
  fields.push_back(row.DateValid ? (*row.DateValid ? "true" : "false") : "");
}

}  // namespace quenlay::checker

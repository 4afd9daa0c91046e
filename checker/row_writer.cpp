#include "checker/row_writer.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace quenlay::checker {

namespace {

// Most values are short (a status, a date, a name of a few characters):
// those are copied in two moves of a fixed size that overlap, in line,
// rather than by a call to memcpy for each.
char* Copy(char* p, std::string_view text) {
  const std::size_t n = text.size();
  const char* from = text.data();
  if (n >= 8 && n <= 16) {
    std::memcpy(p, from, 8);
    std::memcpy(p + n - 8, from + n - 8, 8);
  } else if (n >= 4 && n < 8) {
    std::memcpy(p, from, 4);
    std::memcpy(p + n - 4, from + n - 4, 4);
  } else if (n > 16) {
    std::memcpy(p, from, n);
  } else {
    for (std::size_t i = 0; i < n; ++i) p[i] = from[i];  // an empty view may have no data at all
  }
  return p + n;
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

RowWriter::RowWriter(OutputFormat format, OutputBuffer& out, const std::vector<std::string>& names,
                     std::size_t inputColumns)
    : format_(format), out_(out), names_(names), inputColumns_(inputColumns) {
  if (format_ != OutputFormat::Jsonl) return;
  for (std::size_t i = 0; i < names_.size(); ++i) {
    std::string name = names_[i];
    // An input column unnamed, or named as one before it, goes by its number.
    if (i < inputColumns_ && (name.empty() || std::find(names_.begin(), names_.begin() + static_cast<std::ptrdiff_t>(i),
                                                        name) != names_.begin() + static_cast<std::ptrdiff_t>(i))) {
      name = "column_" + std::to_string(i + 1);
    }
    std::string key(name.size() * 6 + 4, '\0');
    char* p = key.data();
    *p++ = ',';
    p = Json(p, name);
    *p++ = ':';
    key.resize(static_cast<std::size_t>(p - key.data()));
    jsonKeyBytes_ += key.size();
    jsonKeys_.push_back(std::move(key));
  }
}

void RowWriter::Header() {
  if (format_ == OutputFormat::Jsonl) return;
  std::size_t bytes = 16;
  for (const std::string& name : names_) bytes += 2 * name.size() + 4;
  char* p = out_.Reserve(bytes);
  const bool csv = format_ == OutputFormat::Csv;
  for (std::size_t i = 0; i < names_.size(); ++i) {
    if (i > 0) *p++ = csv ? ',' : '\t';
    p = csv ? Csv(p, names_[i], i < inputColumns_) : Tsv(p, names_[i], i < inputColumns_);
  }
  *p++ = '\n';
  out_.Commit(p);
}

void RowWriter::Row(std::span<const FieldValue> values) {
  // Each value gets room for its worst case (every byte escaped as \u00XX,
  // its quotes, key and separator) as it comes: most rows fit in the room
  // first reserved, and a long value makes more.
  constexpr std::size_t kRowRoom = 4096;
  char* p = out_.Reserve(kRowRoom + jsonKeyBytes_);
  const char* end = p + kRowRoom + jsonKeyBytes_;
  const auto room = [&](std::size_t bytes) {
    if (static_cast<std::size_t>(end - p) >= bytes + 8) return;
    out_.Commit(p);
    p = out_.Reserve(bytes + 8 + kRowRoom);
    end = p + bytes + 8 + kRowRoom;
  };
  if (format_ == OutputFormat::Jsonl) {
    *p++ = '{';
    for (std::size_t i = 0; i < values.size(); ++i) {
      const FieldValue& value = values[i];
      room(6 * value.Text.size() + jsonKeys_[i].size());
      const std::string_view key = jsonKeys_[i];
      p = Copy(p, i == 0 ? key.substr(1) : key);  // the first key has no comma before it
      switch (value.Kind) {
        case ValueKind::FromInput:
        case ValueKind::Text: p = Json(p, value.Text); break;
        case ValueKind::Plain:
          *p++ = '"';
          p = Copy(p, value.Text);
          *p++ = '"';
          break;
        case ValueKind::Number: p = Copy(p, value.Text); break;
        case ValueKind::Truth: p = Copy(p, value.Text.empty() ? std::string_view("null") : value.Text); break;
      }
    }
    *p++ = '}';
  } else {
    // A separator after every value, the last one's taken back. Many values
    // are empty (the message and hint of a good number), and most of the
    // others are written as they stand.
    const bool csv = format_ == OutputFormat::Csv;
    const char separator = csv ? ',' : '\t';
    for (const FieldValue& value : values) {
      const std::string_view text = value.Text;
      if (text.empty()) {
      } else if (value.Kind != ValueKind::FromInput && value.Kind != ValueKind::Text) {
        room(text.size());
        p = Copy(p, text);
      } else {
        room(6 * text.size());
        const bool fromInput = value.Kind == ValueKind::FromInput;
        p = csv ? Csv(p, text, fromInput) : Tsv(p, text, fromInput);
      }
      *p++ = separator;
    }
    if (!values.empty()) --p;
  }
  *p++ = '\n';
  out_.Commit(p);
}

}  // namespace quenlay::checker

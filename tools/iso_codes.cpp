#include "iso_codes.h"

#include <algorithm>
#include <cstdint>
#include <set>

#include "text/utf8.h"

namespace quenlay::tools {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// ------------------------------------------------------------------- JSON

// A reader of the JSON iso-codes writes (RFC 8259): every value is read and
// checked, and the string members of each object of the list named
// "3166-1" at the top are kept.
class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : text_(text) {}

  std::optional<std::vector<IsoCountry>> Read(std::string& error) {
    SkipSpace();
    if (!Expect('{')) return Fail(error);
    bool found = false;
    if (!Members([&](const std::string& key) {
          if (key != "3166-1" || found) return Value(0);
          found = true;
          return List();
        })) {
      return Fail(error);
    }
    SkipSpace();
    if (pos_ != text_.size()) {
      problem_ = "text after the end of the JSON value";
      return Fail(error);
    }
    if (!found) {
      error = "no list \"3166-1\"";
      return std::nullopt;
    }
    return std::move(countries_);
  }

 private:
  static constexpr int kMaxDepth = 64;

  std::nullopt_t Fail(std::string& error) const {
    error = "not the JSON of iso-codes, at byte " + std::to_string(pos_) + ": " + problem_;
    return std::nullopt;
  }

  void SkipSpace() {
    while (pos_ < text_.size() &&
           (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r')) {
      ++pos_;
    }
  }

  bool Expect(char c) {
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    problem_ = std::string("expected '") + c + "'";
    return false;
  }

  // The members of an object whose '{' was read: each key is handed to
  // `member`, which reads the value after the ':'.
  template <typename Member>
  bool Members(Member member) {
    SkipSpace();
    if (pos_ < text_.size() && text_[pos_] == '}') return ++pos_, true;
    for (;;) {
      SkipSpace();
      std::string key;
      if (!String(key)) return false;
      SkipSpace();
      if (!Expect(':')) return false;
      SkipSpace();
      if (!member(key)) return false;
      SkipSpace();
      if (pos_ < text_.size() && text_[pos_] == ',') {
        ++pos_;
        continue;
      }
      return Expect('}');
    }
  }

  // The list of countries: objects, whose string members are kept.
  bool List() {
    if (!Expect('[')) return false;
    SkipSpace();
    if (pos_ < text_.size() && text_[pos_] == ']') return ++pos_, true;
    for (;;) {
      SkipSpace();
      if (!Expect('{')) return false;
      IsoCountry country;
      if (!Members([&](const std::string& key) {
            std::string* field = key == "numeric"       ? &country.numeric
                                 : key == "name"        ? &country.name
                                 : key == "common_name" ? &country.commonName
                                                        : nullptr;
            if (!field) return Value(1);
            if (pos_ < text_.size() && text_[pos_] == '"') return String(*field);
            problem_ = "the member \"" + key + "\" is not a string";
            return false;
          })) {
        return false;
      }
      countries_.push_back(std::move(country));
      SkipSpace();
      if (pos_ < text_.size() && text_[pos_] == ',') {
        ++pos_;
        continue;
      }
      return Expect(']');
    }
  }

  // Any value, read and left.
  bool Value(int depth) {
    if (depth > kMaxDepth) {
      problem_ = "values nested too deeply";
      return false;
    }
    if (pos_ >= text_.size()) {
      problem_ = "the text ends before a value";
      return false;
    }
    const char c = text_[pos_];
    if (c == '"') {
      std::string ignored;
      return String(ignored);
    }
    if (c == '{') {
      ++pos_;
      return Members([&](const std::string&) { return Value(depth + 1); });
    }
    if (c == '[') {
      ++pos_;
      SkipSpace();
      if (pos_ < text_.size() && text_[pos_] == ']') return ++pos_, true;
      for (;;) {
        SkipSpace();
        if (!Value(depth + 1)) return false;
        SkipSpace();
        if (pos_ < text_.size() && text_[pos_] == ',') {
          ++pos_;
          continue;
        }
        return Expect(']');
      }
    }
    for (std::string_view word : {"true", "false", "null"}) {
      if (text_.substr(pos_, word.size()) == word) {
        pos_ += word.size();
        return true;
      }
    }
    return Number();
  }

  bool Number() {
    const std::size_t start = pos_;
    if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
    const auto digits = [&] {
      const std::size_t from = pos_;
      while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
      return pos_ > from;
    };
    bool ok = digits();
    if (ok && pos_ < text_.size() && text_[pos_] == '.') ++pos_, ok = digits();
    if (ok && pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
      ++pos_;
      if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
      ok = digits();
    }
    if (!ok) {
      pos_ = start;
      problem_ = "no JSON value";
    }
    return ok;
  }

  // Four hexadecimal digits of a \u escape.
  bool Hex4(char32_t& unit) {
    if (text_.size() - pos_ < 4) return false;
    unit = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[pos_++];
      const int value = IsDigit(c)             ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
      if (value < 0) return false;
      unit = unit * 16 + static_cast<char32_t>(value);
    }
    return true;
  }

  // A string, its escapes resolved, into `out` as UTF-8; the text between
  // escapes must be well-formed UTF-8 without control characters.
  bool String(std::string& out) {
    out.clear();
    if (!Expect('"')) return false;
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == '"') {
        ++pos_;
        return true;
      }
      if (static_cast<unsigned char>(c) < 0x20) {
        problem_ = "a control character in a string";
        return false;
      }
      if (c != '\\') {
        const utf8::Step step = utf8::Next(text_, pos_);
        if (!step.wellFormed) {
          problem_ = "bytes that are not UTF-8";
          return false;
        }
        out.append(text_.substr(pos_, step.length));
        pos_ += step.length;
        continue;
      }
      if (++pos_ >= text_.size()) break;
      const char escape = text_[pos_++];
      switch (escape) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          char32_t unit;
          if (!Hex4(unit)) {
            problem_ = "a \\u escape without four hexadecimal digits";
            return false;
          }
          if (unit >= 0xDC00 && unit <= 0xDFFF) {
            problem_ = "a lone low surrogate";
            return false;
          }
          if (unit >= 0xD800 && unit <= 0xDBFF) {
            char32_t low;
            if (text_.substr(pos_, 2) != "\\u" || (pos_ += 2, !Hex4(low)) || low < 0xDC00 || low > 0xDFFF) {
              problem_ = "a high surrogate without its low one";
              return false;
            }
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
          }
          utf8::Append(unit, out);
          break;
        }
        default: problem_ = "an unknown escape"; return false;
      }
    }
    problem_ = "the text ends inside a string";
    return false;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::string problem_;
  std::vector<IsoCountry> countries_;
};

// -------------------------------------------------------------- gettext

// The 32-bit numbers of a catalog, in its byte order.
struct Words {
  std::string_view bytes;
  bool bigEndian;

  std::optional<std::uint32_t> At(std::size_t offset) const {
    if (offset > bytes.size() || bytes.size() - offset < 4) return std::nullopt;
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const auto byte = static_cast<unsigned char>(bytes[offset + (bigEndian ? i : 3 - i)]);
      value = value << 8 | byte;
    }
    return value;
  }

  // The string described at `offset` by its length and place.
  std::optional<std::string_view> String(std::size_t offset) const {
    const std::optional<std::uint32_t> length = At(offset), place = At(offset + 4);
    if (!length || !place || *place > bytes.size() || bytes.size() - *place < *length) return std::nullopt;
    return bytes.substr(*place, *length);
  }
};

constexpr std::uint32_t kMoMagic = 0x950412DE;

// The character set a catalog's header names ("charset=UTF-8"), as written.
std::string_view HeaderCharset(std::string_view header) {
  const std::string_view key = "charset=";
  const std::size_t at = header.find(key);
  if (at == std::string_view::npos) return {};
  const std::size_t from = at + key.size();
  std::size_t to = from;
  while (to < header.size() && header[to] != '\n' && header[to] != ' ' && header[to] != ';') ++to;
  return header.substr(from, to - from);
}

bool IsUtf8Name(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower == "utf-8" || lower == "utf8";
}

bool IsWellFormedUtf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const utf8::Step step = utf8::Next(text, pos);
    if (!step.wellFormed) return false;
    pos += step.length;
  }
  return true;
}

}  // namespace

std::optional<std::vector<IsoCountry>> ReadIso3166(std::string_view json, std::string& error) {
  std::optional<std::vector<IsoCountry>> countries = JsonReader(json).Read(error);
  if (!countries) return std::nullopt;
  std::set<std::string> codes;
  for (const IsoCountry& country : *countries) {
    const std::string& code = country.numeric;
    if (code.size() != 3 || !std::all_of(code.begin(), code.end(), IsDigit)) {
      error = "the entry \"" + country.name + "\" has no numeric code of three digits";
      return std::nullopt;
    }
    if (country.name.empty()) {
      error = "the entry " + code + " has no name";
      return std::nullopt;
    }
    if (!codes.insert(code).second) {
      error = "two entries have the numeric code " + code;
      return std::nullopt;
    }
  }
  if (countries->empty()) {
    error = "the list \"3166-1\" is empty";
    return std::nullopt;
  }
  return countries;
}

std::optional<std::map<std::string, std::string>> ReadCatalog(std::string_view mo, std::string& error) {
  Words words{mo, false};
  const std::optional<std::uint32_t> magic = words.At(0);
  if (magic && *magic != kMoMagic) {
    words.bigEndian = true;
    if (words.At(0) != kMoMagic) {
      error = "not a gettext catalog (.mo)";
      return std::nullopt;
    }
  }
  const std::optional<std::uint32_t> revision = words.At(4), count = words.At(8), originals = words.At(12),
                                     translations = words.At(16);
  if (!magic || !revision || !count || !originals || !translations) {
    error = "not a gettext catalog (.mo): too short";
    return std::nullopt;
  }
  if (*revision >> 16 > 1) {
    error = "a gettext catalog of an unknown revision " + std::to_string(*revision >> 16);
    return std::nullopt;
  }
  std::map<std::string, std::string> catalog;
  for (std::uint32_t i = 0; i < *count; ++i) {
    const std::optional<std::string_view> original = words.String(std::size_t{*originals} + std::size_t{i} * 8);
    const std::optional<std::string_view> translation = words.String(std::size_t{*translations} + std::size_t{i} * 8);
    if (!original || !translation) {
      error = "entry " + std::to_string(i) + " of the catalog points outside it";
      return std::nullopt;
    }
    // A plural's forms follow its first one after a NUL.
    const std::string_view key = original->substr(0, original->find('\0'));
    const std::string_view text = translation->substr(0, translation->find('\0'));
    if (key.empty()) {
      const std::string_view charset = HeaderCharset(text);
      if (!IsUtf8Name(charset)) {
        error = "the catalog's texts are in " +
                (charset.empty() ? std::string("no named character set") : std::string(charset)) + ", not UTF-8";
        return std::nullopt;
      }
      continue;
    }
    if (key.find('\x04') != std::string_view::npos) continue;  // a context before the text
    if (!IsWellFormedUtf8(key) || !IsWellFormedUtf8(text)) {
      error = "entry " + std::to_string(i) + " of the catalog is not UTF-8";
      return std::nullopt;
    }
    catalog.emplace(key, text);
  }
  return catalog;
}

std::optional<std::string> CountryList(const std::vector<IsoCountry>& countries,
                                       const std::map<std::string, std::string>& catalog, std::string& error) {
  std::vector<const IsoCountry*> byCode;
  for (const IsoCountry& country : countries) byCode.push_back(&country);
  std::sort(byCode.begin(), byCode.end(), [](const auto* a, const auto* b) { return a->numeric < b->numeric; });
  std::string list;
  for (const IsoCountry* country : byCode) {
    const auto translated = [&](const std::string& text) -> const std::string* {
      if (text.empty()) return nullptr;
      const auto found = catalog.find(text);
      return found == catalog.end() || found->second.empty() ? nullptr : &found->second;
    };
    const std::string* name = translated(country->commonName);
    if (!name) name = translated(country->name);
    if (!name) name = &country->name;
    if (name->find_first_of("\t\r\n") != std::string::npos) {
      error = "the name of " + country->numeric + " holds a tab or a line end";
      return std::nullopt;
    }
    list.append(country->numeric).append("\t").append(*name).append("\n");
  }
  return list;
}

}  // namespace quenlay::tools

#include "gbk_converter.h"

#include <cstdio>
#include <cstdlib>

#include "text/gbk_bytes.h"
#include "text/utf8.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace quenlay::tools {

namespace {

// ------------------------------------------------------------------- UTF-8

std::string Utf8Of(char32_t c) {
  std::string out;
  utf8::Append(c, out);
  return out;
}

// Reads the character at `pos` and moves past it. Bytes that are not
// well-formed UTF-8 give nothing and leave `pos` where it was.
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& pos) {
  const utf8::Step step = utf8::Next(text, pos);
  if (!step.wellFormed) return std::nullopt;
  pos += step.length;
  return step.codePoint;
}

// --------------------------------------------------------- the converters

#ifdef _WIN32

constexpr UINT kGbkCodePage = 936;

std::optional<std::string> PlatformEncode(char32_t codePoint) {
  wchar_t units[2];
  int unitCount = 1;
  if (codePoint >= 0x10000) {
    units[0] = static_cast<wchar_t>(0xD800 + ((codePoint - 0x10000) >> 10));
    units[1] = static_cast<wchar_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
    unitCount = 2;
  } else {
    units[0] = static_cast<wchar_t>(codePoint);
  }
  char bytes[8];
  BOOL usedDefault = FALSE;
  // WC_NO_BEST_FIT_CHARS: a character without its own form gets the default
  // character (and usedDefault), never a look-alike such as "A" for "Ä".
  const int length = WideCharToMultiByte(kGbkCodePage, WC_NO_BEST_FIT_CHARS, units, unitCount, bytes, sizeof bytes,
                                         nullptr, &usedDefault);
  if (length <= 0 || usedDefault) return std::nullopt;
  return std::string(bytes, static_cast<std::size_t>(length));
}

std::optional<char32_t> PlatformDecode(const std::string& gbk) {
  wchar_t units[4];
  const int count =
      MultiByteToWideChar(kGbkCodePage, MB_ERR_INVALID_CHARS, gbk.data(), static_cast<int>(gbk.size()), units, 4);
  if (count == 1 && (units[0] < 0xD800 || units[0] > 0xDFFF)) return units[0];
  if (count == 2 && units[0] >= 0xD800 && units[0] <= 0xDBFF && units[1] >= 0xDC00 && units[1] <= 0xDFFF) {
    return 0x10000 + ((char32_t(units[0]) - 0xD800) << 10) + (char32_t(units[1]) - 0xDC00);
  }
  return std::nullopt;
}

#else

// One iconv conversion of a whole short text at a time; nothing when it fails.
class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      std::fprintf(stderr, "quenlay_embed_gbk: this C library cannot convert %s to %s\n", from, to);
      std::exit(2);
    }
  }
  ~Iconv() { iconv_close(cd_); }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  std::optional<std::string> operator()(std::string input) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // a fresh state for each text
    char out[16];
    char* inPtr = input.data();
    char* outPtr = out;
    std::size_t inLeft = input.size();
    std::size_t outLeft = sizeof out;
    if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0) {
      return std::nullopt;
    }
    // What a stateful encoding would still hold; GBK holds nothing.
    if (iconv(cd_, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) return std::nullopt;
    return std::string(out, sizeof out - outLeft);
  }

 private:
  iconv_t cd_;
};

// Without //TRANSLIT, iconv refuses a character GBK does not hold.
std::optional<std::string> PlatformEncode(char32_t codePoint) {
  static Iconv toGbk("GBK", "UTF-8");
  return toGbk(Utf8Of(codePoint));
}

std::optional<char32_t> PlatformDecode(const std::string& gbk) {
  static Iconv fromGbk("UTF-8", "GBK");
  const std::optional<std::string> utf8 = fromGbk(gbk);
  if (!utf8 || utf8->empty()) return std::nullopt;
  std::size_t pos = 0;
  const std::optional<char32_t> codePoint = DecodeUtf8(*utf8, pos);
  if (!codePoint || pos != utf8->size()) return std::nullopt;
  return codePoint;
}

#endif

bool HasCoreForm(char32_t codePoint, const std::string& gbk) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(gbk[i]); };
  if (codePoint < 0x80) return gbk.size() == 1 && byte(0) == codePoint;
  return gbk.size() == 2 && IsGbkLeadByte(byte(0)) && IsGbkTrailByte(byte(1));
}

std::string CodePointName(char32_t c) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
  return name;
}

}  // namespace

std::optional<std::string> EncodeCharacter(char32_t codePoint, Refusal* why) {
  Refusal reason = Refusal::kNone;
  std::optional<std::string> gbk;
  if (codePoint >= 0xE000 && codePoint <= 0xF8FF) {
    reason = Refusal::kPrivateUse;
  } else if (!(gbk = PlatformEncode(codePoint)) || PlatformDecode(*gbk) != codePoint) {
    reason = Refusal::kNotInGbk;
  } else if (!HasCoreForm(codePoint, *gbk)) {
    reason = Refusal::kOutsideTwoByteForm;
  }
  if (why) *why = reason;
  if (reason != Refusal::kNone) return std::nullopt;
  return gbk;
}

Conversion ConvertText(std::string_view utf8) {
  Conversion result;
  result.gbk.reserve(utf8.size());
  std::size_t line = 1;
  std::size_t lineStart = 0;
  std::size_t pos = 0;
  if (utf8.substr(0, 3) == "\xEF\xBB\xBF") {
    result.problems.push_back({1, 1, Refusal::kByteOrderMark, 0xFEFF, 0});
    pos = utf8.find('\n');
    if (pos == std::string_view::npos) pos = utf8.size();
  }
  while (pos < utf8.size()) {
    if (utf8[pos] == '\n') {
      result.gbk += '\n';
      lineStart = ++pos;
      ++line;
      continue;
    }
    const std::size_t at = pos;
    Problem problem{line, at - lineStart + 1};
    if (const std::optional<char32_t> codePoint = DecodeUtf8(utf8, pos)) {
      if (std::optional<std::string> gbk = EncodeCharacter(*codePoint, &problem.reason)) {
        result.gbk += *gbk;
        continue;
      }
      problem.codePoint = *codePoint;
    } else {
      problem.reason = Refusal::kInvalidUtf8;
      problem.byte = static_cast<unsigned char>(utf8[at]);
    }
    result.problems.push_back(problem);
    // Only the first problem of a line is named; go on with the next line.
    pos = utf8.find('\n', at);
    if (pos == std::string_view::npos) pos = utf8.size();
  }
  return result;
}

std::string DescribeProblem(std::string_view fileName, const Problem& problem) {
  std::string text =
      std::string(fileName) + ":" + std::to_string(problem.line) + ":" + std::to_string(problem.column) + ": error: ";
  const std::string character = CodePointName(problem.codePoint) + " (" + Utf8Of(problem.codePoint) + ")";
  char byte[8];
  std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned>(problem.byte));
  switch (problem.reason) {
    case Refusal::kInvalidUtf8: return text + "byte " + byte + " is not valid UTF-8";
    case Refusal::kByteOrderMark: return text + "the file starts with a UTF-8 byte order mark; save it without one";
    case Refusal::kPrivateUse:
      return text + character +
             " is a private-use character, which code page 936 and the C library's GBK convert differently";
    case Refusal::kNotInGbk: return text + character + " has no exact GBK form";
    case Refusal::kOutsideTwoByteForm: return text + character + " has no two-byte GBK form";
    case Refusal::kNone: break;
  }
  return text + "converted";
}

std::string MakeSource(std::string_view gbk, std::string_view symbol, std::string_view inputName) {
  static const char kHex[] = "0123456789abcdef";
  const std::string name(symbol);
  std::string source = "// Generated from " + std::string(inputName) +
                       " by quenlay_embed_gbk (tools/embed_gbk.cpp); do not edit.\n"
                       "#include \"region/embedded_tables.h\"\n"
                       "\n"
                       "namespace quenlay::embedded {\n"
                       "const char " +
                       name + "[] = {";
  source.reserve(source.size() + gbk.size() * 7 + gbk.size() / 4 + 200);
  for (std::size_t i = 0; i < gbk.size(); ++i) {
    if (i % 24 == 0) source += "\n    ";
    const auto byte = static_cast<unsigned char>(gbk[i]);
    source += "'\\x";
    source += kHex[byte >> 4];
    source += kHex[byte & 0xF];
    source += "',";
  }
  // An array cannot be empty: an empty text is one NUL that its size leaves out.
  if (gbk.empty()) source += "\n    '\\0'";
  source += "\n};\n";
  source += "const std::size_t " + name + "Size = " + std::to_string(gbk.size()) + ";\n";
  source += "}  // namespace quenlay::embedded\n";
  return source;
}

std::string ListCharacters() {
  std::string list;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const std::optional<std::string> gbk = EncodeCharacter(c);
    if (!gbk) continue;
    list += CodePointName(c) + ":";
    for (unsigned char byte : *gbk) {
      char hex[4];
      std::snprintf(hex, sizeof hex, " %02X", static_cast<unsigned>(byte));
      list += hex;
    }
    list += '\n';
  }
  return list;
}

std::string MakeCodecSource() {
  std::string source =
      "// Generated by quenlay_embed_gbk --codec (tools/embed_gbk.cpp); do not edit.\n"
      "// Every character outside ASCII that GBK holds in the form the core reads,\n"
      "// in code point order: {code point, lead byte * 256 + trail byte}.\n"
      "#include \"region/embedded_tables.h\"\n"
      "\n"
      "namespace quenlay::embedded {\n"
      "const GbkCharacter kGbkCharacters[] = {";
  std::size_t count = 0;
  for (char32_t c = 0x80; c <= 0xFFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const std::optional<std::string> gbk = EncodeCharacter(c);
    if (!gbk) continue;
    char entry[32];
    std::snprintf(entry, sizeof entry, "{0x%04X, 0x%02X%02X},", static_cast<unsigned>(c),
                  static_cast<unsigned>(static_cast<unsigned char>((*gbk)[0])),
                  static_cast<unsigned>(static_cast<unsigned char>((*gbk)[1])));
    source += count % 8 == 0 ? "\n    " : " ";
    source += entry;
    ++count;
  }
  source += "\n};\n";
  source += "const std::size_t kGbkCharacterCount = " + std::to_string(count) + ";\n";
  source += "}  // namespace quenlay::embedded\n";
  return source;
}

bool IsCppName(std::string_view name) {
  if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
  for (char c : name) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  }
  return true;
}

}  // namespace quenlay::tools

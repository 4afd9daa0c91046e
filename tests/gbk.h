// Test helpers: write expected texts in UTF-8 and compare them as the GBK
// bytes the program holds. The conversion uses the C library's iconv, so it
// does not share code with the program.
#pragma once

#include <iconv.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace quenlay::test {

inline std::string Convert(std::string_view text, const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open failed");
  std::string in(text);
  std::string out(in.size() * 2 + 4, '\0');
  char* inPtr = in.data();
  char* outPtr = out.data();
  std::size_t inLeft = in.size();
  std::size_t outLeft = out.size();
  const std::size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (rc == static_cast<std::size_t>(-1)) throw std::runtime_error("cannot convert test text");
  out.resize(out.size() - outLeft);
  return out;
}

// UTF-8 -> GBK.
inline std::string Gbk(std::string_view utf8) { return Convert(utf8, "GBK", "UTF-8"); }
// GBK -> UTF-8, for readable failure messages.
inline std::string Utf8(std::string_view gbk) { return Convert(gbk, "UTF-8", "GBK"); }

}  // namespace quenlay::test

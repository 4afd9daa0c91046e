// Test helpers: write expected texts in UTF-8 and compare them as the GBK
// bytes the program holds. The conversion is the platform's own (tests/gbk.cpp:
// the C library's iconv, or code page 936 on Windows), so it shares no code
// with the program or with its table generator.
#pragma once

#include <string>
#include <string_view>

namespace quenlay::test {

// UTF-8 -> GBK. Throws std::runtime_error for a text GBK cannot hold exactly.
std::string Gbk(std::string_view utf8);
// GBK -> UTF-8, for readable failure messages. Throws for bytes that are not GBK.
std::string Utf8(std::string_view gbk);
// The UTF-8 bytes of one code point.
std::string Utf8Of(char32_t codePoint);

}  // namespace quenlay::test

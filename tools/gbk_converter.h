// The conversion behind quenlay_embed_gbk: UTF-8 text to the GBK bytes the
// core holds, character by character, with the platform's own converter:
// iconv(3) from the C library where it exists, WideCharToMultiByte with code
// page 936 on Windows.
//
// A character is accepted only when it converts exactly and the same way on
// every platform:
//   - the converter holds it without a substitute or a best-fit look-alike,
//     and its bytes convert back to the same character;
//   - its bytes have the form the core reads (text/gbk_bytes.h): one byte
//     below 0x80 for ASCII, else a lead byte 0x81..0xFE and a trail byte
//     0x40..0xFE other than 0x7F. This refuses the euro sign, which both
//     converters turn into the lone byte 0x80;
//   - it is not a private-use character (U+E000..U+F8FF). Code page 936 maps
//     2,149 of them to GBK's user-defined areas (AAA1-AFFE, F8A1-FEFE,
//     A140-A7A0); the C library's GBK maps none of them.
// Apart from those, the C library's GBK (glibc: GBK and CP936 are one table)
// and Windows's code page 936 give every character the same bytes. The cross
// build compares the two converters over all of Unicode (ListCharacters).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quenlay::tools {

enum class Refusal {
  kNone,
  kInvalidUtf8,         // bytes that are not well-formed UTF-8
  kByteOrderMark,       // a UTF-8 byte order mark starting the file
  kPrivateUse,          // U+E000..U+F8FF
  kNotInGbk,            // no exact GBK form (no form, a substitute or a look-alike)
  kOutsideTwoByteForm,  // a GBK form the core does not read as one character
};

// Why a line cannot be converted: its first offending character.
struct Problem {
  std::size_t line = 0;    // from 1
  std::size_t column = 0;  // from 1, in bytes of the UTF-8 line
  Refusal reason = Refusal::kNone;
  char32_t codePoint = 0;  // unless reason is kInvalidUtf8
  unsigned char byte = 0;  // the offending byte when reason is kInvalidUtf8
};

struct Conversion {
  std::string gbk;                // complete only when problems is empty
  std::vector<Problem> problems;  // at most one a line, in line order
};

// The GBK bytes of one character, or nothing with the reason in `why`.
std::optional<std::string> EncodeCharacter(char32_t codePoint, Refusal* why = nullptr);

// Converts a whole text; line ends and every other ASCII byte stay as they are.
Conversion ConvertText(std::string_view utf8);

// "<file>:<line>:<column>: error: ..." for one problem.
std::string DescribeProblem(std::string_view fileName, const Problem& problem);

// The C++ source defining quenlay::embedded::<symbol> and <symbol>Size (see
// region/embedded_tables.h) for `gbk`, 24 bytes a line.
std::string MakeSource(std::string_view gbk, std::string_view symbol, std::string_view inputName);

// Every character EncodeCharacter accepts, in code point order, one a line as
// "U+XXXX: HH HH".
std::string ListCharacters();

// The C++ source defining quenlay::embedded::kGbkCharacters and
// kGbkCharacterCount (see region/embedded_tables.h): every character outside
// ASCII that EncodeCharacter accepts, in code point order, with its two bytes
// as one number, 8 a line. The core converts with it at run time.
std::string MakeCodecSource();

bool IsCppName(std::string_view name);

}  // namespace quenlay::tools

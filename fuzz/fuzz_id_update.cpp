// fuzz_id_update: IDUpdate and CalcCheckDigit on any bytes.
//
// Either the first of the positions that must hold digits (15 for IDUpdate,
// 17 for CalcCheckDigit, counted in the trimmed input) that does not is named
// by a ConversionError: the whole character there (one byte, or a lead byte
// 0x81..0xFE with the byte after it) or nothing when the text is too short,
// with the message "'<character>' is not a valid integer value". Or the
// result is right: IDUpdate gives bytes 1-6 + "19" + bytes 7-15 + the MOD 11-2
// check character of those 17, CalcCheckDigit that check character. Nothing
// else may be thrown.
#include <optional>
#include <string>

#include "fuzz_support.h"
#include "idnumber/check_digit.h"

namespace {

using namespace quenlay;
using namespace quenlay::fuzz;

// The character the error must name when one of the first `count` positions
// of `trimmed` does not hold a digit; nothing when all do.
std::optional<std::string> ExpectedError(std::string_view trimmed, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (i >= trimmed.size()) return std::string();
    if (trimmed[i] < '0' || trimmed[i] > '9') {
      const bool pair = reference::Lead(static_cast<unsigned char>(trimmed[i])) && i + 1 < trimmed.size();
      return std::string(trimmed.substr(i, pair ? 2 : 1));
    }
  }
  return std::nullopt;
}

// Runs `call`, and checks that it throws the error `expected` names, or
// returns when `expected` is empty; gives the result.
template <typename Call>
std::string Check(std::string_view name, std::string_view input, const std::optional<std::string>& expected,
                  Call call) {
  const std::string detail = std::string(name) + " on " + Hex(input) + ", expected " +
                             (expected ? "an error naming " + Hex(*expected) : std::string("a result"));
  try {
    std::string result = call();
    FUZZ_CHECK(!expected, detail + ", got " + Hex(result));
    return result;
  } catch (const ConversionError& e) {
    FUZZ_CHECK(expected && e.Character() == *expected, detail + ", got an error naming " + Hex(e.Character()));
    // what() is a C string: a NUL byte in the character ends it there.
    const std::string message = "'" + *expected + "' is not a valid integer value";
    FUZZ_CHECK(std::string_view(e.what()) == message.substr(0, message.find('\0')),
               detail + ", message " + Hex(e.what()));
  } catch (const std::exception& e) {
    FUZZ_CHECK(!"only ConversionError may be thrown", detail + ", got " + e.what());
  } catch (...) {
    FUZZ_CHECK(!"only ConversionError may be thrown", detail);
  }
  return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = AsText(data, size);
  const std::string_view trimmed = reference::Trim(input);

  const auto updateError = ExpectedError(trimmed, 15);
  const std::string updated = Check("IDUpdate", input, updateError, [&] { return IDUpdate(input); });
  if (!updateError) {
    const std::string seventeen = std::string(trimmed.substr(0, 6)) + "19" + std::string(trimmed.substr(6, 9));
    FUZZ_CHECK(updated == seventeen + CheckCharacter(seventeen), "IDUpdate on " + Hex(input) + " gave " + Hex(updated));
    FUZZ_CHECK(CalcCheckDigit(updated.substr(0, 17)) == updated.substr(17), "IDUpdate gave " + Hex(updated));
  }

  const auto checkError = ExpectedError(trimmed, 17);
  const std::string check = Check("CalcCheckDigit", input, checkError, [&] { return CalcCheckDigit(input); });
  if (!checkError) {
    FUZZ_CHECK(check == std::string(1, CheckCharacter(trimmed.substr(0, 17))),
               "CalcCheckDigit on " + Hex(input) + " gave " + Hex(check));
  }
  return 0;
}

// quenlay_embed_gbk: turns a UTF-8 text file into a C++ source holding the
// text as GBK bytes, for the tables compiled into the core (see
// gbk_converter.h for what is accepted and why).
//
//   quenlay_embed_gbk <input> <output.cpp> <symbol>
//       Writes <output.cpp> defining quenlay::embedded::<symbol> (the bytes,
//       without a terminating NUL) and <symbol>Size, as declared in
//       region/embedded_tables.h. Each line that cannot be converted exactly
//       is named as "<input>:<line>:<column>: error: ...", the program exits
//       with status 1 and writes nothing.
//   quenlay_embed_gbk --list-characters <output.txt>
//       Writes every character the converter accepts with its bytes, so that
//       the converters of two platforms can be compared whole.
//   quenlay_embed_gbk --codec <output.cpp>
//       Writes the source of the core's own converter table: every character
//       outside ASCII the converter accepts, with its bytes (MakeCodecSource).
//   quenlay_embed_gbk --countries <iso_3166-1.json> <iso_3166-1.mo> <output.cpp> <symbol>
//       Writes <output.cpp> as for a file, from the list of countries made
//       of iso-codes' list and its Chinese catalog (iso_codes.h): one line
//       "NNN<TAB>name" for each numeric code. A file that cannot be read, or
//       a name that cannot be converted, is named as for a file.
//
// Files are read and written as bytes: the output is the same on every
// platform, line ends included.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "gbk_converter.h"
#include "iso_codes.h"
#include "text/windows_arguments.h"

namespace {

using quenlay::tools::Conversion;
using quenlay::tools::ConvertText;
using quenlay::tools::DescribeProblem;
using quenlay::tools::IsCppName;
using quenlay::tools::ListCharacters;
using quenlay::tools::MakeCodecSource;
using quenlay::tools::MakeSource;

bool ReadFile(const std::filesystem::path& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// A failed write leaves no file behind.
bool WriteFile(const std::filesystem::path& path, const std::string& text) {
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out && out.write(text.data(), static_cast<std::streamsize>(text.size())) && out.flush()) return true;
  }
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  return false;
}

// The arguments as paths. On Windows they are read as UTF-16, so that a
// folder named in Chinese is found whatever the system's code page.
std::vector<std::filesystem::path> PathArguments(int argc, char** argv) {
  std::vector<std::filesystem::path> paths;
#ifdef _WIN32
  const std::vector<std::wstring> wide = quenlay::WideArguments();
  if (wide.size() == static_cast<std::size_t>(argc)) return {wide.begin(), wide.end()};
#endif
  paths.assign(argv, argv + argc);
  return paths;
}

// --countries: the list of countries as GBK, written as the source of
// `symbol`.
int EmbedCountries(const std::filesystem::path& jsonPath, const std::filesystem::path& moPath,
                   const std::filesystem::path& outputPath, const char* jsonName, const char* moName,
                   const char* outputName, std::string_view symbol) {
  std::string json, mo, error;
  if (!ReadFile(jsonPath, json)) {
    std::fprintf(stderr, "%s: error: cannot read the file\n", jsonName);
    return 1;
  }
  if (!ReadFile(moPath, mo)) {
    std::fprintf(stderr, "%s: error: cannot read the file\n", moName);
    return 1;
  }
  const auto countries = quenlay::tools::ReadIso3166(json, error);
  if (!countries) {
    std::fprintf(stderr, "%s: error: %s\n", jsonName, error.c_str());
    return 1;
  }
  const auto catalog = quenlay::tools::ReadCatalog(mo, error);
  if (!catalog) {
    std::fprintf(stderr, "%s: error: %s\n", moName, error.c_str());
    return 1;
  }
  const std::optional<std::string> list = quenlay::tools::CountryList(*countries, *catalog, error);
  if (!list) {
    std::fprintf(stderr, "%s: error: %s\n", moName, error.c_str());
    return 1;
  }
  const Conversion conversion = ConvertText(*list);
  if (!conversion.problems.empty()) {
    // Named by the line of the list, which starts with the country's code.
    for (const auto& problem : conversion.problems) {
      std::fprintf(stderr, "%s\n", DescribeProblem("country names", problem).c_str());
    }
    std::fprintf(stderr, "%s: error: %zu name(s) cannot be converted to GBK; nothing written\n", moName,
                 conversion.problems.size());
    return 1;
  }
  const std::u8string jsonFile = jsonPath.filename().u8string(), moFile = moPath.filename().u8string();
  const std::string from = std::string(jsonFile.begin(), jsonFile.end()) + " and " +
                           std::string(moFile.begin(), moFile.end()) + " of iso-codes";
  if (!WriteFile(outputPath, MakeSource(conversion.gbk, symbol, from))) {
    std::fprintf(stderr, "%s: error: cannot write the file\n", outputName);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::filesystem::path> paths = PathArguments(argc, argv);
  if (argc == 3 && (std::string_view(argv[1]) == "--list-characters" || std::string_view(argv[1]) == "--codec")) {
    if (WriteFile(paths[2], std::string_view(argv[1]) == "--codec" ? MakeCodecSource() : ListCharacters())) return 0;
    std::fprintf(stderr, "%s: error: cannot write the file\n", argv[2]);
    return 1;
  }
  const bool countries = argc == 6 && std::string_view(argv[1]) == "--countries";
  if (argc != 4 && !countries) {
    std::fprintf(stderr,
                 "usage: quenlay_embed_gbk <input> <output.cpp> <symbol>\n"
                 "       quenlay_embed_gbk --list-characters <output.txt>\n"
                 "       quenlay_embed_gbk --codec <output.cpp>\n"
                 "       quenlay_embed_gbk --countries <iso_3166-1.json> <iso_3166-1.mo> <output.cpp> <symbol>\n");
    return 2;
  }
  const char* symbolArgument = argv[countries ? 5 : 3];
  if (!IsCppName(symbolArgument)) {
    std::fprintf(stderr, "quenlay_embed_gbk: \"%s\" is not a C++ name\n", symbolArgument);
    return 2;
  }
  if (countries) {
    std::error_code ignored;
    std::filesystem::remove(paths[4], ignored);  // no stale list from an earlier run
    return EmbedCountries(paths[2], paths[3], paths[4], argv[2], argv[3], argv[4], symbolArgument);
  }
  const char* input = argv[1];
  const char* output = argv[2];
  const std::string_view symbol = argv[3];
  std::string text;
  if (!ReadFile(paths[1], text)) {
    std::fprintf(stderr, "%s: error: cannot read the file\n", input);
    return 1;
  }
  const Conversion conversion = ConvertText(text);
  if (!conversion.problems.empty()) {
    for (const auto& problem : conversion.problems) {
      std::fprintf(stderr, "%s\n", DescribeProblem(input, problem).c_str());
    }
    std::fprintf(stderr, "%s: error: %zu line(s) cannot be converted to GBK; nothing written\n", input,
                 conversion.problems.size());
    std::error_code ignored;
    std::filesystem::remove(paths[2], ignored);  // no stale table from an earlier run
    return 1;
  }
  const std::u8string fileName = paths[1].filename().u8string();
  if (!WriteFile(paths[2], MakeSource(conversion.gbk, symbol, std::string(fileName.begin(), fileName.end())))) {
    std::fprintf(stderr, "%s: error: cannot write the file\n", output);
    return 1;
  }
  return 0;
}

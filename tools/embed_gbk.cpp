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
//
// Files are read and written as bytes: the output is the same on every
// platform, line ends included.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "gbk_converter.h"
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

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::filesystem::path> paths = PathArguments(argc, argv);
  if (argc == 3 && (std::string_view(argv[1]) == "--list-characters" || std::string_view(argv[1]) == "--codec")) {
    if (WriteFile(paths[2], std::string_view(argv[1]) == "--codec" ? MakeCodecSource() : ListCharacters())) return 0;
    std::fprintf(stderr, "%s: error: cannot write the file\n", argv[2]);
    return 1;
  }
  if (argc != 4) {
    std::fprintf(stderr,
                 "usage: quenlay_embed_gbk <input> <output.cpp> <symbol>\n"
                 "       quenlay_embed_gbk --list-characters <output.txt>\n"
                 "       quenlay_embed_gbk --codec <output.cpp>\n");
    return 2;
  }
  const char* input = argv[1];
  const char* output = argv[2];
  const std::string_view symbol = argv[3];
  if (!IsCppName(symbol)) {
    std::fprintf(stderr, "quenlay_embed_gbk: \"%s\" is not a C++ name\n", argv[3]);
    return 2;
  }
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

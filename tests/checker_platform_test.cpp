// The parts of quenlay-check's platform layer the program's runs do not show
// on their own.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#ifdef _WIN32
#include <io.h>
#define dup _dup
#define dup2 _dup2
#define close _close
#define fileno _fileno
#else
#include <unistd.h>
#endif

#include "checker/platform.h"

namespace quenlay::checker {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// What a library prints on standard error while it is quiet goes nowhere;
// what is written after reaches standard error again, and errno is what the
// library left.
TEST(QuietStandardErrorTest, KeepsALibrarysLinesOffStandardError) {
  const fs::path path = fs::temp_directory_path() / "quenlay-quiet-standard-error.txt";
  std::FILE* file = std::fopen(path.string().c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fflush(stderr);
  const int saved = dup(fileno(stderr));
  ASSERT_GE(saved, 0);
  ASSERT_GE(dup2(fileno(file), fileno(stderr)), 0);
  int errorAfter = 0;
  {
    const QuietStandardError quiet;
    std::fprintf(stderr, "[ERROR][./src/packager.c:1532]: Error in writing member in the zipfile\n");
    errno = ENOSPC;
  }
  errorAfter = errno;
  std::fprintf(stderr, "ours\n");
  std::fflush(stderr);
  dup2(saved, fileno(stderr));
  close(saved);
  std::fclose(file);
  EXPECT_EQ(ReadFile(path), "ours\n");
  EXPECT_EQ(errorAfter, ENOSPC);
  fs::remove(path);
}

}  // namespace
}  // namespace quenlay::checker

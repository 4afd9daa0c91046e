#include "checker/explorer_start.h"

#include <algorithm>
#include <optional>

#include "checker/checker_texts.h"
#include "checker/explorer_texts.h"
#include "checker/input_kind.h"
#include "checker/options.h"
#include "checker/platform.h"
#include "checker/run.h"
#include "text/utf8.h"

namespace quenlay::checker {

namespace {

// How many names are tried for the results of one file.
constexpr unsigned kResultNames = 100;
// The bytes read of a dropped file to tell what it is.
constexpr std::size_t kFirstBytes = 64 * 1024;

void Say(std::FILE* err, std::string_view words) { WriteWords(err, words); }

// The first bytes of a file, or nothing when it cannot be read (said).
std::optional<std::string> FirstBytes(const std::string& path, std::FILE* err) {
  const OpenedFile opened = OpenForReading(path);
  if (!opened.File) {
    Say(err, std::string(checker_texts::kProgram) + ": " +
                 checker_texts::CannotRead(path, opened.Failure, opened.SystemMessage) + "\n");
    return std::nullopt;
  }
  std::string bytes(kFirstBytes, '\0');
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), opened.File));
  std::fclose(opened.File);
  return bytes;
}

// Where the name of a file starts in its path.
std::size_t NameStart(std::string_view path) {
  const std::size_t separator = path.find_last_of("/\\");
  return separator == std::string_view::npos ? 0 : separator + 1;
}

std::string_view FileName(std::string_view path) { return path.substr(NameStart(path)); }

// A new, empty file for the results of `input`, made here so that nothing
// already there is ever written over; empty with the reason in `why` when
// none could be made.
std::string NewResultFile(std::string_view input, ResultKind kind, std::string& why) {
  for (unsigned attempt = 1; attempt <= kResultNames; ++attempt) {
    const std::string path = ResultPath(input, kind, attempt);
    switch (MakeNewFile(path, why)) {
      case NewFile::Made: return path;
      case NewFile::Exists: continue;
      case NewFile::Failed: return {};
    }
  }
  why = checker_texts::kExplorerAllNamesTaken;
  return {};
}

}  // namespace

bool StartedFromExplorer(const std::vector<std::string>& arguments) {
  const bool option = std::any_of(arguments.begin(), arguments.end(),
                                  [](const std::string& argument) { return argument.starts_with('-'); });
  return !option && OwnsConsoleAlone();
}

ResultKind ResultKindOf(std::string_view firstBytes) {
  return KindOfInput(firstBytes, {}) == InputKind::Workbook ? ResultKind::Workbook : ResultKind::Text;
}

std::string ResultPath(std::string_view input, ResultKind kind, unsigned attempt) {
  const std::size_t dot = input.rfind('.');
  std::string path(dot != std::string_view::npos && dot > NameStart(input) ? input.substr(0, dot) : input);
  path.append(".").append(checker_texts::kResultsName);
  if (attempt > 1) path.append(" (").append(std::to_string(attempt)).append(")");
  path.append(kind == ResultKind::Workbook ? ".xlsx" : ".csv");
  return path;
}

bool LooksLikeUtf8(std::string_view start) {
  for (std::size_t at = 0; at < start.size();) {
    const utf8::Step step = utf8::Next(start, at);
    // An ill-formed end may be a character cut where the reading stopped.
    if (!step.wellFormed && at + step.length < start.size()) return false;
    at += step.length;
  }
  return true;
}

int CheckDroppedFiles(const std::vector<std::string>& files, const RegionTables& tables, std::FILE* err) {
  int worst = 0;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (i > 0) Say(err, "\n");
    // Explorer may name a file by its short name; the results get the long.
    const std::string input = LongPathName(files[i]);
    const std::optional<std::string> start = FirstBytes(input, err);
    if (!start) {
      worst = 2;
      continue;
    }
    const ResultKind kind = ResultKindOf(*start);
    std::string why;
    const std::string result = NewResultFile(input, kind, why);
    if (result.empty()) {
      Say(err, checker_texts::ExplorerNoResultName(FileName(input), why));
      worst = 2;
      continue;
    }
    Say(err, checker_texts::ExplorerChecking(FileName(input)));
    Options options;
    options.Files = {input};
    options.Output = result;
    options.Format = kind == ResultKind::Workbook ? OutputFormat::Xlsx : OutputFormat::Csv;
    // CSV for a spreadsheet program on Windows, which reads UTF-8 only
    // after its mark.
    options.ByteOrderMark = kind == ResultKind::Text;
    // Nobody can give --encoding here: text that is no UTF-8 is read as
    // GB18030, which reads GBK as GBK and also the four-byte characters of
    // rare names.
    if (kind == ResultKind::Text && !LooksLikeUtf8(*start)) options.Encoding = InputEncoding::Gb18030;
    const int status = RunChecker(options, tables, stdin, stdout, err);
    if (status == 2) {
      // Whatever is in it is not the whole of the results.
      RemoveFile(result);
      Say(err, checker_texts::kExplorerNotSaved);
    } else {
      Say(err, checker_texts::ExplorerSaved(FileName(result)));
    }
    worst = std::max(worst, status);
  }
  return worst;
}

int RunFromExplorer(const std::vector<std::string>& files, const RegionTables& tables) {
  int status = 0;
  if (files.empty()) {
    WriteWords(stdout, checker_texts::kExplorerUsage);
  } else {
    status = CheckDroppedFiles(files, tables, stderr);
  }
  WriteWords(stdout, "\n" + std::string(checker_texts::kPressAnyKey));
  std::fflush(stdout);
  WaitForKey();
  WriteWords(stdout, "\n");
  return status;
}

}  // namespace quenlay::checker

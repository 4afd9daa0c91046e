// quenlay-check: checks a list of ID numbers with the window's rules.
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "checker/checker_texts.h"
#include "checker/explorer_start.h"
#include "checker/options.h"
#include "checker/platform.h"
#include "checker/run.h"
#include "messages/version.h"
#include "region/region_table.h"

int main(int argc, char** argv) {
  namespace checker = quenlay::checker;
  checker::PrepareStandardStreams();
  const std::vector<std::string> arguments = checker::ProgramArguments(argc, argv);
  if (checker::StartedFromExplorer(arguments)) {
    return checker::RunFromExplorer(arguments, quenlay::LoadRegionTables());
  }
  const quenlay::checker::Result<checker::Options> parsed = checker::ParseOptions(arguments);
  if (!parsed) {
    const std::string message = std::string(quenlay::checker_texts::kProgram) + ": " + parsed.Error() + "\n" +
                                std::string(quenlay::checker_texts::kTryHelp) + "\n";
    checker::WriteWords(stderr, message);
    return 2;
  }
  const checker::Options& options = *parsed;
  if (options.Help || options.Version) {
    const std::string text =
        options.Help ? checker::HelpText()
                     : std::string(quenlay::checker_texts::kProgram) + " " + quenlay::build::kVersion + "\n";
    // Every byte must get out: a full disk or a closed pipe is an error.
    const bool written = checker::WriteWords(stdout, text);
    if (std::fflush(stdout) == 0 && written && !std::ferror(stdout)) return 0;
    checker::WriteWords(stderr, std::string(quenlay::checker_texts::kProgram) + ": " +
                                    quenlay::checker_texts::WriteError(checker::LastErrorText()) + "\n");
    return 2;
  }
  try {
    const quenlay::RegionTables tables = quenlay::LoadRegionTables();
    return checker::RunChecker(options, tables, stdin, stdout, stderr);
  } catch (const std::bad_alloc&) {
    checker::WriteText(stderr, std::string(quenlay::checker_texts::kProgram) + ": " +
                                   std::string(quenlay::checker_texts::kOutOfMemory) + "\n");
    return 2;
  }
}

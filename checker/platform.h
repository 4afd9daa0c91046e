// What the checker needs from the operating system, behind one interface:
// POSIX (Linux) and Win32 each fill it in platform.cpp. Nothing else in the
// checker uses a system header.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quenlay::checker {

// The program's arguments in UTF-8, without the program name. On Windows
// they are read again from the wide command line, so that file names and
// column names outside the ANSI code page come through.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Standard input and output carry bytes as they are (no CRLF translation on
// Windows). The console's code page is left as the user has it: it belongs
// to the console, not to this program, and stays after it ends; what goes to
// a console is written as wide text (WriteText, WriteWords).
void PrepareStandardStreams();

// Writes UTF-8 text to a stream as it is: the rows, which programs read. A
// Windows console gets it as UTF-16 (WriteConsoleW), whole, which no
// byte-wise write through the C library guarantees: a console given the
// bytes of one character in several writes shows each byte as a character
// of its own. Returns false when it could not be written.
bool WriteText(std::FILE* stream, std::string_view utf8);

// Writes UTF-8 words for a person (the help, the messages), as WriteText
// does, except on Windows into a pipe while the program has a console: the
// reader at the other end (more, findstr, PowerShell) reads the console's
// code page, so the words go in that code page when it holds every character
// of them (GBK on Chinese Windows), else in UTF-8, which loses nothing.
// Files get UTF-8: they are kept, opened in editors and moved between
// machines.
bool WriteWords(std::FILE* stream, std::string_view utf8);

// Whether a stream is a terminal (or a Windows console).
bool IsTerminal(std::FILE* stream);

// Why a file could not be opened.
enum class OpenFailure { None, NotFound, IsDirectory, NoPermission, Other };

struct OpenedFile {
  std::FILE* File = nullptr;  // nullptr when it failed
  OpenFailure Failure = OpenFailure::None;
  std::string SystemMessage;  // the system's words, for Other
};

// Opens a file for reading bytes; a directory is refused, not opened.
OpenedFile OpenForReading(const std::string& utf8Path);

// Opens (creates or empties) a file for writing bytes; nullptr with the
// system's words in `error` when it cannot.
std::FILE* OpenForWriting(const std::string& utf8Path, std::string& error);

// The words for the C library's error number `error` (errno), such as a
// write to a full disk: Chinese for the common failures
// (checker/platform_texts.h), the system's own words for the rest.
std::string ErrorText(int error);

// ErrorText of the last failed call of the C library.
std::string LastErrorText();

// Whether a new file at `utf8Path` was made (empty), or something is there
// already, or it could not be made (the system's words in `error`).
enum class NewFile { Made, Exists, Failed };
NewFile MakeNewFile(const std::string& utf8Path, std::string& error);

// Removes a file; false when it could not.
bool RemoveFile(const std::string& utf8Path);

// The path with each of its names in full: Windows may name a file by its
// short 8.3 name (NAME~1.XLS); elsewhere, and when it cannot tell, the path
// as it is.
std::string LongPathName(const std::string& utf8Path);

// Reads up to `size` bytes, waiting only for the first of them: what a pipe
// or a terminal has ready comes back at once. The count of bytes, 0 at the
// end of the input, or -1 with the system's words in `error`.
long long ReadSome(std::FILE* file, char* buffer, std::size_t size, std::string& error);

// The size of an open file when it is a regular file, for a share read.
std::optional<std::uint64_t> RegularFileSize(std::FILE* file);

// Moves to `offset` from SEEK_SET, SEEK_CUR or SEEK_END, and tells the
// position, with 64-bit offsets on every system (a long has 32 bits on
// Windows). SeekFile returns false when it could not move; TellFile
// returns nothing when it cannot tell.
bool SeekFile(std::FILE* file, std::int64_t offset, int origin);
std::optional<std::uint64_t> TellFile(std::FILE* file);

// A new temporary file, open for reading and writing bytes and removed when
// it is closed; nullptr with the system's words in `error`. Not
// std::tmpfile, which on Windows tries the root of the drive, where a user
// may not write.
std::FILE* OpenTemporaryFile(std::string& error);

// Whether standard error, or standard output, is a terminal (or a Windows
// console).
bool StandardErrorIsTerminal();
bool StandardOutputIsTerminal();

// Whether this program has its console to itself, started from Explorer (a
// double click, files dropped onto it) and not from a command prompt, with
// standard input, output and error on that console: the console closes the
// moment the program ends. Never on a system without consoles.
bool OwnsConsoleAlone();

// Waits for a key pressed on the console (a key typed before is not taken).
void WaitForKey();

// While it lives, what the C library writes to standard error goes nowhere:
// for a library that prints its own lines there (libxlsxwriter's English
// "[ERROR]" lines), whose failures the program tells in its own words. It
// leaves errno as the library left it.
class QuietStandardError {
 public:
  QuietStandardError();
  ~QuietStandardError();
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_ = -1;  // the descriptor standard error had, to put back
};

// Today's local date as a number YYYYMMDD.
int LocalDateToday();

// A new, empty file in the folder of `utf8Path`, for a C library that writes
// it by its name and is to replace `utf8Path` with it once the file is whole
// (ReplaceWithStagedFile): until then a file already at `utf8Path` stays as
// it was. It has two names: in UTF-8, for a library that takes UTF-8 names
// (libxlsxwriter), and for the C library's fopen (minizip's reading back). On
// Windows fopen takes the name in the ANSI code page, so for it the folder is
// given in that code page (by its short name when it holds characters the
// code page lacks), and the file gets an ASCII name.
struct StagedFile {
  std::string NarrowPath;     // the name for fopen; empty when it failed
  std::string NarrowFolder;   // its folder, in the same form ("." for the current one)
  std::string Utf8Path;       // the same file in UTF-8
  std::string SystemMessage;  // the system's words when it failed
};
StagedFile CreateStagedFile(const std::string& utf8Path);

// Moves the staged file to `utf8Path`, replacing a file there. False with the
// system's words in `systemMessage`.
bool ReplaceWithStagedFile(const StagedFile& staged, const std::string& utf8Path, std::string& systemMessage);

// Removes a staged file that is not to be kept. Until it is put in place or
// removed, a staged file is also removed when the program is interrupted
// (Ctrl+C, a signal that ends it, a closed console).
void RemoveStagedFile(const StagedFile& staged);

// Opens a staged file for writing bytes (emptied); nullptr with the
// system's words in `error`.
std::FILE* OpenStagedFile(const StagedFile& staged, std::string& error);

// A file as the system knows it, whatever name or link it is reached by:
// its device and inode (Windows: its volume's serial number and its index).
struct FileIdentity {
  std::uint64_t Device = 0;
  std::uint64_t Index = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The identity of an open file, or of the file a path names (links
// followed); nothing when there is none (no such file) or it cannot tell.
std::optional<FileIdentity> IdentityOfFile(std::FILE* file);
std::optional<FileIdentity> IdentityOfPath(const std::string& utf8Path);

// What a path names, links followed.
enum class PathKind { Missing, RegularFile, Directory, Other };  // Other: a device, a pipe, a socket
PathKind KindOfPath(const std::string& utf8Path);

// The path a chain of symbolic links ends at (the path itself when it is
// no link, or links to no regular file): a file written through a link is
// written where the link points.
std::string FollowLinks(const std::string& utf8Path);

}  // namespace quenlay::checker

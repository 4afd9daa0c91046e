#include "checker/platform.h"

#include "checker/platform_texts.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <iterator>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>

#include "text/windows_arguments.h"  // windows.h, without min and max
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quenlay::checker {

namespace {

int DateNumber(const std::tm& tm) { return (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday; }

checker_texts::SystemFailure FailureOfErrno(int error) {
  using checker_texts::SystemFailure;
  switch (error) {
    case ENOSPC: return SystemFailure::NoSpace;
#ifdef EDQUOT
    case EDQUOT: return SystemFailure::QuotaFull;
#endif
    case ENOENT: return SystemFailure::NotFound;
    case EACCES:
    case EPERM: return SystemFailure::NoPermission;
    case EISDIR: return SystemFailure::IsDirectory;
    case EROFS: return SystemFailure::ReadOnly;
    default: return SystemFailure::Other;
  }
}

}  // namespace

std::string ErrorText(int error) {
  const std::string_view words = checker_texts::SystemFailureWords(FailureOfErrno(error));
  return words.empty() ? std::string(std::strerror(error)) : std::string(words);
}

std::string LastErrorText() { return ErrorText(errno); }

#ifdef _WIN32
// ------------------------------------------------------------------ Windows

namespace {

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
  return wide;
}

std::string Utf8(const wchar_t* wide) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (length <= 1) return {};
  std::string utf8(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), length, nullptr, nullptr);
  utf8.pop_back();  // the terminating NUL
  return utf8;
}

checker_texts::SystemFailure FailureOfSystemError(DWORD error) {
  using checker_texts::SystemFailure;
  switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return SystemFailure::NoSpace;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return SystemFailure::NotFound;
    case ERROR_ACCESS_DENIED: return SystemFailure::NoPermission;
    case ERROR_WRITE_PROTECT: return SystemFailure::ReadOnly;
    default: return SystemFailure::Other;
  }
}

// The words for a Win32 error: ours for the common ones, else Windows' own,
// in the language of its installation.
std::string SystemMessage(DWORD error) {
  const std::string_view words = checker_texts::SystemFailureWords(FailureOfSystemError(error));
  if (!words.empty()) return std::string(words);
  wchar_t* text = nullptr;
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                 error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message = text ? Utf8(text) : "error " + std::to_string(error);
  if (text) LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' ')) {
    message.pop_back();
  }
  return message;
}

}  // namespace

std::vector<std::string> ProgramArguments(int, char**) {
  const std::vector<std::wstring> wide = WideArguments();
  std::vector<std::string> arguments;
  for (std::size_t i = 1; i < wide.size(); ++i) arguments.push_back(Utf8(wide[i].c_str()));
  return arguments;
}

void PrepareStandardStreams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

namespace {

HANDLE HandleOf(std::FILE* stream) {
  const int descriptor = _fileno(stream);
  return descriptor < 0 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
}

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

bool WriteBytes(std::FILE* stream, std::string_view bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
}

// `wide` in code page `codePage`, false when it lacks a character (never a
// look-alike "best fit" in its place).
bool InCodePage(const std::wstring& wide, UINT codePage, std::string& bytes) {
  bytes.clear();
  if (wide.empty()) return true;
  BOOL usedDefault = FALSE;
  const int size = static_cast<int>(wide.size());
  const int length =
      WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr, 0, nullptr, &usedDefault);
  if (length <= 0 || usedDefault) return false;
  bytes.assign(static_cast<std::size_t>(length), '\0');
  return WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), size, bytes.data(), length, nullptr,
                             &usedDefault) == length &&
         !usedDefault;
}

// Writes wide text to a console.
bool WriteToConsole(std::FILE* stream, HANDLE handle, std::string_view utf8) {
  std::fflush(stream);
  const std::wstring wide = Wide(std::string(utf8));
  // In pieces the console takes at once, never between the two halves of a
  // surrogate pair.
  constexpr std::size_t kPiece = 8192;
  for (std::size_t at = 0; at < wide.size();) {
    std::size_t count = std::min(kPiece, wide.size() - at);
    if (at + count < wide.size() && count > 1 && IS_HIGH_SURROGATE(wide[at + count - 1])) --count;
    DWORD written = 0;
    if (!WriteConsoleW(handle, wide.data() + at, static_cast<DWORD>(count), &written, nullptr) || written == 0) {
      return false;
    }
    at += written;
  }
  return true;
}

}  // namespace

bool WriteText(std::FILE* stream, std::string_view utf8) {
  const HANDLE handle = HandleOf(stream);
  return IsConsole(handle) ? WriteToConsole(stream, handle, utf8) : WriteBytes(stream, utf8);
}

bool WriteWords(std::FILE* stream, std::string_view utf8) {
  const HANDLE handle = HandleOf(stream);
  if (IsConsole(handle)) return WriteToConsole(stream, handle, utf8);
  const UINT codePage = GetConsoleOutputCP();  // 0 without a console
  if (codePage != 0 && codePage != CP_UTF8 && GetFileType(handle) == FILE_TYPE_PIPE) {
    std::string bytes;
    if (InCodePage(Wide(std::string(utf8)), codePage, bytes)) return WriteBytes(stream, bytes);
  }
  return WriteBytes(stream, utf8);
}

bool IsTerminal(std::FILE* stream) { return IsConsole(HandleOf(stream)); }

OpenedFile OpenForReading(const std::string& utf8Path) {
  const std::wstring path = Wide(utf8Path);
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME) {
      return {nullptr, OpenFailure::NotFound, {}};
    }
    if (error == ERROR_ACCESS_DENIED) return {nullptr, OpenFailure::NoPermission, {}};
    return {nullptr, OpenFailure::Other, SystemMessage(error)};
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return {nullptr, OpenFailure::IsDirectory, {}};
  std::FILE* file = _wfopen(path.c_str(), L"rb");
  if (!file) {
    const DWORD error = GetLastError();
    if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION) {
      return {nullptr, OpenFailure::NoPermission, {}};
    }
    return {nullptr, OpenFailure::Other, SystemMessage(error)};
  }
  return {file, OpenFailure::None, {}};
}

std::FILE* OpenForWriting(const std::string& utf8Path, std::string& error) {
  const std::wstring path = Wide(utf8Path);
  std::FILE* file = _wfopen(path.c_str(), L"wb");
  if (!file) {
    // Windows refuses a directory as it refuses a file one may not write.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    const bool directory = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    error = ErrorText(directory ? EISDIR : errno);
  }
  return file;
}

long long ReadSome(std::FILE* file, char* buffer, std::size_t size, std::string& error) {
  const int count = _read(_fileno(file), buffer, static_cast<unsigned>(size > (1u << 30) ? 1u << 30 : size));
  if (count < 0) error = LastErrorText();
  return count;
}

std::optional<std::uint64_t> RegularFileSize(std::FILE* file) {
  struct _stat64 status;
  if (_fstat64(_fileno(file), &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) return std::nullopt;
  return static_cast<std::uint64_t>(status.st_size);
}

bool SeekFile(std::FILE* file, std::int64_t offset, int origin) { return _fseeki64(file, offset, origin) == 0; }

std::optional<std::uint64_t> TellFile(std::FILE* file) {
  const __int64 position = _ftelli64(file);
  if (position < 0) return std::nullopt;
  return static_cast<std::uint64_t>(position);
}

std::FILE* OpenTemporaryFile(std::string& error) {
  wchar_t folder[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH) {
    error = SystemMessage(GetLastError());
    return nullptr;
  }
  // Made here and nowhere else (a name no file has, created new), shared
  // with no other opener, kept in memory while it fits and removed when the
  // last handle closes, however the program ends; the user's own
  // temporary folder gives it to its user alone.
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::wstring name = std::wstring(folder) + L"~quenlay-check-" + std::to_wstring(GetCurrentProcessId()) +
                              L"-" + std::to_wstring(++counter) + L".tmp";
    const HANDLE handle =
        CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      if (GetLastError() == ERROR_FILE_EXISTS) continue;
      error = SystemMessage(GetLastError());
      return nullptr;
    }
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDWR | _O_BINARY);
    if (descriptor < 0) {
      error = LastErrorText();
      CloseHandle(handle);
      return nullptr;
    }
    std::FILE* file = _fdopen(descriptor, "w+b");
    if (!file) {
      error = LastErrorText();
      _close(descriptor);
    }
    return file;
  }
  error = SystemMessage(ERROR_FILE_EXISTS);
  return nullptr;
}

bool StandardErrorIsTerminal() { return _isatty(_fileno(stderr)) != 0; }
bool StandardOutputIsTerminal() { return _isatty(_fileno(stdout)) != 0; }

NewFile MakeNewFile(const std::string& utf8Path, std::string& error) {
  const std::wstring path = Wide(utf8Path);
  if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return NewFile::Exists;
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    CloseHandle(file);
    return NewFile::Made;
  }
  const DWORD why = GetLastError();
  if (why == ERROR_FILE_EXISTS || why == ERROR_ALREADY_EXISTS) return NewFile::Exists;
  error = SystemMessage(why);
  return NewFile::Failed;
}

bool RemoveFile(const std::string& utf8Path) { return DeleteFileW(Wide(utf8Path).c_str()) != 0; }

std::string LongPathName(const std::string& utf8Path) {
  const std::wstring path = Wide(utf8Path);
  const DWORD length = GetLongPathNameW(path.c_str(), nullptr, 0);
  if (length == 0) return utf8Path;
  std::wstring longPath(length, L'\0');
  const DWORD written = GetLongPathNameW(path.c_str(), longPath.data(), length);
  if (written == 0 || written >= length) return utf8Path;
  longPath.resize(written);
  return Utf8(longPath.c_str());
}

bool OwnsConsoleAlone() {
  DWORD processes[2];
  return GetConsoleProcessList(processes, 2) == 1 && IsConsole(GetStdHandle(STD_INPUT_HANDLE)) &&
         IsConsole(GetStdHandle(STD_OUTPUT_HANDLE)) && IsConsole(GetStdHandle(STD_ERROR_HANDLE));
}

void WaitForKey() {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  FlushConsoleInputBuffer(input);
  for (;;) {
    INPUT_RECORD record;
    DWORD read = 0;
    if (!ReadConsoleInputW(input, &record, 1, &read) || read == 0) return;
    if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) continue;
    // Shift, Ctrl, Alt and the locks alone are no key a person means.
    switch (record.Event.KeyEvent.wVirtualKeyCode) {
      case VK_SHIFT:
      case VK_CONTROL:
      case VK_MENU:
      case VK_CAPITAL:
      case VK_NUMLOCK:
      case VK_SCROLL:
      case VK_LWIN:
      case VK_RWIN: continue;
      default: return;
    }
  }
}

QuietStandardError::QuietStandardError() {
  std::fflush(stderr);
  saved_ = _dup(2);
  if (saved_ < 0) return;
  const int nowhere = _open("NUL", _O_WRONLY | _O_BINARY);
  if (nowhere < 0 || _dup2(nowhere, 2) != 0) {
    _close(saved_);
    saved_ = -1;
  }
  if (nowhere >= 0) _close(nowhere);
}

QuietStandardError::~QuietStandardError() {
  if (saved_ < 0) return;
  const int error = errno;
  std::fflush(stderr);
  _dup2(saved_, 2);
  _close(saved_);
  errno = error;
}

int LocalDateToday() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_s(&tm, &now);
  return DateNumber(tm);
}

namespace {

// `wide` in the ANSI code page, false when it holds a character the code page
// lacks.
bool InAnsiCodePage(const std::wstring& wide, std::string& ansi) {
  if (GetACP() == CP_UTF8) {
    ansi = Utf8(wide.c_str());
    return true;
  }
  return InCodePage(wide, CP_ACP, ansi);
}

}  // namespace

namespace {

// The staged files not yet put in place or removed, for Ctrl+C, Ctrl+Break
// or a closed console to remove: they hold ID numbers, and would be left
// behind. The handler runs on a thread of its own while the program goes
// on: it touches nothing but these.
constexpr std::size_t kStagedSlots = 8;
wchar_t stagedPaths[kStagedSlots][32768];
volatile LONG stagedUsed[kStagedSlots];

BOOL WINAPI RemoveStagedFilesOnInterrupt(DWORD) {
  for (std::size_t i = 0; i < kStagedSlots; ++i) {
    if (stagedUsed[i]) DeleteFileW(stagedPaths[i]);
  }
  return FALSE;  // and the program ends as it would
}

void RemoveOnInterrupt(const std::wstring& path) {
  static bool handled = false;
  if (!handled) handled = SetConsoleCtrlHandler(RemoveStagedFilesOnInterrupt, TRUE) != 0;
  if (path.size() >= std::size(stagedPaths[0])) return;
  for (std::size_t i = 0; i < kStagedSlots; ++i) {
    if (stagedUsed[i]) continue;
    std::wmemcpy(stagedPaths[i], path.c_str(), path.size() + 1);
    stagedUsed[i] = 1;
    return;
  }
}

void KeepOnInterrupt(const std::wstring& path) {
  for (std::size_t i = 0; i < kStagedSlots; ++i) {
    if (stagedUsed[i] && path == stagedPaths[i]) stagedUsed[i] = 0;
  }
}

}  // namespace

StagedFile CreateStagedFile(const std::string& utf8Path) {
  StagedFile staged;
  const std::wstring path = Wide(utf8Path);
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    staged.SystemMessage = ErrorText(EISDIR);
    return staged;
  }
  const std::size_t separator = path.find_last_of(L"\\/:");
  const std::wstring folder = separator == std::wstring::npos ? std::wstring() : path.substr(0, separator + 1);
  std::string narrowFolder;
  if (!InAnsiCodePage(folder, narrowFolder)) {
    const DWORD length = GetShortPathNameW(folder.c_str(), nullptr, 0);
    std::wstring shortFolder(length, L'\0');
    if (length == 0 || GetShortPathNameW(folder.c_str(), shortFolder.data(), length) == 0) {
      staged.SystemMessage = SystemMessage(GetLastError());
      return staged;
    }
    shortFolder.resize(std::wcslen(shortFolder.c_str()));
    if (!InAnsiCodePage(shortFolder, narrowFolder)) {
      staged.SystemMessage = SystemMessage(ERROR_NO_UNICODE_TRANSLATION);
      return staged;
    }
  }
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name =
        "~quenlay-check-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter) + ".tmp";
    const std::wstring wideName = folder + Wide(name);
    const HANDLE file =
        CreateFileW(wideName.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      CloseHandle(file);
      staged.NarrowPath = narrowFolder + name;
      staged.NarrowFolder = narrowFolder.empty() ? "." : narrowFolder;
      staged.Utf8Path = Utf8(wideName.c_str());
      RemoveOnInterrupt(wideName);
      return staged;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS) {
      staged.SystemMessage = SystemMessage(error);
      return staged;
    }
  }
  staged.SystemMessage = SystemMessage(ERROR_FILE_EXISTS);
  return staged;
}

bool ReplaceWithStagedFile(const StagedFile& staged, const std::string& utf8Path, std::string& systemMessage) {
  if (MoveFileExW(Wide(staged.Utf8Path).c_str(), Wide(utf8Path).c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH)) {
    KeepOnInterrupt(Wide(staged.Utf8Path));
    return true;
  }
  systemMessage = SystemMessage(GetLastError());
  return false;
}

void RemoveStagedFile(const StagedFile& staged) {
  DeleteFileW(Wide(staged.Utf8Path).c_str());
  KeepOnInterrupt(Wide(staged.Utf8Path));
}

std::FILE* OpenStagedFile(const StagedFile& staged, std::string& error) {
  // Open so that Ctrl+C may remove it while it is written (the removal
  // takes effect when the program ends and the file is closed).
  const HANDLE handle = CreateFileW(Wide(staged.Utf8Path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                    nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    error = SystemMessage(GetLastError());
    return nullptr;
  }
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY | _O_WRONLY);
  std::FILE* file = descriptor < 0 ? nullptr : _fdopen(descriptor, "wb");
  if (!file) {
    error = LastErrorText();
    if (descriptor < 0) {
      CloseHandle(handle);
    } else {
      _close(descriptor);
    }
  }
  return file;
}

namespace {

std::optional<FileIdentity> IdentityOfHandle(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION information;
  if (handle == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(handle, &information)) return std::nullopt;
  return FileIdentity{information.dwVolumeSerialNumber,
                      std::uint64_t{information.nFileIndexHigh} << 32 | information.nFileIndexLow};
}

// A handle to look at a file or folder by, without reading it or keeping
// others from it; INVALID_HANDLE_VALUE when there is none.
HANDLE OpenToLookAt(const std::string& utf8Path) {
  return CreateFileW(Wide(utf8Path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

}  // namespace

std::optional<FileIdentity> IdentityOfFile(std::FILE* file) {
  return IdentityOfHandle(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file))));
}

std::optional<FileIdentity> IdentityOfPath(const std::string& utf8Path) {
  const HANDLE handle = OpenToLookAt(utf8Path);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  std::optional<FileIdentity> identity = IdentityOfHandle(handle);
  CloseHandle(handle);
  return identity;
}

PathKind KindOfPath(const std::string& utf8Path) {
  const HANDLE handle = OpenToLookAt(utf8Path);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? PathKind::Missing : PathKind::Other;
  }
  PathKind kind = PathKind::Other;
  BY_HANDLE_FILE_INFORMATION information;
  if (GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &information)) {
    kind = information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? PathKind::Directory : PathKind::RegularFile;
  }
  CloseHandle(handle);
  return kind;
}

std::string FollowLinks(const std::string& utf8Path) {
  const std::wstring path = Wide(utf8Path);
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return utf8Path;
  const HANDLE handle = OpenToLookAt(utf8Path);
  if (handle == INVALID_HANDLE_VALUE) return utf8Path;
  std::wstring target(MAX_PATH, L'\0');
  DWORD length = GetFinalPathNameByHandleW(handle, target.data(), static_cast<DWORD>(target.size()), 0);
  if (length >= target.size()) {
    target.resize(length + 1);
    length = GetFinalPathNameByHandleW(handle, target.data(), static_cast<DWORD>(target.size()), 0);
  }
  CloseHandle(handle);
  if (length == 0 || length >= target.size()) return utf8Path;
  target.resize(length);
  return Utf8(target.c_str());
}

#else
// ------------------------------------------------------------------ POSIX

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void PrepareStandardStreams() {}

bool WriteText(std::FILE* stream, std::string_view utf8) {
  return std::fwrite(utf8.data(), 1, utf8.size(), stream) == utf8.size();
}

bool WriteWords(std::FILE* stream, std::string_view utf8) { return WriteText(stream, utf8); }

bool IsTerminal(std::FILE* stream) {
  const int descriptor = fileno(stream);
  return descriptor >= 0 && isatty(descriptor) != 0;
}

OpenedFile OpenForReading(const std::string& utf8Path) {
  const auto failure = [](int error) -> OpenedFile {
    switch (error) {
      case ENOENT:
      case ENOTDIR: return {nullptr, OpenFailure::NotFound, {}};
      case EISDIR: return {nullptr, OpenFailure::IsDirectory, {}};
      case EACCES:
      case EPERM: return {nullptr, OpenFailure::NoPermission, {}};
      default: return {nullptr, OpenFailure::Other, ErrorText(error)};
    }
  };
  struct stat status;
  if (stat(utf8Path.c_str(), &status) != 0) return failure(errno);
  if (S_ISDIR(status.st_mode)) return {nullptr, OpenFailure::IsDirectory, {}};
  std::FILE* file = std::fopen(utf8Path.c_str(), "rb");
  if (!file) return failure(errno);
  return {file, OpenFailure::None, {}};
}

std::FILE* OpenForWriting(const std::string& utf8Path, std::string& error) {
  std::FILE* file = std::fopen(utf8Path.c_str(), "wb");
  if (!file) error = LastErrorText();
  return file;
}

long long ReadSome(std::FILE* file, char* buffer, std::size_t size, std::string& error) {
  for (;;) {
    const ssize_t count = read(fileno(file), buffer, size);
    if (count >= 0) return count;
    if (errno != EINTR) {
      error = LastErrorText();
      return -1;
    }
  }
}

std::optional<std::uint64_t> RegularFileSize(std::FILE* file) {
  struct stat status;
  if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(status.st_size);
}

bool SeekFile(std::FILE* file, std::int64_t offset, int origin) {
  return fseeko(file, static_cast<off_t>(offset), origin) == 0;
}

std::optional<std::uint64_t> TellFile(std::FILE* file) {
  const off_t position = ftello(file);
  if (position < 0) return std::nullopt;
  return static_cast<std::uint64_t>(position);
}

std::FILE* OpenTemporaryFile(std::string& error) {
  std::FILE* file = std::tmpfile();
  if (!file) error = LastErrorText();
  return file;
}

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) != 0; }
bool StandardOutputIsTerminal() { return isatty(STDOUT_FILENO) != 0; }

NewFile MakeNewFile(const std::string& utf8Path, std::string& error) {
  // 0666 less the umask, as any file the user makes.
  const int file = open(utf8Path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (file >= 0) {
    close(file);
    return NewFile::Made;
  }
  if (errno == EEXIST) return NewFile::Exists;
  error = LastErrorText();
  return NewFile::Failed;
}

bool RemoveFile(const std::string& utf8Path) { return unlink(utf8Path.c_str()) == 0; }

std::string LongPathName(const std::string& utf8Path) { return utf8Path; }

bool OwnsConsoleAlone() { return false; }

void WaitForKey() {}

QuietStandardError::QuietStandardError() {
  std::fflush(stderr);
  saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  if (saved_ < 0) return;
  const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (nowhere < 0 || dup2(nowhere, STDERR_FILENO) < 0) {
    close(saved_);
    saved_ = -1;
  }
  if (nowhere >= 0) close(nowhere);
}

QuietStandardError::~QuietStandardError() {
  if (saved_ < 0) return;
  const int error = errno;
  std::fflush(stderr);
  dup2(saved_, STDERR_FILENO);
  close(saved_);
  errno = error;
}

int LocalDateToday() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return DateNumber(tm);
}

namespace {

// The staged files not yet put in place or removed, for a signal that ends
// the program to remove (Ctrl+C among them, and a crash, in a library as
// well): they hold ID numbers, and would be left behind hidden. Plain
// bytes, as a signal handler may touch nothing else.
constexpr int kInterruptSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
// A fault comes back when the handler returns, to the handler that was
// there before (the default's core dump, or a sanitizer's report).
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t kStagedSlots = 8;
char stagedPaths[kStagedSlots][4096];
volatile std::sig_atomic_t stagedUsed[kStagedSlots];
struct sigaction crashHandlers[std::size(kCrashSignals)];  // the handlers before ours

void RemoveStagedFiles() {
  for (std::size_t i = 0; i < kStagedSlots; ++i) {
    if (stagedUsed[i]) unlink(stagedPaths[i]);
  }
}

extern "C" void RemoveStagedFilesAndStop(int signal) {
  RemoveStagedFiles();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

extern "C" void RemoveStagedFilesAndCrash(int signal, siginfo_t* info, void*) {
  RemoveStagedFiles();
  for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) {
    if (kCrashSignals[i] == signal) sigaction(signal, &crashHandlers[i], nullptr);
  }
  // A fault recurs at its instruction once this handler returns; a signal
  // that was sent (abort(), kill) is sent again.
  if (info->si_code <= 0) std::raise(signal);
}

void RemoveOnInterrupt(const std::string& path) {
  static bool handled = false;
  if (!handled) {
    handled = true;
    for (const int signal : kInterruptSignals) {
      if (std::signal(signal, SIG_IGN) != SIG_IGN) std::signal(signal, RemoveStagedFilesAndStop);  // not if ignored
    }
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) {
      struct sigaction crash {};
      crash.sa_sigaction = RemoveStagedFilesAndCrash;
      sigemptyset(&crash.sa_mask);
      crash.sa_flags = SA_SIGINFO | SA_NODEFER;
      sigaction(kCrashSignals[i], &crash, &crashHandlers[i]);
    }
  }
  if (path.size() >= sizeof stagedPaths[0]) return;
  for (std::size_t i = 0; i < kStagedSlots; ++i) {
    if (stagedUsed[i]) continue;
    std::memcpy(stagedPaths[i], path.c_str(), path.size() + 1);
    stagedUsed[i] = 1;
    return;
  }
}

void KeepOnInterrupt(const std::string& path) {
  for (std::size_t i = 0; i < kStagedSlots; ++i) {
    if (stagedUsed[i] && path == stagedPaths[i]) stagedUsed[i] = 0;
  }
}

}  // namespace

StagedFile CreateStagedFile(const std::string& utf8Path) {
  StagedFile staged;
  struct stat status;
  if (stat(utf8Path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
    staged.SystemMessage = ErrorText(EISDIR);
    return staged;
  }
  const std::size_t slash = utf8Path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : utf8Path.substr(0, slash + 1);
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name =
        folder + ".quenlay-check-" + std::to_string(getpid()) + "-" + std::to_string(++counter) + ".tmp";
    // Readable by its owner alone while it is written; it takes the mode of
    // the file it replaces, or that of a new file, when put in place.
    const int file = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (file >= 0) {
      close(file);
      staged.NarrowPath = staged.Utf8Path = name;
      staged.NarrowFolder = folder.empty() ? "." : folder;
      RemoveOnInterrupt(name);
      return staged;
    }
    if (errno != EEXIST) {
      staged.SystemMessage = LastErrorText();
      return staged;
    }
  }
  staged.SystemMessage = ErrorText(EEXIST);
  return staged;
}

bool ReplaceWithStagedFile(const StagedFile& staged, const std::string& utf8Path, std::string& systemMessage) {
  // The mode of the file replaced; a new file's is 0666 less the umask, as
  // any file the user makes.
  struct stat replaced;
  mode_t mode;
  if (stat(utf8Path.c_str(), &replaced) == 0) {
    mode = replaced.st_mode & 07777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  if (chmod(staged.NarrowPath.c_str(), mode) != 0 || std::rename(staged.NarrowPath.c_str(), utf8Path.c_str()) != 0) {
    systemMessage = LastErrorText();
    return false;
  }
  KeepOnInterrupt(staged.NarrowPath);
  return true;
}

void RemoveStagedFile(const StagedFile& staged) {
  unlink(staged.NarrowPath.c_str());
  KeepOnInterrupt(staged.NarrowPath);
}

std::FILE* OpenStagedFile(const StagedFile& staged, std::string& error) {
  std::FILE* file = std::fopen(staged.NarrowPath.c_str(), "wb");
  if (!file) error = LastErrorText();
  return file;
}

std::optional<FileIdentity> IdentityOfFile(std::FILE* file) {
  struct stat status;
  if (fstat(fileno(file), &status) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

std::optional<FileIdentity> IdentityOfPath(const std::string& utf8Path) {
  struct stat status;
  if (stat(utf8Path.c_str(), &status) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

PathKind KindOfPath(const std::string& utf8Path) {
  struct stat status;
  if (stat(utf8Path.c_str(), &status) != 0) return errno == ENOENT ? PathKind::Missing : PathKind::Other;
  if (S_ISREG(status.st_mode)) return PathKind::RegularFile;
  if (S_ISDIR(status.st_mode)) return PathKind::Directory;
  return PathKind::Other;
}

std::string FollowLinks(const std::string& utf8Path) {
  // A link to a pipe, a device or a socket (/dev/stdout, /dev/fd/N) is
  // opened as it is: what it points to is no path.
  struct stat target;
  if (stat(utf8Path.c_str(), &target) == 0 && !S_ISREG(target.st_mode)) return utf8Path;
  std::string path = utf8Path;
  // As many links as the system follows itself before it gives up.
  for (int link = 0; link < 40; ++link) {
    struct stat status;
    if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
    std::string target(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 255) + 1, '\0');
    const ssize_t length = readlink(path.c_str(), target.data(), target.size());
    if (length < 0 || static_cast<std::size_t>(length) >= target.size()) return path;
    target.resize(static_cast<std::size_t>(length));
    if (target.empty() || target.front() != '/') {
      // Relative to the folder of the link.
      const std::size_t slash = path.rfind('/');
      target = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + target;
    }
    path = target;
  }
  return path;
}

#endif

}  // namespace quenlay::checker

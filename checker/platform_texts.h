// The words of quenlay-check for what the system says went wrong, in UTF-8:
// the common failures in Chinese (the C library's words for them are
// English on every system, Windows' own are in the language of its
// installation); for the rest, the system's own words stand.
#pragma once

#include <string>
#include <string_view>

namespace quenlay::checker_texts {

enum class SystemFailure { NoSpace, QuotaFull, NotFound, NoPermission, IsDirectory, ReadOnly, Other };

// The words for a failure; empty for Other, where the system's words stand.
inline constexpr std::string_view SystemFailureWords(SystemFailure failure) {
  switch (failure) {
    case SystemFailure::NoSpace: return "磁盘空间不足";
    case SystemFailure::QuotaFull: return "磁盘配额已用完";
    case SystemFailure::NotFound: return "文件或文件夹不存在";
    case SystemFailure::NoPermission: return "没有权限";
    case SystemFailure::IsDirectory: return "这是一个文件夹";
    case SystemFailure::ReadOnly: return "磁盘或文件系统是只读的";
    case SystemFailure::Other: break;
  }
  return {};
}

// A file written through a staged file beside it (checker/platform.h)
// whose staged file cannot be made, and the system's words why.
inline std::string CannotStageBeside(std::string_view why) {
  std::string text = "无法在它所在的文件夹中新建临时文件（结果先写在那里，写完整后才换上）";
  if (!why.empty()) text.append("：").append(why);
  return text;
}

}  // namespace quenlay::checker_texts

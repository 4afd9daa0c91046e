// The Windows resources of the program (resources/quenlay.rc.in and
// quenlay.manifest.in, configured by CMake): this test program carries the
// same ones and reads them back from itself, as Explorer and the loader do.
#include <gtest/gtest.h>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#include <vector>

#include "windows_resources_expected.h"

namespace {

std::wstring Wide(const char* utf8) {
  const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, wide.data(), length);
  wide.resize(static_cast<std::size_t>(length) - 1);  // the NUL
  return wide;
}

class VersionRecord : public testing::Test {
 protected:
  void SetUp() override {
    wchar_t path[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(nullptr, path, MAX_PATH), 0u);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path, &ignored);
    ASSERT_GT(size, 0u) << "no version record";
    data_.resize(size);
    ASSERT_TRUE(GetFileVersionInfoW(path, 0, size, data_.data()));
  }

  // The value at `key`, or nullptr.
  template <typename T>
  const T* Value(const std::wstring& key, UINT* length = nullptr) {
    void* value = nullptr;
    UINT size = 0;
    if (!VerQueryValueW(data_.data(), key.c_str(), &value, &size) || value == nullptr) return nullptr;
    if (length) *length = size;
    return static_cast<const T*>(value);
  }

 private:
  std::vector<char> data_;
};

TEST_F(VersionRecord, NumbersAreTheProjectVersion) {
  const auto* fixed = Value<VS_FIXEDFILEINFO>(L"\\");
  ASSERT_NE(fixed, nullptr);
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  const DWORD high = MAKELONG(expected::kVersionMinor, expected::kVersionMajor);
  const DWORD low = MAKELONG(0, expected::kVersionPatch);
  EXPECT_EQ(fixed->dwFileVersionMS, high);
  EXPECT_EQ(fixed->dwFileVersionLS, low);
  EXPECT_EQ(fixed->dwProductVersionMS, high);
  EXPECT_EQ(fixed->dwProductVersionLS, low);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
}

TEST_F(VersionRecord, TextsAreInChineseWithTheProjectsFacts) {
  const std::wstring version = Wide(expected::kVersionQuad);
  struct Case {
    const wchar_t* name;
    std::wstring value;
  };
  const Case cases[] = {
      {L"CompanyName", Wide(expected::kAuthorName)},
      {L"FileDescription", Wide(expected::kProductName)},
      {L"ProductName", Wide(expected::kProductName)},
      {L"FileVersion", version},
      {L"ProductVersion", version},
  };
  for (const Case& c : cases) {
    UINT length = 0;
    // The block of Chinese (PRC) in code page 936.
    const auto* text = Value<wchar_t>(std::wstring(L"\\StringFileInfo\\080403A8\\") + c.name, &length);
    ASSERT_NE(text, nullptr) << "missing: " << testing::PrintToString(std::wstring(c.name));
    EXPECT_EQ(std::wstring(text), c.value) << testing::PrintToString(std::wstring(c.name));
  }
  UINT length = 0;
  const auto* translation = Value<WORD>(L"\\VarFileInfo\\Translation", &length);
  ASSERT_NE(translation, nullptr);
  ASSERT_EQ(length, 4u);
  EXPECT_EQ(translation[0], 0x0804);
  EXPECT_EQ(translation[1], 936);
}

std::string Manifest() {
  HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
  if (found == nullptr) return {};
  HGLOBAL loaded = LoadResource(nullptr, found);
  const char* bytes = static_cast<const char*>(LockResource(loaded));
  return bytes ? std::string(bytes, SizeofResource(nullptr, found)) : std::string();
}

TEST(Manifest, IsEmbeddedWithTheVersionCommonControlsAndCallersRights) {
  const std::string manifest = Manifest();
  ASSERT_FALSE(manifest.empty()) << "no manifest with resource ID 1";
  const std::string parts[] = {
      std::string("name=\"Quenlay\" version=\"") + expected::kVersionQuad + "\"",
      "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
      "<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>",
      "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>",  // Windows 10 and 11
  };
  for (const std::string& part : parts) EXPECT_NE(manifest.find(part), std::string::npos) << part;
}

TEST(Icon, IsTheProgramsIconInEveryListedSize) {
  HRSRC found = FindResourceW(nullptr, L"IDI_ICON1", MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
  ASSERT_NE(found, nullptr);
  const auto* group = static_cast<const WORD*>(LockResource(LoadResource(nullptr, found)));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group[1], 1);  // icons, not cursors
  EXPECT_EQ(group[2], 8);  // 128, 96, 72, 64, 48, 32, 24 and 16 pixels (resources/README.md)
}

}  // namespace

// A planted version.dll next to the program: loaded without the entry
// point's restriction, never with it.
#include <windows.h>

#include <gtest/gtest.h>

#include "app/dll_safety.h"

#include "tests/support/fixture_client.h"
#include "tests/support/scoped_registry.h"
#include "tests/support/win_temp_dir.h"

namespace app_test {
namespace {

using testing_support::FixturePath;
using testing_support::PathExists;
using testing_support::RunProgram;
using testing_support::WinTempDir;

TEST(DllSafetyTest, PlantedVersionDllIsNotLoaded) {
  WinTempDir downloads;
  const std::wstring probe = downloads.Child(L"lanqi_dll_probe.exe");
  ASSERT_TRUE(::CopyFileW(FixturePath(L"lanqi_dll_probe.exe").c_str(), probe.c_str(), FALSE));
  ASSERT_TRUE(::CopyFileW(FixturePath(L"planted\\version.dll").c_str(), downloads.Child(L"version.dll").c_str(), FALSE));
  // Wine prefers its own DLLs; Windows takes a native one found first.
  testing_support::ScopedRegistryValue override(HKEY_CURRENT_USER,
                                                L"Software\\Wine\\AppDefaults\\lanqi_dll_probe.exe\\DllOverrides",
                                                L"version");
  override.SetString(L"native,builtin");
  const std::wstring marker = downloads.Child(L"planted_version_loaded.txt");

  struct Case {
    const char* what;
    const wchar_t* mode;
    long exitCode;
    bool planted;
  };
  const Case cases[] = {
      // Shows the plant works: the default search does take it.
      {"default search", L"unsafe", 1, true},
      {"restricted search", L"safe", 0, false},
      {"delay-load hook alone", L"hook", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::DeleteFileW(marker.c_str());
    EXPECT_EQ(RunProgram(probe, c.mode), c.exitCode);
    EXPECT_EQ(PathExists(marker), c.planted);
  }
}

// Where the system offers the redirection trust policy it is on afterwards;
// elsewhere (older Windows; Wine, which answers the call with success but
// keeps no policy) the call says so with an error and the installer goes on.
TEST(DllSafetyTest, RedirectionTrustIsOnOrRefusedWithAReason) {
  ::SetLastError(ERROR_SUCCESS);
  if (!app::EnforceRedirectionTrust()) {
    EXPECT_NE(::GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    return;
  }
  using GetMitigationPolicyFn = BOOL(WINAPI*)(HANDLE, int, PVOID, SIZE_T);
  const auto getPolicy = reinterpret_cast<GetMitigationPolicyFn>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "GetProcessMitigationPolicy")));
  ASSERT_NE(getPolicy, nullptr);
  DWORD flags = 0;
  ASSERT_TRUE(getPolicy(::GetCurrentProcess(), 16, &flags, sizeof(flags)));
  EXPECT_EQ(flags & 0x1, 0x1u);
}

}  // namespace
}  // namespace app_test

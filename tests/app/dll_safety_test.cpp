// A planted version.dll next to the program: loaded without the entry
// point's restriction, never with it. And a planted DLL that the system
// directory does not have at all: the loader must not fall back to a search
// by name, which would find it next to the program.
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

TEST(DllSafetyTest, PlantedDllsAreNotLoaded) {
  WinTempDir downloads;
  const std::wstring probe = downloads.Child(L"lanqi_dll_probe.exe");
  ASSERT_TRUE(::CopyFileW(FixturePath(L"lanqi_dll_probe.exe").c_str(), probe.c_str(), FALSE));
  for (const wchar_t* dll : {L"version.dll", L"lanqi_absent.dll"}) {
    ASSERT_TRUE(::CopyFileW(FixturePath(std::wstring(L"planted\\") + dll).c_str(), downloads.Child(dll).c_str(), FALSE));
  }
  // Wine prefers its own DLLs; Windows takes a native one found first.
  testing_support::ScopedRegistryValue override(HKEY_CURRENT_USER,
                                                L"Software\\Wine\\AppDefaults\\lanqi_dll_probe.exe\\DllOverrides",
                                                L"version");
  override.SetString(L"native,builtin");

  struct Case {
    const char* what;
    const wchar_t* arguments;
    const wchar_t* marker;  // what the planted DLL leaves when loaded
    long exitCode;
    bool planted;
  };
  constexpr wchar_t kVersion[] = L"planted_version_loaded.txt";
  // lanqi_absent.dll is in no system directory: the helper's exception (3)
  // instead of LoadLibraryA("lanqi_absent.dll"), which would find the plant.
  constexpr wchar_t kAbsent[] = L"planted_absent_loaded.txt";
  const Case cases[] = {
      // Shows the plants work: the default search does take them.
      {"version.dll, default search", L"unsafe", kVersion, 1, true},
      {"version.dll, restricted search", L"safe", kVersion, 0, false},
      {"version.dll, delay-load hook alone", L"hook", kVersion, 0, false},
      {"absent DLL, default search", L"unsafe absent", kAbsent, 1, true},
      {"absent DLL, restricted search", L"safe absent", kAbsent, 3, false},
      {"absent DLL, delay-load hook alone", L"hook absent", kAbsent, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::wstring marker = downloads.Child(c.marker);
    ::DeleteFileW(marker.c_str());
    EXPECT_EQ(RunProgram(probe, c.arguments), c.exitCode);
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

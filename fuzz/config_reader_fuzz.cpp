// update.cfg comes from the download server and type.cfg from whatever folder
// the installer was started in: reading them must stay in bounds, keep the
// length limit of a read value and never give a negative version.
#include <cstdint>
#include <string>
#include <string_view>

#include "app/install_dir_rules.h"
#include "app/install_locations.h"
#include "app/profile_text.h"
#include "app/text_util.h"
#include "app/update_cfg.h"
#include "sys/profile_bytes.h"

namespace {

// Stands in for the ANSI code page, which only Windows can decode.
std::wstring DecodeForFuzzing(std::string_view bytes) {
  const sys::ProfileBytes detected = sys::DetectProfileEncoding(bytes);
  switch (detected.encoding) {
    case sys::ProfileEncoding::kUtf16Le:
      return sys::DecodeUtf16(detected.body, false);
    case sys::ProfileEncoding::kUtf16Be:
      return sys::DecodeUtf16(detected.body, true);
    default:
      return std::wstring(detected.body.begin(), detected.body.end());
  }
}

void CheckText(const std::wstring& text, bool trimmed) {
  if (text.size() > app::kProfileTextChars || text.find(L'\0') != std::wstring::npos) __builtin_trap();
  if (trimmed && text != app::Trim(text)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const app::ProfileText cfg(DecodeForFuzzing(bytes));

  const app::UpdateCfg update = app::ReadUpdateCfg(cfg);
  if (update.version < 0) __builtin_trap();
  CheckText(update.oldNames, false);
  CheckText(update.newName, false);
  CheckText(update.zipPackage, true);
  CheckText(update.verNo, true);
  CheckText(update.versionText, true);

  const std::wstring zipName = app::ReadTypeCfgZipName(cfg);
  CheckText(zipName, true);
  const app::PackageChoice choice = app::ChoosePackage(zipName, update, (size & 1) != 0);
  CheckText(choice.name, true);
  CheckText(update.serial, true);
  CheckText(update.expires, true);
  for (const app::UpdateCfg::Package& package : update.packages) CheckText(package.sha256, true);
  // A run that goes on downloads a plain name, checked against a digest when one is required.
  if (choice.stop == app::PackageStop::kNone && choice.name.empty()) __builtin_trap();
  if (choice.stop == app::PackageStop::kNone && (size & 1) != 0 && choice.digest != app::DigestSetting::kPresent)
    __builtin_trap();
  // Whatever the files say, the URL only ever ends with a plain name, as one
  // segment of unreserved characters and percent escapes.
  if (!choice.name.empty()) {
    if (!app::IsPlainPackageName(choice.name)) __builtin_trap();
    std::wstring encoded;
    if (!app::PercentEncodePathSegment(choice.name, encoded)) __builtin_trap();
    for (const wchar_t c : encoded) {
      const bool unreserved = (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9') ||
                              c == L'-' || c == L'.' || c == L'_' || c == L'~';
      if (!unreserved && c != L'%') __builtin_trap();
    }
    if (encoded == L"." || encoded == L"..") __builtin_trap();
  }

  // Names from the server also pass through the directory rules unharmed.
  const std::vector<app::DriveInfo> drives = {{L"C:", L"", 0, false, false}};
  app::IsValidInstallPath(update.newName, drives);
  // Only a final backslash may go (D:\lanqi\ gives D:\lanqi); the result ends in the product folder.
  const std::wstring withFolder = app::AppendProductFolder(update.newName);
  if (withFolder.size() + 1 < update.newName.size()) __builtin_trap();
  const std::wstring_view folder(app::kProductFolder);
  if (!update.newName.empty() &&
      (withFolder.size() < folder.size() ||
       !app::EqualsIgnoreAsciiCase(std::wstring_view(withFolder).substr(withFolder.size() - folder.size()), folder)))
    __builtin_trap();
  return 0;
}

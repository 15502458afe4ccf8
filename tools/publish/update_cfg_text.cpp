/*
 * Writes update.cfg from a CfgValues and proves the result by parsing it again with the
 * installer's reader. UpdateCfgBytes puts the values in as they are, with no escaping and no
 * refusal, so a line break in a value really does start a new line. ReadsBackAs is what catches
 * that, so bytes are fit to publish only after it has returned true for the same values.
 */
#include "tools/publish/update_cfg_text.h"

#include "app/update_cfg.h"
#include "kit/utf8.h"
#include "tools/publish/cfg_text.h"

namespace publish {
namespace {

// unit has to fit 16 bits. The low byte goes first: 0x6f9c becomes 9c 6f.
void AppendUtf16Le(std::string& bytes, std::uint32_t unit) {
  bytes.push_back(static_cast<char>(unit & 0xff));
  bytes.push_back(static_cast<char>(unit >> 8));
}

// UTF-8 as UTF-16LE; what is no UTF-8 was refused before.
std::string Utf16LeBytes(std::string_view text) {
  std::string bytes;
  for (const wchar_t c : kit::WideFromUtf8(text).value_or(std::wstring())) {
    const std::uint32_t cp = static_cast<std::uint32_t>(c);
    // Reached where wchar_t is 32 bits wide. U+1F600 less 0x10000 is 0xf600, which gives the pair
    // d83d de00. On Windows wchar_t is 16 bits, so such a pair arrives as two units and both take
    // the else branch.
    if (cp >= 0x10000) {
      AppendUtf16Le(bytes, 0xd800 + ((cp - 0x10000) >> 10));
      AppendUtf16Le(bytes, 0xdc00 + ((cp - 0x10000) & 0x3ff));
    } else {
      AppendUtf16Le(bytes, cp);
    }
  }
  return bytes;
}

// Each key as the installer reads it and as it was meant; none meant for text that is no UTF-8.
struct Expected {
  const char* key;
  std::wstring read;
  std::optional<std::wstring> meant;
};

std::optional<std::wstring> Wide(std::string_view text) { return kit::WideFromUtf8(text); }

}  // namespace

std::string UpdateCfgBytes(const CfgValues& values) {
  std::string text = "[Update]\r\nAppSize=" + std::to_string(values.appSize) +
                     "\r\nForceUpdate=" + std::to_string(values.forceUpdate) +
                     "\r\nzip_sha256=" + values.zipSha256 + "\r\nSerial=" + std::to_string(values.serial) + "\r\n";
  // Left out when empty, which has to read back the same as an empty value.
  if (!values.expires.empty()) text += "Expires=" + values.expires + "\r\n";
  text += "\r\n[Version]\r\nVersion=" + std::to_string(values.version) + "\r\nVerNo=" + values.verNo +
          "\r\nNewName=" + values.newName + "\r\nOldName=" + values.oldName + "\r\nzip_packge=" + values.zipPackage +
          "\r\n";
  if (!values.packages.empty()) {
    text += "\r\n[Packages]\r\n";
    for (const CfgValues::Package& package : values.packages) text += package.name + "=" + package.sha256 + "\r\n";
  }
  // The byte-order mark goes in front as raw bytes, after the conversion of the text.
  return "\xff\xfe" + Utf16LeBytes(text);
}

bool ReadsBackAs(std::string_view bytes, const CfgValues& values, std::string& error) {
  const app::UpdateCfg cfg = app::ReadUpdateCfg(CfgProfile(bytes));
  // The order matters: the first pair that differs is the one reported. Version is compared both
  // as text and as a number because the reader yields both.
  std::vector<Expected> expected = {
      {"[Update] AppSize", std::to_wstring(cfg.appSize), std::to_wstring(values.appSize)},
      {"[Update] ForceUpdate", std::to_wstring(cfg.forceUpdate), std::to_wstring(values.forceUpdate)},
      {"[Update] zip_sha256", cfg.zipSha256, Wide(values.zipSha256)},
      {"[Update] Serial", cfg.serial, std::to_wstring(values.serial)},
      {"[Update] Expires", cfg.expires, Wide(values.expires)},
      {"[Version] Version", cfg.versionText, std::to_wstring(values.version)},
      {"[Version] Version as a number", std::to_wstring(cfg.version), std::to_wstring(values.version)},
      {"[Version] VerNo", cfg.verNo, Wide(values.verNo)},
      {"[Version] NewName", cfg.newName, Wide(values.newName)},
      {"[Version] OldName", cfg.oldNames, Wide(values.oldName)},
      {"[Version] zip_packge", cfg.zipPackage, Wide(values.zipPackage)},
      {"[Packages] count", std::to_wstring(cfg.packages.size()), std::to_wstring(values.packages.size())},
  };
  for (std::size_t i = 0; i < values.packages.size(); ++i) {
    // The reader may have found fewer packages than were written; an empty one stands in, so the
    // index stays in range. The count, earlier in the list, is then the difference reported.
    const app::UpdateCfg::Package read = i < cfg.packages.size() ? cfg.packages[i] : app::UpdateCfg::Package();
    expected.push_back({"[Packages] name", read.name, Wide(values.packages[i].name)});
    expected.push_back({"[Packages] SHA-256", read.sha256, Wide(values.packages[i].sha256)});
  }
  // Runs over the whole list before anything is compared. One value that is not UTF-8 leaves the
  // converted text empty, so an innocent key such as AppSize would otherwise get the blame, and
  // the loop below dereferences meant without a test.
  for (const Expected& pair : expected) {
    if (pair.meant) continue;
    error = std::string(pair.key) + " is not UTF-8";
    return false;
  }
  for (const Expected& pair : expected) {
    if (pair.read == *pair.meant) continue;
    error = std::string(pair.key) + " reads back as \"" + kit::Utf8FromWide(pair.read) + "\", not \"" +
            kit::Utf8FromWide(*pair.meant) + "\"";
    return false;
  }
  return true;
}

}  // namespace publish

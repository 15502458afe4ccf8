/*
 * Keeps the font definitions and makes GDI fonts from them on first request, caching each by its
 * resolved index, variant and pixel height. The cache owns the handles, so callers must not delete
 * them; SetFonts ends their life, while a new scale only adds entries.
 */
#include "kit/win/font_set.h"

#include <cwchar>

namespace kit {
namespace {

const FontDef& FallbackFont() {
  static const FontDef def{L"微软雅黑", 12, false, false, false};
  return def;
}

}  // namespace

FontSet::FontSet() = default;

void FontSet::SetFonts(std::vector<FontDef> fonts, int defaultIndex) {
  created_.clear();
  defs_ = std::move(fonts);
  default_ = defaultIndex >= 0 && defaultIndex < static_cast<int>(defs_.size()) ? defaultIndex : 0;
}

const FontDef& FontSet::Def(int index) const {
  if (index < 0 || index >= static_cast<int>(defs_.size())) index = default_;
  // Reached when the list is empty: default_ is then no valid index either.
  if (index >= static_cast<int>(defs_.size())) return FallbackFont();
  return defs_[static_cast<std::size_t>(index)];
}

HFONT FontSet::Get(int index, bool bold, bool underline) {
  // Resolved before the key is built, so -1 and the default's own index share one cached font.
  if (index < 0 || index >= static_cast<int>(defs_.size())) index = default_;
  const FontDef& def = Def(index);
  const int height = scale_.ToPixels(def.size);
  const auto key = std::make_tuple(index, bold, underline, height);
  auto it = created_.find(key);
  if (it != created_.end()) return static_cast<HFONT>(it->second.get());

  LOGFONTW lf{};
  lf.lfHeight = -height;  // character height in pixels
  lf.lfWeight = def.bold || bold ? FW_BOLD : FW_NORMAL;
  lf.lfUnderline = def.underline || underline ? TRUE : FALSE;
  lf.lfItalic = def.italic ? TRUE : FALSE;
  // With the Chinese character set the mapper picks an installed CJK face
  // when the named one is missing.
  lf.lfCharSet = GB2312_CHARSET;
  lf.lfOutPrecision = OUT_TT_PRECIS;
  lf.lfQuality = CLEARTYPE_QUALITY;
  // At most 31 characters are copied; the zeroed lf supplies the terminator.
  std::wcsncpy(lf.lfFaceName, def.name.empty() ? FallbackFont().name.c_str() : def.name.c_str(), LF_FACESIZE - 1);
  sys::UniqueGdiObject font(::CreateFontIndirectW(&lf));
  if (!font) font.reset(::GetStockObject(DEFAULT_GUI_FONT));  // stock objects ignore DeleteObject
  const HFONT handle = static_cast<HFONT>(font.get());
  created_.emplace(key, std::move(font));
  return handle;
}

}  // namespace kit

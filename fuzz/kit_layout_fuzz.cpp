// Layout files as a hostile skin could hold them: parsing, building (with an
// include of the input itself), laying out, hit testing and painting must
// neither crash nor loop. The same bytes also go through the string table
// and, as wide text, through the formatted-text layout.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "kit/builder.h"
#include "kit/formatted_text.h"
#include "kit/markup.h"
#include "kit/string_table.h"
#include "kit/utf8.h"

namespace {

// abort also works in builds where assert is compiled out, and the fuzzer records it as a crash.
void Check(bool condition) {
  if (!condition) std::abort();
}

// A canvas with fixed character widths, so layout results do not depend on installed fonts. It
// draws nothing and only follows the clip nesting.
class Measurer : public kit::Canvas {
 public:
  kit::Size MeasureRun(std::wstring_view text, int, bool bold) override {
    // Three bold characters measure 24 by 16, three plain ones 21 by 16.
    return {static_cast<int>(text.size()) * (bold ? 8 : 7), 16};
  }
  kit::Size MeasureText(const kit::Rect& rect, std::wstring_view text, int font, unsigned style) override {
    return kit::LayoutFormattedText(*this, rect, text, font, style).size;
  }
  void FillRect(const kit::Rect&, kit::Argb) override {}
  void FillRoundRect(const kit::Rect&, kit::Size, kit::Argb) override {}
  void DrawBorder(const kit::Rect&, int, kit::Size, kit::Argb) override {}
  bool DrawPicture(const kit::Rect&, const kit::Picture&) override { return true; }
  void DrawText(const kit::Rect&, std::wstring_view, int, kit::Argb, unsigned) override {}
  void DrawRun(kit::Point, std::wstring_view, int, bool, bool, kit::Argb) override {}
  void PushClip(const kit::Rect&) override { ++depth; }
  // A pop without a matching push aborts at once; a push left open shows up as a nonzero depth
  // after painting.
  void PopClip() override { Check(--depth >= 0); }
  int depth = 0;
};

class Callback : public kit::IDialogBuilderCallback {
 public:
  std::unique_ptr<kit::Control> CreateControl(std::wstring_view name) override {
    return name == L"TextEx" ? std::make_unique<kit::Control>() : nullptr;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  const kit::MarkupResult doc = kit::ParseMarkup(bytes);
  // Success and an error text must exclude each other, and a failure has to name a line, counted
  // from 1.
  Check(doc.ok == doc.error.empty());
  Check(doc.ok || doc.error_line >= 1);

  kit::MapSkinSource skin;
  skin.Add(L"fuzz.xml", bytes);
  // The input can include itself by name, or this file, which includes it back, so the builder has
  // to end such cycles by itself.
  skin.Add(L"outer.xml", "<Window><VerticalLayout><Include source=\"fuzz.xml\"/></VerticalLayout></Window>");
  Callback callback;
  for (const wchar_t* file : {L"fuzz.xml", L"outer.xml"}) {
    kit::BuildResult built = kit::DialogBuilder(skin).Build(file, &callback);
    Check(built.ok() == built.error.empty());
    if (!built.ok()) continue;
    built.root->SetPos({0, 0, 550, 485});
    // Probes 25 points: x from 0 to 440 and y from 0 to 388, all inside the 550 by 485 window.
    for (int y = 0; y < 485; y += 97) {
      for (int x = 0; x < 550; x += 110) built.root->FindAt({x, y});
    }
    Measurer canvas;
    built.root->DoPaint(canvas, {0, 0, 550, 485});
    Check(canvas.depth == 0);
  }

  kit::StringTable table;
  std::wstring error;
  table.Load(skin, L"fuzz.xml", &error);

  // Bytes that give no wide text skip this part.
  if (const auto wide = kit::WideFromUtf8(bytes)) {
    Measurer m;
    const auto laid = kit::LayoutFormattedText(m, {0, 0, 120, 400}, *wide, 0, 0x10);
    // With two links, 0 and 1 pass and 2 aborts.
    for (const auto& run : laid.runs) Check(run.link < static_cast<int>(laid.links.size()));
  }
  return 0;
}

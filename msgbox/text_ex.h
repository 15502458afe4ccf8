// CTextExUI: the message box's text. Word-wrapped plain or formatted text
// (showhtml) with clickable links, and MeasureText for the box's layout.
#pragma once

#include <array>
#include <string>

#include "kit/label.h"

class CTextExUI : public kit::CLabelUI {
 public:
  static constexpr int kMaxLinks = 8;

  CTextExUI();
  std::wstring_view GetClass() const override { return L"TextUI"; }
  kit::Control* GetInterface(std::wstring_view name) override;
  kit::Size EstimateSize(kit::Size available) override;
  void DoEvent(const kit::Event& event) override;
  bool WantsSetCursor() const override;

  // The size the text needs when it wraps at the control's fixed width.
  kit::Size MeasureText();

  int GetLinkCount() const { return m_nLinks; }
  const kit::Rect& GetLinkRect(int i) const { return m_rcLinks[static_cast<std::size_t>(i)]; }
  const std::wstring& GetLinkTarget(int i) const { return m_sLinks[static_cast<std::size_t>(i)]; }

 protected:
  void PaintText(kit::Canvas& canvas) override;

 private:
  // Measures the text inside area in measuring mode.
  kit::Size Measure(const kit::Rect& area);
  // Index of the first of the current links at pt, or -1.
  int LinkAt(kit::Point pt) const;

  int m_nLinks = 0;
  std::array<kit::Rect, kMaxLinks> m_rcLinks{};
  std::array<std::wstring, kMaxLinks> m_sLinks{};
  int m_nHoverLink = -1;
};

/*
 * Turns markup into positioned runs in two passes: ParseSpans cuts it into spans of one style,
 * then Layouter measures small units and fills lines with them. Runs are first placed relative to
 * their line; EndLine moves them to their place in the rectangle, and Finish aligns the whole
 * block vertically and builds the link pieces. Painting and hit testing need only the finished
 * FormattedText.
 */
#include "kit/formatted_text.h"

#include <algorithm>

#include "kit/attributes.h"
#include "kit/text_style.h"

namespace kit {
namespace {

struct Span {
  std::wstring text;  // "\n" alone for a line break
  bool bold = false;
  Argb colour = 0;
  int link = -1;      // index into the targets
};

struct Parsed {
  std::vector<Span> spans;
  std::vector<std::wstring> targets;
};

// Splits the markup into spans of one style each.
Parsed ParseSpans(std::wstring_view s) {
  Parsed out;
  int bold = 0;
  std::vector<Argb> colours;
  int link = -1;
  std::wstring text;
  // A span takes the style in force when it is flushed, so each tag must flush before it changes
  // bold, colours or link.
  auto flush = [&] {
    if (text.empty()) return;
    out.spans.push_back({std::move(text), bold > 0, colours.empty() ? 0 : colours.back(), link});
    text.clear();
  };
  size_t i = 0;
  while (i < s.size()) {
    const wchar_t c = s[i];
    if (c == L'\n') {
      flush();
      out.spans.push_back({L"\n", false, 0, -1});
      ++i;
      continue;
    }
    if (c != L'<') {
      if (c != L'\r') text.push_back(c);
      ++i;
      continue;
    }
    if (i + 1 < s.size() && s[i + 1] == L'<') {
      text.push_back(L'<');
      i += 2;
      continue;
    }
    const size_t close = s.find(L'>', i + 1);
    if (close == std::wstring_view::npos) {
      text.push_back(c);
      ++i;
      continue;
    }
    const std::wstring_view tag = s.substr(i + 1, close - i - 1);
    // For a colour tag the head is "c" and arg the colour text. Without a blank, find gives npos,
    // so head is the whole tag and arg is empty; a link without a target is thus still a link.
    const std::wstring_view head = tag.substr(0, tag.find(L' '));
    const std::wstring_view arg =
        head.size() < tag.size() ? tag.substr(head.size() + 1) : std::wstring_view();
    bool known = true;
    if (tag == L"b") {
      flush();
      ++bold;
    } else if (tag == L"/b") {
      flush();
      // Bold is counted, so nested tags need as many closings; a stray closing tag leaves it at 0.
      bold = std::max(bold - 1, 0);
    } else if (head == L"c" && attr::ParseColor(arg)) {
      flush();
      colours.push_back(*attr::ParseColor(arg));
    } else if (tag == L"/c") {
      flush();
      if (!colours.empty()) colours.pop_back();
    } else if (head == L"a") {
      flush();
      // Links do not nest: an inner one replaces the outer, and the closing tag goes back to no
      // link at all.
      link = static_cast<int>(out.targets.size());
      out.targets.emplace_back(arg);
    } else if (tag == L"/a") {
      flush();
      link = -1;
    } else if (tag == L"n") {
      flush();
      out.spans.push_back({L"\n", false, 0, -1});
    } else {
      known = false;
    }
    if (known) {
      i = close + 1;
    } else {
      // Only the '<' is taken as text. Scanning resumes right after it, so a valid tag starting
      // before the same '>' is still recognised.
      text.push_back(c);
      ++i;
    }
  }
  flush();
  return out;
}

// Punctuation counts as a word character, so "ab, cd" gives the units "ab,", " " and "cd", and a
// comma never wraps away from its word.
bool IsWordChar(wchar_t c) { return c < 0x80 && c != L' ' && c != L'\t'; }

// Length of the unit starting at i: a run of ASCII word characters, or one
// other character (CJK text breaks between any two characters).
size_t UnitLength(const std::wstring& s, size_t i) {
  if (!IsWordChar(s[i])) return 1;
  size_t j = i;
  while (j < s.size() && IsWordChar(s[j])) ++j;
  return j - i;
}

class Layouter {
 public:
  Layouter(TextMeasurer& m, const Rect& rect, int font, unsigned style)
      : m_(m), rect_(rect), font_(font), style_(style),
        wrap_((style & text_style::kWordBreak) != 0 && (style & text_style::kSingleLine) == 0) {}

  FormattedText Run(const Parsed& parsed) {
    for (const Span& span : parsed.spans) {
      if (span.text == L"\n") {
        // In single-line mode the break is dropped without a blank in its place.
        if ((style_ & text_style::kSingleLine) == 0) EndLine(span);
        continue;
      }
      size_t i = 0;
      while (i < span.text.size()) {
        const size_t len = UnitLength(span.text, i);
        Place(span, span.text.substr(i, len));
        i += len;
      }
    }
    // Closes the last line even when it has no units, so empty markup still yields one line.
    EndLine(Span{});
    Finish(parsed);
    return std::move(out_);
  }

 private:
  void Place(const Span& span, const std::wstring& unit) {
    const Size size = m_.MeasureRun(unit, font_, span.bold);
    const int width = rect_.Width();
    // With width 100 and x_ at 80, a unit 30 wide moves to the next line. The x_ > 0 test lets a
    // unit too wide for any line be placed rather than wrapped again and again.
    if (wrap_ && x_ > 0 && x_ + size.cx > width) {
      EndLine(span);
      if (unit == L" ") return;  // a wrapped line starts without its blank
    }
    // Runs after the wrap above, which resets x_ to 0. The pieces are one character long, so the
    // size test ends the recursion.
    if (wrap_ && x_ == 0 && size.cx > width && unit.size() > 1) {
      // A word longer than the line: break it between characters.
      for (wchar_t c : unit) Place(span, std::wstring(1, c));
      return;
    }
    line_height_ = std::max(line_height_, size.cy);
    TextRun* last = line_.empty() ? nullptr : &out_.runs[line_.back()];
    // Units join the previous run only within the same span and line; EndLine clears line_ and
    // last_span_, so a wrapped span starts a new run.
    if (last != nullptr && last->bold == span.bold && last->colour == span.colour && last->link == span.link &&
        last_span_ == &span) {
      last->text += unit;
      last->rect.right += size.cx;
      last->rect.bottom = last->rect.top + std::max(last->rect.Height(), size.cy);
    } else {
      TextRun run;
      run.text = unit;
      run.rect = {x_, 0, x_ + size.cx, size.cy};
      run.font = font_;
      run.bold = span.bold;
      run.colour = span.colour;
      run.link = span.link;
      line_.push_back(out_.runs.size());
      out_.runs.push_back(std::move(run));
    }
    last_span_ = &span;
    x_ += size.cx;
  }

  void EndLine(const Span& span) {
    // A line without units takes its height from an empty text, which keeps blank lines between
    // two breaks.
    if (line_height_ == 0) line_height_ = m_.MeasureRun(L"", font_, span.bold).cy;
    int shift = 0;
    if (style_ & text_style::kCenter) shift = (rect_.Width() - x_) / 2;
    else if (style_ & text_style::kRight) shift = rect_.Width() - x_;
    // A line wider than the rectangle starts at its left edge instead of left of it. Otherwise,
    // with width 100 and x_ at 60, centring shifts by 20 and right alignment by 40.
    if (shift < 0) shift = 0;
    for (size_t index : line_) {
      TextRun& run = out_.runs[index];
      run.rect = run.rect.Offset(rect_.left + shift, rect_.top + y_);
    }
    out_.size.cx = std::max(out_.size.cx, x_);
    y_ += line_height_;
    x_ = 0;
    line_height_ = 0;
    line_.clear();
    last_span_ = nullptr;
  }

  void Finish(const Parsed& parsed) {
    out_.size.cy = y_;
    int shift = 0;
    if (style_ & text_style::kVCenter) shift = (rect_.Height() - y_) / 2;
    else if (style_ & text_style::kBottom) shift = rect_.Height() - y_;
    // A block taller than the rectangle stays at the top.
    if (shift > 0) {
      for (TextRun& run : out_.runs) run.rect = run.rect.Offset(0, shift);
    }
    // One link piece per run of a link; the run's link becomes the piece's index.
    for (TextRun& run : out_.runs) {
      // Until here run.link indexes parsed.targets. A link that wraps or changes style inside
      // gives several pieces with the same target.
      if (run.link < 0) continue;
      out_.links.push_back({run.rect, parsed.targets[static_cast<size_t>(run.link)]});
      run.link = static_cast<int>(out_.links.size()) - 1;
    }
  }

  TextMeasurer& m_;
  Rect rect_;
  int font_;
  unsigned style_;
  bool wrap_;
  FormattedText out_;
  // Indexes rather than pointers, because out_.runs may move its elements as it grows.
  std::vector<size_t> line_;  // indexes of this line's runs
  const Span* last_span_ = nullptr;
  int x_ = 0;
  int y_ = 0;
  int line_height_ = 0;
};

}  // namespace

FormattedText LayoutFormattedText(TextMeasurer& measurer, const Rect& rect, std::wstring_view markup, int font,
                                  unsigned style) {
  return Layouter(measurer, rect, font, style).Run(ParseSpans(markup));
}

void PaintFormattedText(Canvas& canvas, const FormattedText& text, Argb colour, Argb link_colour,
                        Argb hover_colour, int hover_link) {
  for (const TextRun& run : text.runs) {
    Argb c = run.colour != 0 ? run.colour : colour;
    const bool hovered = run.link >= 0 && run.link == hover_link;
    // A link's colour wins over one set by a colour tag.
    if (run.link >= 0) c = hovered ? hover_colour : link_colour;
    canvas.DrawRun({run.rect.left, run.rect.top}, run.text, run.font, run.bold, hovered, c);
  }
}

int LinkAt(const FormattedText& text, Point pt, int max_links) {
  // A max_links of 0 or less finds nothing; one above the number of pieces is cut to it.
  const int n = std::min(static_cast<int>(text.links.size()), max_links);
  for (int i = 0; i < n; ++i) {
    if (text.links[static_cast<size_t>(i)].rect.Contains(pt)) return i;
  }
  return -1;
}

}  // namespace kit

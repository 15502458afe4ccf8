#include "kit/box_layout.h"

#include <algorithm>

namespace kit {
namespace {

// Main-axis and cross-axis views of sizes and rectangles.
struct Axis {
  bool vertical;
  int Main(Size s) const { return vertical ? s.cy : s.cx; }
  int Cross(Size s) const { return vertical ? s.cx : s.cy; }
  int MainLead(const Rect& r) const { return vertical ? r.top : r.left; }
  int MainTrail(const Rect& r) const { return vertical ? r.bottom : r.right; }
  int CrossLead(const Rect& r) const { return vertical ? r.left : r.top; }
  int CrossTrail(const Rect& r) const { return vertical ? r.right : r.bottom; }
  Rect Make(int main_lead, int main_len, int cross_lead, int cross_len) const {
    return vertical ? Rect{cross_lead, main_lead, cross_lead + cross_len, main_lead + main_len}
                    : Rect{main_lead, cross_lead, main_lead + main_len, cross_lead + cross_len};
  }
};

bool TakesPart(const Control& c) { return c.IsVisible() && !c.IsFloat(); }

int Clamp(int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); }

// A row too short for its children: the ones that may shrink give up to
// overflow units along the main axis, the longest first (they are cut to a
// common length), so that a short text beside a long one stays whole.
// Returns what they gave.
int GiveWay(const std::vector<std::unique_ptr<Control>>& items, const Axis& ax, std::vector<Size>& wants,
            int overflow) {
  std::vector<size_t> shrinking;
  int longest = 0;
  int total = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const int len = ax.Main(wants[i]);
    if (!TakesPart(*items[i]) || !items[i]->CanShrink() || len <= 0) continue;
    shrinking.push_back(i);
    longest = std::max(longest, len);
    total += len;
  }
  if (shrinking.empty()) return 0;
  overflow = std::min(overflow, total);
  // The greatest common length that takes back the overflow.
  const auto given = [&](int level) {
    int sum = 0;
    for (size_t i : shrinking) sum += std::max(ax.Main(wants[i]) - level, 0);
    return sum;
  };
  int low = 0;
  int high = longest;
  while (low < high) {
    const int mid = (low + high + 1) / 2;
    if (given(mid) >= overflow) low = mid;
    else high = mid - 1;
  }
  const int gave = given(low);
  for (size_t i : shrinking) {
    Size& want = wants[i];
    const int len = std::min(ax.Main(want), low);
    want = ax.vertical ? Size{want.cx, len} : Size{len, want.cy};
  }
  return gave;
}

}  // namespace

void LayoutBox(const std::vector<std::unique_ptr<Control>>& items, const Rect& inner, int child_padding,
               BoxAxis box_axis) {
  const Axis ax{box_axis == BoxAxis::kVertical};
  const Size available{inner.Width(), inner.Height()};
  const int main_space = ax.Main(available);

  // First pass: what the sized children take, and how many share the rest.
  std::vector<Size> wants(items.size());
  int taken = 0;
  int sharing = 0;
  int count = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const Control& c = *items[i];
    if (!TakesPart(c)) continue;
    wants[i] = items[i]->EstimateSize(available);
    const Rect& pad = c.GetPadding();
    taken += ax.MainLead(pad) + ax.MainTrail(pad);
    if (ax.Main(wants[i]) > 0) taken += Clamp(ax.Main(wants[i]), ax.Main(c.GetMinSize()), ax.Main(c.GetMaxSize()));
    else ++sharing;
    ++count;
  }
  if (count > 1) taken += (count - 1) * child_padding;
  if (taken > main_space) taken -= GiveWay(items, ax, wants, taken - main_space);
  const int rest = std::max(main_space - taken, 0);
  const int share = sharing > 0 ? rest / sharing : 0;
  const int remainder = sharing > 0 ? rest - share * sharing : 0;

  // Second pass: place them.
  int at = ax.MainLead(inner);
  int placed = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    Control& c = *items[i];
    if (!TakesPart(c)) continue;
    const Rect& pad = c.GetPadding();
    int main_len = ax.Main(wants[i]);
    if (main_len > 0) {
      main_len = Clamp(main_len, ax.Main(c.GetMinSize()), ax.Main(c.GetMaxSize()));
    } else {
      main_len = share;
      if (--sharing == 0) main_len += remainder;  // the last one takes the odd units
    }
    const int cross_lead = ax.CrossLead(inner) + ax.CrossLead(pad);
    int cross_len = ax.Cross(wants[i]);
    if (cross_len > 0) {
      cross_len = Clamp(cross_len, ax.Cross(c.GetMinSize()), ax.Cross(c.GetMaxSize()));
    } else {
      cross_len = std::max(ax.CrossTrail(inner) - ax.CrossTrail(pad) - cross_lead, 0);
    }
    at += ax.MainLead(pad);
    c.SetPos(ax.Make(at, main_len, cross_lead, cross_len));
    at += main_len + ax.MainTrail(pad);
    if (++placed < count) at += child_padding;
  }
}

}  // namespace kit

#include "kit/resample.h"

#include <algorithm>
#include <cmath>

namespace kit {
namespace {

struct Tap {
  int index;  // source pixel, relative to the part
  float weight;
};

// For each of out pixels along one axis, the source pixels (of in) it takes
// and their weights, summing to 1.
std::vector<std::vector<Tap>> AxisTaps(int in, int out) {
  std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(out));
  const double ratio = static_cast<double>(in) / out;
  for (int i = 0; i < out; ++i) {
    auto& list = taps[static_cast<std::size_t>(i)];
    if (ratio >= 1.0) {
      // Shrinking: each source pixel by how much of it the output pixel covers.
      const double from = i * ratio;
      const double to = (i + 1) * ratio;
      for (int j = static_cast<int>(from); j < in && j < to; ++j) {
        const double w = std::min<double>(j + 1, to) - std::max<double>(j, from);
        if (w > 1e-9) list.push_back({j, static_cast<float>(w / ratio)});
      }
    } else {
      // Growing: between the two nearest source pixel centres, edges held.
      const double centre = (i + 0.5) * ratio - 0.5;
      const int j0 = static_cast<int>(std::floor(centre));
      const double t = centre - j0;
      const int a = std::clamp(j0, 0, in - 1);
      const int b = std::clamp(j0 + 1, 0, in - 1);
      if (a == b) {
        list.push_back({a, 1.0f});
      } else {
        list.push_back({a, static_cast<float>(1.0 - t)});
        list.push_back({b, static_cast<float>(t)});
      }
    }
  }
  return taps;
}

std::uint32_t Pack(const float c[4]) {
  std::uint32_t out = 0;
  for (int k = 0; k < 4; ++k) {
    const auto v = static_cast<std::uint32_t>(std::clamp(c[k] + 0.5f, 0.0f, 255.0f));
    out |= v << (8 * k);
  }
  return out;
}

}  // namespace

PixelBlock ResamplePart(const std::uint32_t* source, int stride, const Rect& part, Size size) {
  PixelBlock out;
  if (source == nullptr || part.IsEmpty() || size.cx <= 0 || size.cy <= 0) return out;
  const int pw = part.Width();
  const int ph = part.Height();
  const auto xTaps = AxisTaps(pw, size.cx);
  const auto yTaps = AxisTaps(ph, size.cy);

  // Across first: the part's rows at the new width, four channels as floats.
  std::vector<float> rows(static_cast<std::size_t>(ph) * size.cx * 4, 0.0f);
  for (int y = 0; y < ph; ++y) {
    const std::uint32_t* in = source + static_cast<std::size_t>(part.top + y) * stride + part.left;
    float* row = &rows[static_cast<std::size_t>(y) * size.cx * 4];
    for (int x = 0; x < size.cx; ++x) {
      for (const Tap& tap : xTaps[static_cast<std::size_t>(x)]) {
        const std::uint32_t p = in[tap.index];
        for (int k = 0; k < 4; ++k) row[x * 4 + k] += tap.weight * static_cast<float>((p >> (8 * k)) & 0xff);
      }
    }
  }
  // Then down.
  out.width = size.cx;
  out.height = size.cy;
  out.pixels.resize(static_cast<std::size_t>(size.cx) * size.cy);
  for (int y = 0; y < size.cy; ++y) {
    for (int x = 0; x < size.cx; ++x) {
      float c[4] = {0, 0, 0, 0};
      for (const Tap& tap : yTaps[static_cast<std::size_t>(y)]) {
        const float* p = &rows[(static_cast<std::size_t>(tap.index) * size.cx + x) * 4];
        for (int k = 0; k < 4; ++k) c[k] += tap.weight * p[k];
      }
      out.pixels[static_cast<std::size_t>(y) * size.cx + x] = Pack(c);
    }
  }
  return out;
}

}  // namespace kit

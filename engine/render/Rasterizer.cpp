/*
 * Turns triangles in canvas space into blended pixels. DrawTriangle visits the pixel centres in
 * the triangle's bounding box, keeps those that pass the edge tests and the clips, and
 * interpolates the vertex values there. Sample then supplies the texture colour, which is
 * multiplied by the vertex colour and handed to PixelBuffer::Blend. Clips and blend factors stay
 * set between calls, so they have to be set before the triangles they are meant for.
 */
#include "engine/render/Rasterizer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Twice the signed area of triangle a, b, p: positive when p lies left of a to b (y up), 0 on the
// line. For (0,0), (4,0) and p = (0,3) it is 12.
float Edge(float ax, float ay, float bx, float by, float px, float py) {
  return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// A texel index under the wrap mode: clamped to the edge, repeated, or mirrored at every edge.
int WrapIndex(int i, int n, TextureWrapMode wrap) {
  switch (wrap) {
    case TextureWrapMode::Repeat:
      // In C++ the remainder of a negative index is negative, hence the second step: -1 with n = 4
      // gives -1, then 3.
      return ((i % n) + n) % n;
    case TextureWrapMode::Mirror: {
      const int period = 2 * n;
      const int m = ((i % period) + period) % period;
      // The second half of the period runs backwards and repeats the edge texel. With n = 4, index
      // 4 maps to 3 and -1 maps to 0.
      return m < n ? m : period - 1 - m;
    }
    case TextureWrapMode::Clamp:
    default:
      return std::clamp(i, 0, n - 1);
  }
}

// A coordinate brought into one period of the texture; clamping stays with the edge texels.
float WrapCoordinate(float t, TextureWrapMode wrap) {
  // NaN or infinity would otherwise reach the float-to-int casts in Sample, where the result is
  // undefined.
  if (!std::isfinite(t)) return 0.0f;
  switch (wrap) {
    case TextureWrapMode::Repeat:
      return t - std::floor(t);
    case TextureWrapMode::Mirror: {
      // Folds t into [0, 2) and reflects the upper half: 1.25 becomes 0.75, and -0.25 becomes
      // 1.75, then 0.25.
      const float m = t - 2.0f * std::floor(t * 0.5f);
      return m <= 1.0f ? m : 2.0f - m;
    }
    case TextureWrapMode::Clamp:
    default:
      return std::clamp(t, 0.0f, 1.0f);
  }
}

}  // namespace

void Rasterizer::Sample(const RasterTexture& texture, float u, float v, float out[4]) {
  if (texture.rgba && texture.width > 0 && texture.height > 0) {
    const int W = texture.width, H = texture.height;
    const TextureWrapMode wrap = texture.wrap;
    // Texel centres lie at half positions, hence the -0.5. With W = 4, u = 0.5 gives fx = 1.5, an
    // even mix of texels 1 and 2.
    const float fx = WrapCoordinate(u, wrap) * W - 0.5f;
    const float fy = (1.0f - WrapCoordinate(v, wrap)) * H - 0.5f;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - x0, ty = fy - y0;
    // Neighbours may fall one texel outside the image, as x0 = -1 does at u = 0, so each index is
    // wrapped before it is used.
    auto texel = [&](int x, int y) {
      return texture.rgba +
             (static_cast<std::size_t>(WrapIndex(y, H, wrap)) * W + static_cast<std::size_t>(WrapIndex(x, W, wrap))) *
                 4;
    };
    const std::uint8_t* q[4] = {texel(x0, y0), texel(x0 + 1, y0), texel(x0, y0 + 1), texel(x0 + 1, y0 + 1)};
    const float w[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
    // Weight colour by alpha so transparent texels do not bleed their colour into edges.
    float r = 0, g = 0, b = 0, a = 0;
    for (int i = 0; i < 4; ++i) {
      const float qa = q[i][3] / 255.0f * w[i];
      r += q[i][0] / 255.0f * qa;
      g += q[i][1] / 255.0f * qa;
      b += q[i][2] / 255.0f * qa;
      a += qa;
    }
    // Dividing by the summed alpha undoes the weighting: an opaque red and a transparent green
    // texel in equal parts give pure red at alpha 0.5.
    if (a > 0) {
      out[0] = r / a;
      out[1] = g / a;
      out[2] = b / a;
    } else {
      out[0] = out[1] = out[2] = 0;
    }
    out[3] = a;
    return;
  }
  // Opaque white leaves the vertex colour unchanged when there is no texture. A coverage map
  // replaces only the alpha.
  out[0] = out[1] = out[2] = 1.0f;
  out[3] = 1.0f;
  if (texture.coverage && texture.coverage->width > 0 && texture.coverage->height > 0) {
    const CoverageBitmap& c = *texture.coverage;
    const float fx = std::clamp(u, 0.0f, 1.0f) * c.width - 0.5f;
    const float fy = (1.0f - std::clamp(v, 0.0f, 1.0f)) * c.height - 0.5f;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - x0, ty = fy - y0;
    auto cov = [&](int x, int y) {
      // Neighbours outside the map count as 0 instead of repeating the edge, so coverage fades out
      // at the border: at u = 0 the edge column has half its weight.
      if (x < 0 || y < 0 || x >= c.width || y >= c.height) return 0.0f;
      return c.at(x, y) / 255.0f;
    };
    out[3] = cov(x0, y0) * (1 - tx) * (1 - ty) + cov(x0 + 1, y0) * tx * (1 - ty) + cov(x0, y0 + 1) * (1 - tx) * ty +
             cov(x0 + 1, y0 + 1) * tx * ty;
  }
}

bool Rasterizer::InsideClips(float x, float y) const {
  for (const ClipQuad& q : m_Clips) {
    // Accept either winding: the point must be on one side of all four edges.
    bool pos = false, neg = false;
    for (int i = 0; i < 4; ++i) {
      const auto& p0 = q[i];
      const auto& p1 = q[(i + 1) % 4];
      const float e = Edge(p0[0], p0[1], p1[0], p1[1], x, y);
      if (e > 0)
        pos = true;
      else if (e < 0)
        neg = true;
    }
    // An edge value of 0 sets neither flag, so points on the border are inside. One failing quad
    // is enough to reject the point.
    if (pos && neg) return false;
  }
  return true;
}

void Rasterizer::DrawTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                              const RasterTexture& texture) {
  const float area = Edge(a.x, a.y, b.x, b.y, c.x, c.y);
  // A zero area has no inside and would divide by zero below; non-finite values have to be stopped
  // before the bounds are cast to int.
  if (area == 0.0f || !std::isfinite(area)) return;
  const int H = m_Target.height();
  int minX = static_cast<int>(std::floor(std::min({a.x, b.x, c.x})));
  int maxX = static_cast<int>(std::ceil(std::max({a.x, b.x, c.x})));
  int minY = static_cast<int>(std::floor(std::min({a.y, b.y, c.y})));
  int maxY = static_cast<int>(std::ceil(std::max({a.y, b.y, c.y})));
  // Limits the loops to the target. A triangle wholly outside ends up with min above max on some
  // axis and draws nothing.
  minX = std::max(minX, 0);
  minY = std::max(minY, 0);
  maxX = std::min(maxX, m_Target.width() - 1);
  maxY = std::min(maxY, H - 1);
  // Multiplying by the sign makes the edge values positive inside for both windings.
  const float sign = area > 0 ? 1.0f : -1.0f;
  const float inv = 1.0f / area;
  // Top-left fill rule so that two triangles sharing an edge never draw a pixel twice.
  auto owns = [&](const RasterVertex& p0, const RasterVertex& p1) {
    // Once the winding is evened out, neighbours on opposite sides of a shared edge run along it
    // in opposite directions, so exactly one of them passes this test.
    const float dx = (p1.x - p0.x) * sign, dy = (p1.y - p0.y) * sign;
    return dy < 0 || (dy == 0 && dx > 0);
  };
  // Each flag belongs to the edge opposite its vertex, in the same order as w0, w1 and w2 below.
  const bool ownA = owns(b, c), ownB = owns(c, a), ownC = owns(a, b);
  float s[4];
  for (int y = minY; y <= maxY; ++y) {
    const float py = y + 0.5f;
    for (int x = minX; x <= maxX; ++x) {
      const float px = x + 0.5f;
      const float w0 = Edge(b.x, b.y, c.x, c.y, px, py) * sign;
      const float w1 = Edge(c.x, c.y, a.x, a.y, px, py) * sign;
      const float w2 = Edge(a.x, a.y, b.x, b.y, px, py) * sign;
      if (w0 < 0 || w1 < 0 || w2 < 0) continue;
      if ((w0 == 0 && !ownA) || (w1 == 0 && !ownB) || (w2 == 0 && !ownC)) continue;
      if (!m_Clips.empty() && !InsideClips(px, py)) continue;
      // The signs cancel, leaving edge value over area, and the three weights sum to 1. With area
      // -12 and w0 = 3, l0 is 3 * (-1/12) * -1 = 0.25.
      const float l0 = w0 * inv * sign, l1 = w1 * inv * sign, l2 = w2 * inv * sign;
      Sample(texture, a.u * l0 + b.u * l1 + c.u * l2, a.v * l0 + b.v * l1 + c.v * l2, s);
      const float r = s[0] * (a.r * l0 + b.r * l1 + c.r * l2);
      const float g = s[1] * (a.g * l0 + b.g * l1 + c.g * l2);
      const float bl = s[2] * (a.b * l0 + b.b * l1 + c.b * l2);
      const float al = s[3] * (a.a * l0 + b.a * l1 + c.a * l2);
      // Canvas y runs up, image rows run down.
      m_Target.Blend(x, H - 1 - y, r, g, bl, al, m_SrcBlend, m_DstBlend);
    }
  }
}

}  // namespace engine

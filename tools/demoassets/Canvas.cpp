/*
 * Draws soft-edged shapes into a pixel buffer stored row by row. Most shapes work out for each
 * pixel how much of it they cover, from the distance of its centre to the edge or from sample
 * points, and hand that to Blend. Blend clips to the canvas and lays the colour over what is
 * already there, so the order of drawing calls matters. Put replaces a pixel without blending.
 */
#include "demoassets/Canvas.h"

#include <algorithm>
#include <cmath>

namespace demoassets {
namespace {

std::uint8_t Lerp(std::uint8_t a, std::uint8_t b, double t) {
    // The difference is taken as int and may be negative: from 200 to 100 at t = 0.25 gives 175.
    return static_cast<std::uint8_t>(std::lround(a + (b - a) * std::clamp(t, 0.0, 1.0)));
}

// Turns a distance into a one-pixel soft edge: a pixel centre on the edge gets 0.5, one half a
// pixel inside gets 1, and half a pixel outside 0.
double Coverage(double distanceInside) {
    return std::clamp(distanceInside + 0.5, 0.0, 1.0);
}

// Signed distance from (px, py) to a rounded rectangle's edge, negative inside.
double RoundRectDistance(double px, double py, int x, int y, int w, int h, double radius) {
    const double cx = x + w / 2.0, cy = y + h / 2.0;
    // Symmetry folds the point into one quadrant, measured from the rectangle shrunk by radius.
    // For a 10 by 10 box at 0, 0 with radius 2, the point (5, 9.5) gives qx = -3 and qy = 1.5, so
    // the result is 1.5 + 0 - 2 = -0.5, half a pixel inside.
    const double qx = std::abs(px - cx) - (w / 2.0 - radius);
    const double qy = std::abs(py - cy) - (h / 2.0 - radius);
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

}  // namespace

Rgba Mix(Rgba from, Rgba to, double t) {
    return {Lerp(from.r, to.r, t), Lerp(from.g, to.g, t), Lerp(from.b, to.b, t),
            Lerp(from.a, to.a, t)};
}

Canvas::Canvas(int width, int height, Rgba fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, fill) {}

void Canvas::Put(int x, int y, Rgba colour) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) {
        pixels_[static_cast<std::size_t>(y) * width_ + x] = colour;
    }
}

void Canvas::Blend(int x, int y, Rgba colour, double coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) {
        return;
    }
    Rgba& dst = pixels_[static_cast<std::size_t>(y) * width_ + x];
    // Coverage scales the source alpha: an opaque 200 at coverage 0.5 over an opaque 100 gives
    // 150.
    const double sa = colour.a / 255.0 * std::min(coverage, 1.0);
    const double da = dst.a / 255.0;
    const double outA = sa + da * (1 - sa);
    // Both pixels are fully transparent, and the division by outA below would be by zero.
    if (outA <= 0) {
        dst = {};
        return;
    }
    // Stored colours are not multiplied by alpha, hence the division: a half-transparent colour
    // over an empty pixel keeps its own hue.
    auto channel = [&](std::uint8_t s, std::uint8_t d) {
        return static_cast<std::uint8_t>(std::lround((s * sa + d * da * (1 - sa)) / outA));
    };
    dst = {channel(colour.r, dst.r), channel(colour.g, dst.g), channel(colour.b, dst.b),
           static_cast<std::uint8_t>(std::lround(outA * 255))};
}

void Canvas::FillRect(int x, int y, int w, int h, Rgba colour) {
    // Clamping the bounds spares the loop the pixels that Blend would drop anyway.
    for (int j = std::max(y, 0); j < std::min(y + h, height_); ++j) {
        for (int i = std::max(x, 0); i < std::min(x + w, width_); ++i) {
            Blend(i, j, colour);
        }
    }
}

void Canvas::VerticalGradient(int x, int y, int w, int h, Rgba top, Rgba bottom) {
    for (int j = 0; j < h; ++j) {
        // Dividing by h - 1 makes the last row exactly bottom; a single row would divide by zero,
        // so it takes top.
        const Rgba colour = Mix(top, bottom, h > 1 ? j / double(h - 1) : 0);
        FillRect(x, y + j, w, 1, colour);
    }
}

template <typename CoverageAt>
void Canvas::BlendAroundCircle(double cx, double cy, double radius, Rgba colour,
                               CoverageAt coverageAt) {
    // The box is a pixel larger than the circle on each side to hold the soft edge.
    const int x0 = static_cast<int>(std::floor(cx - radius - 1));
    const int y0 = static_cast<int>(std::floor(cy - radius - 1));
    const int x1 = static_cast<int>(std::ceil(cx + radius + 1));
    const int y1 = static_cast<int>(std::ceil(cy + radius + 1));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            Blend(x, y, colour, coverageAt(std::hypot(x + 0.5 - cx, y + 0.5 - cy)));
        }
    }
}

void Canvas::FillCircle(double cx, double cy, double radius, Rgba colour) {
    BlendAroundCircle(cx, cy, radius, colour,
                      [radius](double distance) { return Coverage(radius - distance); });
}

void Canvas::StrokeCircle(double cx, double cy, double radius, double width, Rgba colour) {
    BlendAroundCircle(cx, cy, radius, colour, [radius, width](double distance) {
        // The ring lies inside the radius: with radius 10 and width 2 it is full at distance 9 and
        // half covered at 8 and 10.
        const double d = distance - radius;
        return Coverage(width / 2 - std::abs(d + width / 2));
    });
}

void Canvas::FillRoundRect(int x, int y, int w, int h, double radius, Rgba colour) {
    for (int j = y; j < y + h; ++j) {
        for (int i = x; i < x + w; ++i) {
            // The sign is flipped because Coverage wants the distance inside. Along straight sides
            // the outermost centres are 0.5 inside and get full coverage, so only the corners
            // soften.
            const double d = -RoundRectDistance(i + 0.5, j + 0.5, x, y, w, h, radius);
            Blend(i, j, colour, Coverage(d));
        }
    }
}

void Canvas::StrokeRoundRect(int x, int y, int w, int h, double radius, double width, Rgba colour) {
    for (int j = y; j < y + h; ++j) {
        for (int i = x; i < x + w; ++i) {
            const double d = RoundRectDistance(i + 0.5, j + 0.5, x, y, w, h, radius);
            // The band lies inside the edge, so no pixel outside the rectangle needs a visit.
            Blend(i, j, colour, Coverage(width / 2 - std::abs(d + width / 2)));
        }
    }
}

void Canvas::FillPolygon(const std::vector<std::pair<double, double>>& points, Rgba colour) {
    if (points.size() < 3) {
        return;
    }
    double minX = points[0].first, maxX = minX, minY = points[0].second, maxY = minY;
    for (const auto& [px, py] : points) {
        minX = std::min(minX, px), maxX = std::max(maxX, px);
        minY = std::min(minY, py), maxY = std::max(maxY, py);
    }
    // Even-odd test: each edge crossed to the right of the point flips the result, and j starts at
    // the last point to close the outline.
    auto inside = [&](double sx, double sy) {
        bool in = false;
        for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const auto [xi, yi] = points[i];
            const auto [xj, yj] = points[j];
            // The first test also rules out yi == yj, so the division is never by zero.
            if ((yi > sy) != (yj > sy) && sx < (xj - xi) * (sy - yi) / (yj - yi) + xi) {
                in = !in;
            }
        }
        return in;
    };
    for (int y = static_cast<int>(std::floor(minY)); y <= static_cast<int>(maxY); ++y) {
        for (int x = static_cast<int>(std::floor(minX)); x <= static_cast<int>(maxX); ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    // Sixteen points spread evenly over the pixel; 8 hits give coverage 0.5.
                    hits += inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4);
                }
            }
            Blend(x, y, colour, hits / 16.0);
        }
    }
}

void Canvas::Glow(double cx, double cy, double radius, Rgba colour) {
    for (int y = static_cast<int>(cy - radius); y <= static_cast<int>(cy + radius); ++y) {
        for (int x = static_cast<int>(cx - radius); x <= static_cast<int>(cx + radius); ++x) {
            // Squaring makes the light fall off quickly: halfway to the radius only 0.25 is left.
            const double t = 1 - std::hypot(x + 0.5 - cx, y + 0.5 - cy) / radius;
            Blend(x, y, colour, t > 0 ? t * t : 0);
        }
    }
}

void Canvas::Draw(const Canvas& other, int x, int y) {
    for (int j = 0; j < other.Height(); ++j) {
        for (int i = 0; i < other.Width(); ++i) {
            // Transparent pixels of the other canvas let this one show through, and parts beyond
            // the border are clipped.
            Blend(x + i, y + j, other.At(i, j));
        }
    }
}

}  // namespace demoassets

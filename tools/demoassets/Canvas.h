// An RGBA picture to paint the demo's images on: straight (not premultiplied) colour, rows top
// to bottom, every operation clipped to the picture and deterministic.
#pragma once

#include <cstdint>
#include <vector>

namespace demoassets {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

Rgba Mix(Rgba from, Rgba to, double t);

class Canvas {
public:
    Canvas(int width, int height, Rgba fill = {});

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<Rgba>& Pixels() const { return pixels_; }
    Rgba At(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }

    // Source-over blending of one pixel with coverage 0..1 scaling the colour's alpha.
    void Blend(int x, int y, Rgba colour, double coverage = 1.0);
    // Replaces pixels outright (for cutting transparent holes and copying).
    void Put(int x, int y, Rgba colour);

    void FillRect(int x, int y, int w, int h, Rgba colour);
    void VerticalGradient(int x, int y, int w, int h, Rgba top, Rgba bottom);
    // Antialiased discs and rounded rectangles: coverage from the distance to the edge.
    void FillCircle(double cx, double cy, double radius, Rgba colour);
    // A ring of the given width inside the circle's radius.
    void StrokeCircle(double cx, double cy, double radius, double width, Rgba colour);
    void FillRoundRect(int x, int y, int w, int h, double radius, Rgba colour);
    void StrokeRoundRect(int x, int y, int w, int h, double radius, double width, Rgba colour);
    // A convex polygon given clockwise or anticlockwise, sampled at pixel centres 4 x 4 times.
    void FillPolygon(const std::vector<std::pair<double, double>>& points, Rgba colour);
    // A soft radial glow whose alpha falls to 0 at the radius.
    void Glow(double cx, double cy, double radius, Rgba colour);
    // Copies another canvas with its top-left corner at (x, y), blending.
    void Draw(const Canvas& other, int x, int y);

private:
    // Blends every pixel of the circle's bounding box (a pixel wider) with the coverage the
    // function gives for its centre's distance from the circle's centre.
    template <typename CoverageAt>
    void BlendAroundCircle(double cx, double cy, double radius, Rgba colour, CoverageAt coverageAt);

    int width_;
    int height_;
    std::vector<Rgba> pixels_;
};

}  // namespace demoassets

// Texels of a texture looked up as Direct3D 8 samples them: texel (i, j) covers [i, i + 1) x
// [j, j + 1) in texel coordinates (texture coordinates times the size), with its centre at
// (i + 0.5, j + 0.5); each texel index outside the texture goes through the address mode of its
// axis; point sampling takes the texel a coordinate lies in, linear sampling blends the four
// whose centres surround it. An absent texture reads as opaque white.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform {

// Direct3D's numbers.
inline constexpr std::uint32_t kAddressWrap = 1, kAddressMirror = 2, kAddressClamp = 3,
                               kAddressBorder = 4;
inline constexpr std::uint32_t kFilterLinear = 2, kFilterAnisotropic = 3;

class TextureSampler {
public:
    TextureSampler(const std::uint32_t* texels, std::uint32_t width, std::uint32_t height,
                   std::uint32_t addressU, std::uint32_t addressV, std::uint32_t border)
        : texels_(texels),
          width_(width),
          height_(height),
          addressU_(addressU),
          addressV_(addressV),
          border_(border) {}

    // The texel at integer texel coordinates.
    std::uint32_t Texel(std::int64_t i, std::int64_t j) const {
        if (texels_ == nullptr) {
            return 0xFFFFFFFFu;
        }
        const std::int64_t x = Address(i, width_, addressU_);
        const std::int64_t y = Address(j, height_, addressV_);
        if (x < 0 || y < 0) {
            return border_;
        }
        return texels_[static_cast<std::size_t>(y) * width_ + static_cast<std::size_t>(x)];
    }

    std::uint32_t Point(double u, double v) const { return Texel(Whole(u), Whole(v)); }

    std::uint32_t Linear(double u, double v) const {
        const double x = Bounded(u) - 0.5, y = Bounded(v) - 0.5;
        const double left = std::floor(x), top = std::floor(y);
        const double fx = x - left, fy = y - top;
        const auto i = static_cast<std::int64_t>(left), j = static_cast<std::int64_t>(top);
        const std::uint32_t c00 = Texel(i, j), c10 = Texel(i + 1, j);
        const std::uint32_t c01 = Texel(i, j + 1), c11 = Texel(i + 1, j + 1);
        std::uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const auto channel = [shift](std::uint32_t c) {
                return static_cast<double>((c >> shift) & 0xFF);
            };
            const double upper = channel(c00) + (channel(c10) - channel(c00)) * fx;
            const double lower = channel(c01) + (channel(c11) - channel(c01)) * fx;
            const double value = std::floor(upper + (lower - upper) * fy + 0.5);
            out |= static_cast<std::uint32_t>(std::clamp(value, 0.0, 255.0)) << shift;
        }
        return out;
    }

private:
    // Coordinates are kept to a range where every texel index is exact.
    static double Bounded(double texels) { return std::clamp(texels, -1e12, 1e12); }
    static std::int64_t Whole(double texels) {
        return static_cast<std::int64_t>(std::floor(Bounded(texels)));
    }

    // The index within [0, size), or -1 for the border.
    static std::int64_t Address(std::int64_t i, std::int64_t size, std::uint32_t mode) {
        if (i >= 0 && i < size) {
            return i;
        }
        switch (mode) {
            case kAddressMirror: {
                const std::int64_t m = ((i % (2 * size)) + 2 * size) % (2 * size);
                return m < size ? m : 2 * size - 1 - m;
            }
            case kAddressClamp:
                return std::clamp<std::int64_t>(i, 0, size - 1);
            case kAddressBorder:
                return -1;
            default:
                return ((i % size) + size) % size;
        }
    }

    const std::uint32_t* texels_;
    std::int64_t width_, height_;
    std::uint32_t addressU_, addressV_;
    std::uint32_t border_;
};

}  // namespace platform

// The colour arithmetic of the rasteriser's hot loops: exact per-channel products and alpha
// blends, and whole rows blended four pixels at a time where SSE2 is there. The vector and
// scalar forms compute the same integers.
#pragma once

#include <algorithm>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/graphics/Rasterizer.h"

namespace platform::blend_rows {

inline constexpr std::uint32_t kOpaque = 0xFF000000u;

[[gnu::always_inline]] inline std::uint32_t Channel(std::uint32_t colour, int shift) {
    return (colour >> shift) & 0xFF;
}

[[gnu::always_inline]] inline std::uint32_t Modulate(std::uint32_t a, std::uint32_t b) {
    return MulDiv255(a >> 24, b >> 24) << 24 | MulDiv255(Channel(a, 16), Channel(b, 16)) << 16 |
           MulDiv255(Channel(a, 8), Channel(b, 8)) << 8 | MulDiv255(a & 0xFF, b & 0xFF);
}

// round((s x a + d x (255 - a)) / 255) per colour channel, two channels a multiply.
[[gnu::always_inline]] inline std::uint32_t BlendAlpha(std::uint32_t s, std::uint32_t d,
                                                       std::uint32_t a) {
    const std::uint32_t ia = 255 - a;
    std::uint32_t rb = (s & 0xFF00FF) * a + (d & 0xFF00FF) * ia + 0x800080;
    rb = ((rb + ((rb >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
    std::uint32_t g = ((s >> 8) & 0xFF) * a + ((d >> 8) & 0xFF) * ia + 0x80;
    g = ((g + (g >> 8)) >> 8) & 0xFF;
    return kOpaque | rb | g << 8;
}

// d + round(s x a / 255) per colour channel, saturated.
[[gnu::always_inline]] inline std::uint32_t BlendAdd(std::uint32_t s, std::uint32_t d,
                                                     std::uint32_t a) {
    std::uint32_t out = kOpaque;
    for (int shift = 0; shift < 24; shift += 8) {
        out |= std::min<std::uint32_t>(255, Channel(d, shift) + MulDiv255(Channel(s, shift), a))
               << shift;
    }
    return out;
}

#if defined(__SSE2__)
// x = round(x / 255) in every 16-bit lane holding a sum of two channel products.
[[gnu::always_inline]] inline __m128i Divide255(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Four source pixels with their alphas (one 32-bit lane each) blended over four destination
// pixels.
[[gnu::always_inline]] inline __m128i Blend4(__m128i s, __m128i d, __m128i alpha) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i pair = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
    const __m128i aLo = _mm_unpacklo_epi32(pair, pair), aHi = _mm_unpackhi_epi32(pair, pair);
    const __m128i full = _mm_set1_epi16(255);
    const __m128i lo = Divide255(
        _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), aLo),
                      _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(full, aLo))));
    const __m128i hi = Divide255(
        _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), aHi),
                      _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(full, aHi))));
    return _mm_or_si128(_mm_packus_epi16(lo, hi), _mm_set1_epi32(static_cast<int>(kOpaque)));
}
#endif

// Texels whose alpha is scaled by alphaScale (255 leaves it), blended over out; with kTest,
// texels whose scaled alpha is not above reference leave out alone.
template <bool kTest>
void AlphaRow(const std::uint32_t* texels, std::uint32_t alphaScale, std::uint32_t reference,
              std::uint32_t* out, int count) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i scale = _mm_set1_epi32(static_cast<int>(alphaScale));
    const __m128i limit = _mm_set1_epi32(static_cast<int>(reference));
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        __m128i alpha = _mm_srli_epi32(s, 24);
        if (alphaScale != 255) {
            alpha = _mm_add_epi32(_mm_mullo_epi16(alpha, scale), _mm_set1_epi32(128));
            alpha = _mm_srli_epi32(_mm_add_epi32(alpha, _mm_srli_epi32(alpha, 8)), 8);
        }
        // Opaque and transparent runs are common: they need no arithmetic.
        const int opaque = _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_set1_epi32(255)));
        const int clear = _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128()));
        if (clear == 0xFFFF) {
            continue;
        }
        if (opaque == 0xFFFF && (!kTest || reference < 255)) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                             _mm_or_si128(s, _mm_set1_epi32(static_cast<int>(kOpaque))));
            continue;
        }
        __m128i blended = Blend4(s, d, alpha);
        if (kTest) {
            const __m128i pass = _mm_cmpgt_epi32(alpha, limit);
            blended = _mm_or_si128(_mm_and_si128(pass, blended), _mm_andnot_si128(pass, d));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), blended);
    }
#endif
    for (; i < count; ++i) {
        const std::uint32_t a = MulDiv255(texels[i] >> 24, alphaScale);
        if (kTest && a <= reference) {
            continue;
        }
        out[i] = BlendAlpha(texels[i], out[i], a);
    }
}

// One colour blended over out by its own alpha.
inline void ConstantAlphaRow(std::uint32_t colour, std::uint32_t* out, int count) {
    const std::uint32_t a = colour >> 24;
    int i = 0;
#if defined(__SSE2__)
    const __m128i s = _mm_set1_epi32(static_cast<int>(colour));
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(a));
    for (; i + 4 <= count; i += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), Blend4(s, d, alpha));
    }
#endif
    for (; i < count; ++i) {
        out[i] = BlendAlpha(colour, out[i], a);
    }
}

}  // namespace platform::blend_rows

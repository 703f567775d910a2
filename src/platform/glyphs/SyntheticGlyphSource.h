// The glyph facility for tests: fonts of any face whose glyphs are known in advance. Unless a
// test defines a code, its glyph is a box of full coverage as wide as its cell (half the height
// for a one-byte code, the height for a two-byte one) from the top of the cell to the baseline;
// the ascent is three quarters of the height. Every font opened is recorded.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/GlyphSource.h"

namespace platform {

class SyntheticGlyphSource : public GlyphSource {
public:
    struct Request {
        int height;
        std::string face;  // Shift-JIS
        bool italic;
        bool underline;
        bool strikeOut;
    };

    struct Glyph {
        GlyphMetrics metrics;
        std::vector<std::uint8_t> levels;  // blackBoxHeight rows of blackBoxWidth, no padding
    };

    SyntheticGlyphSource();
    ~SyntheticGlyphSource() override;
    SyntheticGlyphSource(const SyntheticGlyphSource&) = delete;
    SyntheticGlyphSource& operator=(const SyntheticGlyphSource&) = delete;

    GlyphFont* OpenFont(int height, std::string_view face, bool italic, bool underline,
                        bool strikeOut) override;

    // In every font, the code draws this glyph (empty levels: a blank glyph)...
    void Define(std::uint32_t code, const Glyph& glyph) { defined_[code] = glyph; }
    // ...or cannot be drawn.
    void Fail(std::uint32_t code) { failing_[code] = true; }

    const std::vector<Request>& Requests() const { return requests_; }
    // How many glyphs were asked for with a buffer.
    int GlyphsDrawn() const { return glyphsDrawn_; }

private:
    class Font;
    friend class Font;

    std::map<std::tuple<int, std::string, bool>, std::unique_ptr<Font>> fonts_;
    std::map<std::uint32_t, Glyph> defined_;
    std::map<std::uint32_t, bool> failing_;
    std::vector<Request> requests_;
    int glyphsDrawn_ = 0;
};

}  // namespace platform

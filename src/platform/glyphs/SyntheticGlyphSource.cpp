/*
 * Serves predictable glyphs without any font file. OpenFont logs the request and returns a font
 * cached by height, face and italic. Each font refers back to its source and consults the failing
 * and defined codes at every GetGlyph call, so Define and Fail also affect fonts already open.
 */
#include "platform/glyphs/SyntheticGlyphSource.h"

#include <cstring>

namespace platform {

class SyntheticGlyphSource::Font : public GlyphFont {
public:
    Font(SyntheticGlyphSource& source, int height) : source_(source), height_(height) {
        // Taking the descent away from the height keeps the sum exact: height 25 gives descent 6
        // and ascent 19.
        metrics_.ascent = height - height / 4;
        metrics_.descent = height / 4;
        metrics_.height = height;
    }

    const GlyphFontMetrics& Metrics() const override { return metrics_; }

    std::uint32_t GetGlyph(std::uint32_t code, GlyphMetrics& metrics, std::uint32_t size,
                           std::uint8_t* buffer) override {
        // Failure is checked first, so it wins over a definition of the same code.
        if (source_.failing_.contains(code)) {
            return kGlyphError;
        }
        Glyph glyph = GlyphOf(code);
        metrics = glyph.metrics;
        if (glyph.levels.empty()) {
            return 0;
        }
        const int width = glyph.metrics.blackBoxWidth;
        const int pitch = GlyphPitch(width);
        const std::uint32_t bytes = static_cast<std::uint32_t>(pitch) *
                                    static_cast<std::uint32_t>(glyph.metrics.blackBoxHeight);
        // Only a call that really copies pixels is counted; size queries, short buffers and blank
        // glyphs are not.
        if (buffer != nullptr && size >= bytes) {
            ++source_.glyphsDrawn_;
            std::memset(buffer, 0, bytes);
            for (int row = 0; row < glyph.metrics.blackBoxHeight; ++row) {
                // Levels are packed without padding, so rows are copied one by one to the padded
                // pitch.
                std::memcpy(buffer + row * pitch, glyph.levels.data() + row * width,
                            static_cast<std::size_t>(width));
            }
        }
        return bytes;
    }

private:
    Glyph GlyphOf(std::uint32_t code) const {
        auto defined = source_.defined_.find(code);
        if (defined != source_.defined_.end()) {
            return defined->second;
        }
        Glyph glyph;
        // At height 24, code 0x41 gets a box 12 wide and 18 high, 216 levels.
        const int advance = code < 0x100 ? height_ / 2 : height_;
        glyph.metrics = GlyphMetrics{advance, metrics_.ascent, 0, metrics_.ascent, advance, 0};
        glyph.levels.assign(static_cast<std::size_t>(advance) * metrics_.ascent, kGlyphFullLevel);
        return glyph;
    }

    SyntheticGlyphSource& source_;
    int height_;
    GlyphFontMetrics metrics_;
};

SyntheticGlyphSource::SyntheticGlyphSource() = default;
// Defined here, where Font is complete, because destroying the map of unique_ptr needs the full
// type.
SyntheticGlyphSource::~SyntheticGlyphSource() = default;

GlyphFont* SyntheticGlyphSource::OpenFont(int height, std::string_view face, bool italic,
                                          bool underline, bool strikeOut) {
    // Recorded before the height check, so refused and repeated requests appear as well.
    requests_.push_back(Request{height, std::string(face), italic, underline, strikeOut});
    if (height <= 0) {
        return nullptr;
    }
    auto& font = fonts_[std::make_tuple(height, std::string(face), italic)];
    if (font == nullptr) {
        font = std::make_unique<Font>(*this, height);
    }
    return font.get();
}

}  // namespace platform

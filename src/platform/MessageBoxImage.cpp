/*
 * Paints a message box with its text and one OK button into a pixel buffer. PaintMessageBox works
 * in two passes: it first places the characters in lines and notes the widest, then sizes the
 * image from that and draws. The order matters, because the image's size is known only after the
 * layout. Canvas does the drawing and clips it to the image.
 */
#include "platform/MessageBoxImage.h"

#include <algorithm>

#include "platform/Text.h"

namespace platform {
namespace {

constexpr int kMargin = 16;
constexpr int kMinWidth = 240;
constexpr int kButtonWidth = 88;
constexpr int kButtonHeight = 28;
constexpr int kLineGap = 4;
constexpr std::uint32_t kBackground = 0xFFF0F0F0;
constexpr std::uint32_t kInk = 0xFF000000;
constexpr std::uint32_t kButtonFace = 0xFFE1E1E1;
constexpr std::uint32_t kButtonBorder = 0xFF0078D7;
constexpr std::uint32_t kLineFeed = 0x0A;

// x counts from the left edge of the text and line from 0; the margin and line height are added
// only when painting.
struct PlacedGlyph {
    std::uint32_t code;
    int x;
    int line;
};

class Canvas {
public:
    // Keeps a reference, so the image must outlive the canvas and have its pixels allocated before
    // anything is drawn.
    explicit Canvas(MessageBoxImage& image) : image_(image) {}

    // The right and bottom edges are exclusive. Clipping to the image keeps the index within
    // pixels.
    void Fill(const Rect& rect, std::uint32_t colour) {
        for (int y = std::max(rect.top, 0); y < std::min(rect.bottom, image_.height); ++y) {
            for (int x = std::max(rect.left, 0); x < std::min(rect.right, image_.width); ++x) {
                image_.pixels[static_cast<std::size_t>(y) * image_.width + x] = colour;
            }
        }
    }

    // Ink over the background by the glyph's level.
    void Glyph(GlyphFont& font, std::uint32_t code, int penX, int baseline) {
        GlyphMetrics metrics;
        // The first call passes no buffer and only asks for the size; a glyph with an error or no
        // bitmap draws nothing.
        const std::uint32_t size = font.GetGlyph(code, metrics, 0, nullptr);
        if (size == kGlyphError || size == 0) {
            return;
        }
        const int pitch = GlyphPitch(metrics.blackBoxWidth);
        // The loop below reads whole rows of pitch bytes, so a box that needs more than the
        // reported size is not drawn. The product is taken in 64 bits so that it cannot overflow
        // an int.
        if (static_cast<std::uint64_t>(pitch) * static_cast<std::uint64_t>(metrics.blackBoxHeight) >
            size) {
            return;
        }
        buffer_.resize(size);
        if (font.GetGlyph(code, metrics, size, buffer_.data()) != size) {
            return;
        }
        for (int j = 0; j < metrics.blackBoxHeight; ++j) {
            // originY is how far the box's top lies above the baseline, and y grows downwards:
            // baseline 30 with originY 12 puts the first row at 18.
            const int y = baseline - metrics.originY + j;
            for (int i = 0; i < metrics.blackBoxWidth; ++i) {
                const int x = penX + metrics.originX + i;
                if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) {
                    continue;
                }
                // A level above the full one would give the background a negative weight in Blend.
                const int level = std::min<int>(buffer_[j * pitch + i], kGlyphFullLevel);
                std::uint32_t& pixel =
                    image_.pixels[static_cast<std::size_t>(y) * image_.width + x];
                pixel = Blend(pixel, kInk, level);
            }
        }
    }

private:
    // Mixes each of the three colour channels by weight; adding half of the full level rounds to
    // nearest. Level 0 gives under and the full level gives over. The top byte is set to 0xFF in
    // every result.
    static std::uint32_t Blend(std::uint32_t under, std::uint32_t over, int level) {
        std::uint32_t out = 0xFF000000;
        for (int shift = 0; shift < 24; shift += 8) {
            const int a = static_cast<int>(under >> shift & 0xFF);
            const int b = static_cast<int>(over >> shift & 0xFF);
            out |= static_cast<std::uint32_t>(
                       (a * (kGlyphFullLevel - level) + b * level + kGlyphFullLevel / 2) /
                       kGlyphFullLevel)
                   << shift;
        }
        return out;
    }

    MessageBoxImage& image_;
    std::vector<std::uint8_t> buffer_;
};

int AdvanceOf(GlyphFont& font, std::uint32_t code) {
    GlyphMetrics metrics;
    if (font.GetGlyph(code, metrics, 0, nullptr) == kGlyphError) {
        // A character the font cannot supply still takes up room: half the font height for a
        // single-byte code, the full height for a double-byte one.
        return code < 0x100 ? kMessageBoxFontHeight / 2 : kMessageBoxFontHeight;
    }
    return metrics.cellIncX;
}

}  // namespace

MessageBoxImage PaintMessageBox(std::string_view text, GlyphFont& font) {
    std::vector<PlacedGlyph> glyphs;
    int line = 0;
    int penX = 0;
    int widest = 0;
    std::size_t length;
    for (std::size_t pos = 0; (length = SjisCharacterOrEnd(text, pos)) != 0; pos += length) {
        const std::uint32_t code = SjisCode(text, pos, length);
        if (code == kLineFeed) {
            ++line;
            penX = 0;
            continue;
        }
        const int advance = AdvanceOf(font, code);
        // Lines break between characters, not words, and one that ends exactly at the limit still
        // fits. The penX > 0 test lets a character wider than the whole line stay on an empty line
        // rather than leave that line blank.
        if (penX > 0 && penX + advance > kMessageBoxTextWidth) {
            ++line;
            penX = 0;
        }
        glyphs.push_back(PlacedGlyph{code, penX, line});
        penX += advance;
        widest = std::max(widest, penX);
    }

    MessageBoxImage image;
    // line counts from 0, so empty text still has one line, and a final line feed adds an empty
    // one.
    image.lines = line + 1;
    const GlyphFontMetrics& metrics = font.Metrics();
    const int lineHeight = std::max(metrics.height, kMessageBoxFontHeight) + kLineGap;
    // With a widest line of 100, 100 + 32 = 132 is raised to 240; with 300 the width is 332.
    image.width = std::max(widest + 2 * kMargin, kMinWidth);
    const int textBottom = kMargin + image.lines * lineHeight;
    // Two lines of height 20 end at 16 + 40 = 56; the button starts at 72 and the image is 72 + 28
    // + 16 = 116 high.
    image.height = textBottom + kMargin + kButtonHeight + kMargin;
    image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, kBackground);
    const int buttonLeft = (image.width - kButtonWidth) / 2;
    const int buttonTop = textBottom + kMargin;
    image.button =
        Rect{buttonLeft, buttonTop, buttonLeft + kButtonWidth, buttonTop + kButtonHeight};

    Canvas canvas(image);
    const int ascent = std::max(metrics.ascent, 1);
    for (const PlacedGlyph& glyph : glyphs) {
        canvas.Glyph(font, glyph.code, kMargin + glyph.x,
                     kMargin + glyph.line * lineHeight + ascent);
    }
    // The whole button is filled in the border colour first; the smaller face drawn over it leaves
    // a two-pixel frame.
    canvas.Fill(image.button, kButtonBorder);
    const Rect& b = image.button;
    canvas.Fill(Rect{b.left + 2, b.top + 2, b.right - 2, b.bottom - 2}, kButtonFace);
    const int labelWidth = AdvanceOf(font, 'O') + AdvanceOf(font, 'K');
    // Centres the label by its advance widths: a label 20 wide starts (88 - 20) / 2 = 34 pixels
    // into the button.
    const int labelX = b.left + (kButtonWidth - labelWidth) / 2;
    const int labelBaseline = b.top + (kButtonHeight - metrics.height) / 2 + ascent;
    canvas.Glyph(font, 'O', labelX, labelBaseline);
    canvas.Glyph(font, 'K', labelX + AdvanceOf(font, 'O'), labelBaseline);
    return image;
}

}  // namespace platform

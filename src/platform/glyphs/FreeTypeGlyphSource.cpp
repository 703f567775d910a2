/*
 * Renders glyphs from outline fonts with FreeType and caches the results at three levels. OpenFont
 * looks up a font by face name, height and italic, and on a miss gets the shared face from FaceOf
 * and gives the new font its own FT_Size on it. GetGlyph then goes through Render, which maps the
 * code to Unicode, loads and rasterises the outline and stores the quantised rows. Since fonts of
 * different heights share one FT_Face, a font must activate its size before it loads a glyph.
 */
#include "platform/glyphs/FreeTypeGlyphSource.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/Text.h"
#include "platform/glyphs/FontResolver.h"

namespace platform {
namespace {

// tan(12 degrees) in 16.16: the slant of a synthesised italic.
constexpr FT_Fixed kItalicSlant = 0x366A;
// Glyph bitmaps a font keeps before it starts again from nothing.
constexpr std::size_t kGlyphCacheBytes = 4 << 20;

// Adding 32, half of the 64 units in a pixel, rounds to the nearest pixel: 100 (1.56 pixels) gives
// 132 >> 6 = 2.
int Round26Dot6(FT_Pos value) {
    return static_cast<int>((value + 32) >> 6);
}

int ScaleRounded(FT_Long units, FT_Fixed scale) {
    return Round26Dot6(FT_MulFix(units, scale));
}

// 0..255 coverage to 0..64, rounded.
std::uint8_t Quantise(unsigned char coverage) {
    // Adding 127 before the division rounds to nearest: coverage 1 gives 191 / 255 = 0, coverage 2
    // gives 255 / 255 = 1, and 255 gives 64.
    return static_cast<std::uint8_t>((coverage * kGlyphFullLevel + 127) / 255);
}

}  // namespace

struct FreeTypeGlyphSource::Library {
    FT_Library handle = nullptr;
};

class FreeTypeGlyphSource::Face {
public:
    // Takes ownership of the handle; fonts only borrow it, so they must be destroyed before their
    // face.
    Face(FT_Face face, std::string family) : face_(face), family_(std::move(family)) {}
    ~Face() { FT_Done_Face(face_); }
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    FT_Face Handle() const { return face_; }
    const std::string& Family() const { return family_; }

private:
    FT_Face face_;
    std::string family_;
};

class FreeTypeGlyphSource::Font : public GlyphFont {
public:
    Font(FT_Face face, FT_Size size, bool italic) : face_(face), size_(size), italic_(italic) {
        const FT_Size_Metrics& scaled = size->metrics;
        const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        // The OS/2 Windows extents are preferred; a font without the table, or with both extents
        // zero, falls back to the scaled ascender and descender.
        if (os2 != nullptr && os2->usWinAscent + os2->usWinDescent > 0) {
            metrics_.ascent = ScaleRounded(os2->usWinAscent, scaled.y_scale);
            metrics_.descent = ScaleRounded(os2->usWinDescent, scaled.y_scale);
        } else {
            metrics_.ascent = Round26Dot6(scaled.ascender);
            // FreeType's descender is negative below the baseline, while usWinDescent counts
            // downwards as positive, hence the sign change.
            metrics_.descent = -Round26Dot6(scaled.descender);
        }
        metrics_.height = metrics_.ascent + metrics_.descent;
    }
    ~Font() override { FT_Done_Size(size_); }
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const GlyphFontMetrics& Metrics() const override { return metrics_; }

    // Returns the byte count the glyph needs and fills metrics even when nothing is copied, so a
    // caller can ask with a null buffer first and allocate from the answer. A buffer that is too
    // small is left untouched, and a blank glyph returns 0.
    std::uint32_t GetGlyph(std::uint32_t code, GlyphMetrics& metrics, std::uint32_t size,
                           std::uint8_t* buffer) override {
        const Rendered* glyph = Render(code);
        if (glyph == nullptr) {
            return kGlyphError;
        }
        metrics = glyph->metrics;
        const auto bytes = static_cast<std::uint32_t>(glyph->levels.size());
        if (buffer != nullptr && size >= bytes && bytes != 0) {
            std::memcpy(buffer, glyph->levels.data(), bytes);
        }
        return bytes;
    }

private:
    struct Rendered {
        GlyphMetrics metrics;
        std::vector<std::uint8_t> levels;  // rows of GlyphPitch(width) bytes
    };

    // The returned pointer is good only until the next call, which may empty the cache. Failures
    // return null and are not cached, so they are tried again.
    const Rendered* Render(std::uint32_t code) {
        auto cached = cache_.find(code);
        if (cached != cache_.end()) {
            return &cached->second;
        }
        const char32_t character = Cp932ToUnicode(code);
        if (character == kNoUnicode || FT_Activate_Size(size_) != 0) {
            return nullptr;
        }
        const FT_UInt index = FT_Get_Char_Index(face_, character);
        // Index 0 is the font's missing-glyph shape, which is refused here instead of being drawn.
        if (index == 0 ||
            FT_Load_Glyph(face_, index, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0 ||
            face_->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
            return nullptr;
        }
        FT_GlyphSlot slot = face_->glyph;
        // The matrix moves each point right by about 0.21 of its height above the baseline, so a
        // point 100 units up shifts by about 21. The advance is not changed by it.
        if (italic_) {
            const FT_Matrix slant = {0x10000, kItalicSlant, 0, 0x10000};
            FT_Outline_Transform(&slot->outline, &slant);
        }
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
            return nullptr;
        }
        const FT_Bitmap& bitmap = slot->bitmap;
        Rendered glyph;
        glyph.metrics.cellIncX = Round26Dot6(slot->advance.x);
        glyph.metrics.cellIncY = Round26Dot6(slot->advance.y);
        glyph.metrics.originX = slot->bitmap_left;
        glyph.metrics.originY = slot->bitmap_top;
        if (bitmap.width > 0 && bitmap.rows > 0) {
            const int width = static_cast<int>(bitmap.width);
            const int rows = static_cast<int>(bitmap.rows);
            const int pitch = GlyphPitch(width);
            glyph.metrics.blackBoxWidth = width;
            glyph.metrics.blackBoxHeight = rows;
            // Zero filling also clears the padding at the end of each row, which the loop below
            // does not write.
            glyph.levels.assign(static_cast<std::size_t>(pitch) * rows, 0);
            for (int row = 0; row < rows; ++row) {
                // The source steps by FreeType's own row stride, the target by GlyphPitch; the two
                // may differ.
                const unsigned char* source = bitmap.buffer + row * bitmap.pitch;
                std::uint8_t* target = glyph.levels.data() + row * pitch;
                for (int column = 0; column < width; ++column) {
                    target[column] = Quantise(source[column]);
                }
            }
        }
        cacheBytes_ += glyph.levels.size();
        // The new glyph is still held in a local here, so it survives the clearing, and the count
        // restarts from its size alone.
        if (cacheBytes_ > kGlyphCacheBytes) {
            cache_.clear();
            cacheBytes_ = glyph.levels.size();
        }
        return &cache_.emplace(code, std::move(glyph)).first->second;
    }

    FT_Face face_;
    FT_Size size_;
    bool italic_;
    GlyphFontMetrics metrics_;
    std::unordered_map<std::uint32_t, Rendered> cache_;
    std::size_t cacheBytes_ = 0;
};

FreeTypeGlyphSource::FreeTypeGlyphSource() : library_(std::make_unique<Library>()) {
    if (FT_Init_FreeType(&library_->handle) != 0) {
        library_->handle = nullptr;
    }
}

FreeTypeGlyphSource::~FreeTypeGlyphSource() {
    // FreeType needs sizes released before their face, and faces before the library, so the maps
    // are emptied explicitly before FT_Done_FreeType.
    fonts_.clear();
    faces_.clear();
    if (library_->handle != nullptr) {
        FT_Done_FreeType(library_->handle);
    }
}

FreeTypeGlyphSource::Face* FreeTypeGlyphSource::FaceOf(std::string_view face) {
    const std::string key(face);
    auto found = faces_.find(key);
    if (found != faces_.end()) {
        return found->second.get();
    }
    // The entry is created null before the search, so a face that cannot be resolved or opened is
    // remembered as such and not looked up again.
    std::unique_ptr<Face>& entry = faces_[key];
    const std::optional<std::string> utf8 = SjisToUtf8Exact(face);
    // A name that does not convert to UTF-8 gets the gothic face instead of failing.
    const std::optional<FontFile> file =
        utf8.has_value() ? ResolveFontFile(*utf8) : ResolveFontFile("");
    FT_Face handle = nullptr;
    if (library_->handle != nullptr && file.has_value() &&
        FT_New_Face(library_->handle, file->path.c_str(), file->index, &handle) == 0) {
        if (FT_IS_SCALABLE(handle)) {
            entry = std::make_unique<Face>(handle, file->family);
        } else {
            FT_Done_Face(handle);
        }
    }
    return entry.get();
}

// Underline and strike-out are ignored and left out of the key, so requests that differ only in
// them share a font. The source keeps ownership of the returned font.
GlyphFont* FreeTypeGlyphSource::OpenFont(int height, std::string_view face, bool italic, bool,
                                         bool) {
    if (height <= 0 || height > kMaxHeight) {
        return nullptr;
    }
    auto key = std::make_tuple(std::string(face), height, italic);
    auto found = fonts_.find(key);
    if (found != fonts_.end()) {
        return found->second.get();
    }
    Face* resolved = FaceOf(face);
    if (resolved == nullptr) {
        return nullptr;
    }
    FT_Face handle = resolved->Handle();
    FT_Size size = nullptr;
    // FT_Set_Pixel_Sizes acts on the face's active size, so the new one is activated first. For an
    // odd height such as 25 the em width becomes 24, making a half-width advance 12, the same as
    // 25 / 2.
    if (FT_New_Size(handle, &size) != 0) {
        return nullptr;
    }
    // The em is the height; the width is half of it, so half-width characters advance by
    // exactly height / 2.
    if (FT_Activate_Size(size) != 0 ||
        FT_Set_Pixel_Sizes(handle, static_cast<FT_UInt>(height / 2 * 2),
                           static_cast<FT_UInt>(height)) != 0) {
        FT_Done_Size(size);
        return nullptr;
    }
    auto font = std::make_unique<Font>(handle, size, italic);
    Font* opened = font.get();
    fonts_.emplace(std::move(key), std::move(font));
    return opened;
}

std::string FreeTypeGlyphSource::FamilyOf(std::string_view face) {
    Face* resolved = FaceOf(face);
    return resolved != nullptr ? resolved->Family() : std::string();
}

}  // namespace platform

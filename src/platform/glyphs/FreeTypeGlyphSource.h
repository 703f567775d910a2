// The glyph facility on FreeType: each face is resolved once to a font file (FontResolver.h)
// and opened once; each height and style is one font, kept until the source goes. Glyphs come
// from the outlines (embedded bitmaps are never used), italic as an oblique slant, coverage
// quantised to the levels 0..64. Codes reach the font through the code page 932 table.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "platform/GlyphSource.h"
#include "platform/glyphs/FontResolver.h"

namespace platform {

class FreeTypeGlyphSource : public GlyphSource {
public:
    FreeTypeGlyphSource();
    ~FreeTypeGlyphSource() override;
    FreeTypeGlyphSource(const FreeTypeGlyphSource&) = delete;
    FreeTypeGlyphSource& operator=(const FreeTypeGlyphSource&) = delete;

    GlyphFont* OpenFont(int height, std::string_view face, bool italic, bool underline,
                        bool strikeOut) override;

    // The family of the font file the face resolved to; empty when none was found.
    std::string FamilyOf(std::string_view face);

    // The heights a font may have; others are refused.
    static constexpr int kMaxHeight = 1024;

private:
    struct Library;
    class Face;
    class Font;

    Face* FaceOf(std::string_view face);

    FontConfigSession fontConfig_;
    std::unique_ptr<Library> library_;
    std::map<std::string, std::unique_ptr<Face>> faces_;  // by Shift-JIS name; null: none found
    std::map<std::tuple<std::string, int, bool>, std::unique_ptr<Font>> fonts_;
};

}  // namespace platform

// Image files into textures: every kind told by content, decoded exactly, placed unscaled in a
// power-of-two surface and converted to the texture's format; truncated, damaged and oversized
// files refused.
#include <cstring>
#include <functional>

#include "platform/graphics/D3DX8.h"
#include "platform_graphics/DeviceFixture.h"
#include "platform_graphics/writers/ImageWriters.h"

namespace graphics_test {
namespace {

using test_images::Bytes;
using test_images::Pixels;
using test_images::PngKind;

// 5 x 3 distinct colours with varied alpha.
Pixels Sample() {
    Pixels p;
    for (std::uint32_t i = 0; i < 15; ++i) {
        // Each component stays in its own byte: alpha runs from 64 to 232, red from 0 to 238,
        // green from 255 down to 129, and blue wraps, so i = 9 gives 279 - 256 = 23. Alpha is
        // never 255, so a decoder that forces it opaque fails at every texel.
        p.push_back((0x40 + i * 12) << 24 | (i * 17) << 16 | (255 - i * 9) << 8 | (i * 31 % 256));
    }
    return p;
}

// The list is taken by value, so the caller's colours keep their alpha and can serve both kinds of
// expectation.
Pixels Opaque(Pixels p) {
    for (std::uint32_t& c : p) {
        c |= 0xFF000000u;
    }
    return p;
}

// The grey level is the blue byte, not a weighted sum, so an expectation built here fits only a
// file whose grey samples hold that same byte. Without keepAlpha the result is opaque.
Pixels GreyOf(const Pixels& p, bool keepAlpha) {
    Pixels out;
    for (std::uint32_t c : p) {
        const std::uint32_t level = c & 0xFF;
        out.push_back((keepAlpha ? c & 0xFF000000u : 0xFF000000u) | level << 16 | level << 8 |
                      level);
    }
    return out;
}

// 5 x 3 opaque colours whose components cycle through the levels.
Pixels OfLevels(const std::vector<std::uint32_t>& levels) {
    // Red, green and blue take the levels at i, i + 1 and i + 3, wrapping at the end of the list,
    // so the channels differ and a swapped order shows. For {0, 17, 119, 136, 238, 255} the first
    // texel is 0xFF001188. The list must not be empty, because its size is the divisor.
    Pixels p;
    const std::size_t n = levels.size();
    for (std::size_t i = 0; i < 15; ++i) {
        p.push_back(0xFF000000u | levels[i % n] << 16 | levels[(i + 1) % n] << 8 |
                    levels[(i + 3) % n]);
    }
    return p;
}

// Each test gets a device from SetUp, passes file bytes through Load and compares what ReadArgb
// copies out. A test releases the texture itself.
class ImageLoadTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        CreateDevice();
    }

    // Loads into a managed texture of the format; the whole surface as 0xAARRGGBB (A8R8G8B8)
    // or raw 16-bit values.
    HRESULT Load(const Bytes& file, D3DFORMAT format, D3DXIMAGE_INFO* info,
                 IDirect3DTexture8** texture, D3DCOLOR key = 0,
                 std::uint32_t filter = D3DX_FILTER_NONE) {
        // The two zero sizes leave the surface size to the loader, so a 5 x 3 image gets an 8 x 4
        // surface. One level is requested, so there is no mip chain to fill. A key of 0 turns
        // colour keying off. The managed pool lets the tests lock the texture and read it back.
        return D3DXCreateTextureFromFileInMemoryEx(
            device_, file.data(), static_cast<std::uint32_t>(file.size()), 0, 0, 1, 0, format,
            D3DPOOL_MANAGED, filter, D3DX_FILTER_NONE, key, info, nullptr, texture);
    }

    // The width and height are those of the surface to read, not of the image, and the texture
    // must have four bytes a texel. Passing the full surface size brings the padding into the
    // comparison as well.
    Pixels ReadArgb(IDirect3DTexture8* texture, std::uint32_t width, std::uint32_t height) {
        Pixels out;
        D3DLOCKED_RECT locked;
        EXPECT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        for (std::uint32_t y = 0; y < height; ++y) {
            // Pitch counts bytes and may be larger than width x 4, so the row start is worked out
            // on a byte pointer before the cast to texels.
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(locked.pBits) + y * locked.Pitch);
            out.insert(out.end(), row, row + width);
        }
        // The locked pointer is valid only until this call, which is why the rows were copied into
        // a list first.
        texture->UnlockRect(0);
        return out;
    }
};

// The kind and format are what the image info must report for the file; the tests load into
// A8R8G8B8 whatever the format says. The expected colours are 5 x 3 from the top row down, and
// stay empty where a test only checks that the file is refused.
struct Fixture {
    const char* name;
    Bytes file;
    Pixels expected;
    D3DXIMAGE_FILEFORMAT kind;
    D3DFORMAT format;
};

// Builds every file afresh on each call, so a caller may append to the list or cut the files
// without affecting another test.
std::vector<Fixture> ExactFixtures() {
    const Pixels s = Sample();
    Pixels dds = s;
    // Levels that each maximum holds exactly: 255 is 15 x 17 and 1000 x 51 / 200.
    const Pixels twoLevels = OfLevels({0, 255});
    // With a maximum of 15 these are the samples 0, 1, 7, 8, 14 and 15, each scaled back by
    // exactly 17, so rounding cannot hide a wrong factor.
    const Pixels sixteenths = OfLevels({0, 17, 119, 136, 238, 255});
    // With a maximum of 1000 these are the samples 0, 200, 400, 600, 800 and 1000, which need two
    // bytes each.
    const Pixels fifths = OfLevels({0, 51, 102, 153, 204, 255});
    // A file that carries alpha expects s unchanged, one that does not expects Opaque(s), and the
    // grey kinds expect the blue byte in all three channels. Row order, run-length coding and
    // sample depth must leave no trace in the result, so those variants share the same expected
    // colours.
    return {
        {"png rgba", test_images::WritePng(5, 3, s, PngKind::kRgba), s, D3DXIFF_PNG,
         D3DFMT_A8R8G8B8},
        {"png rgba 16", test_images::WritePng(5, 3, s, PngKind::kRgba, 16), s, D3DXIFF_PNG,
         D3DFMT_A8R8G8B8},
        {"png rgb", test_images::WritePng(5, 3, s, PngKind::kRgb), Opaque(s), D3DXIFF_PNG,
         D3DFMT_X8R8G8B8},
        {"png grey", test_images::WritePng(5, 3, s, PngKind::kGrey), GreyOf(s, false), D3DXIFF_PNG,
         D3DFMT_L8},
        {"png grey alpha", test_images::WritePng(5, 3, s, PngKind::kGreyAlpha), GreyOf(s, true),
         D3DXIFF_PNG, D3DFMT_A8L8},
        {"png palette", test_images::WritePng(5, 3, s, PngKind::kPalette), s, D3DXIFF_PNG,
         D3DFMT_P8},
        {"bmp 8 bottom-up", test_images::WriteBmp(5, 3, Opaque(s), 8), Opaque(s), D3DXIFF_BMP,
         D3DFMT_P8},
        {"bmp 24 bottom-up", test_images::WriteBmp(5, 3, s, 24), Opaque(s), D3DXIFF_BMP,
         D3DFMT_R8G8B8},
        {"bmp 24 top-down", test_images::WriteBmp(5, 3, s, 24, true), Opaque(s), D3DXIFF_BMP,
         D3DFMT_R8G8B8},
        // The fourth byte of a 32-bit BMP without masks is not alpha.
        {"bmp 32 bottom-up", test_images::WriteBmp(5, 3, s, 32), Opaque(s), D3DXIFF_BMP,
         D3DFMT_X8R8G8B8},
        {"tga 24", test_images::WriteTga(5, 3, s, 24, false), Opaque(s), D3DXIFF_TGA,
         D3DFMT_R8G8B8},
        {"tga 32 top-down", test_images::WriteTga(5, 3, s, 32, false, true), s, D3DXIFF_TGA,
         D3DFMT_A8R8G8B8},
        {"tga 32 run-length", test_images::WriteTga(5, 3, s, 32, true), s, D3DXIFF_TGA,
         D3DFMT_A8R8G8B8},
        {"bmp rle8", test_images::WriteBmpRunLength(5, 3, Opaque(s), 8), Opaque(s), D3DXIFF_BMP,
         D3DFMT_P8},
        {"bmp rle4", test_images::WriteBmpRunLength(5, 3, Opaque(s), 4), Opaque(s), D3DXIFF_BMP,
         D3DFMT_P8},
        {"ppm", test_images::WritePpm(5, 3, s), Opaque(s), D3DXIFF_PPM, D3DFMT_X8R8G8B8},
        {"ppm 16-bit", test_images::WritePpm(5, 3, s, 65535), Opaque(s), D3DXIFF_PPM,
         D3DFMT_X8R8G8B8},
        {"ppm maximum 1", test_images::WritePpm(5, 3, twoLevels, 1), twoLevels, D3DXIFF_PPM,
         D3DFMT_X8R8G8B8},
        {"ppm maximum 15", test_images::WritePpm(5, 3, sixteenths, 15), sixteenths, D3DXIFF_PPM,
         D3DFMT_X8R8G8B8},
        {"ppm maximum 1000", test_images::WritePpm(5, 3, fifths, 1000), fifths, D3DXIFF_PPM,
         D3DFMT_X8R8G8B8},
        {"dds argb", test_images::WriteDdsArgb(5, 3, s), s, D3DXIFF_DDS, D3DFMT_A8R8G8B8},
    };
}

TEST_F(ImageLoadTest, EveryKindDecodesExactly) {
    for (const Fixture& f : ExactFixtures()) {
        D3DXIMAGE_INFO info;
        // The info is first read without a device or texture, so a failure here points to the
        // header and not to the decoding or conversion.
        ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(
                      f.file.data(), static_cast<std::uint32_t>(f.file.size()), &info),
                  D3D_OK)
            << f.name;
        EXPECT_EQ(info.Width, 5u) << f.name;
        EXPECT_EQ(info.Height, 3u) << f.name;
        EXPECT_EQ(info.ImageFileFormat, f.kind) << f.name;
        EXPECT_EQ(info.Format, f.format) << f.name;
        IDirect3DTexture8* texture = nullptr;
        ASSERT_EQ(Load(f.file, D3DFMT_A8R8G8B8, &info, &texture), D3D_OK) << f.name;
        // The 5 x 3 image lies in an 8 x 4 surface, so all 32 texels are read to check the padding
        // too.
        const Pixels surface = ReadArgb(texture, 8, 4);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 8; ++x) {
                // The image has a stride of 5 and the surface one of 8: the last image texel, x =
                // 4 and y = 2, is expected[14] but surface[20]. Texels right of or below the image
                // must be 0, which is transparent black.
                const std::uint32_t expected = x < 5 && y < 3 ? f.expected[y * 5 + x] : 0u;
                ASSERT_EQ(surface[y * 8 + x], expected) << f.name << " at " << x << "," << y;
            }
        }
        // Release returns the references left, so 0 shows that the loader kept none of its own.
        EXPECT_EQ(texture->Release(), 0u);
    }
}

TEST_F(ImageLoadTest, JpegDecodesCloseToTheOriginal) {
    Pixels blocks(16 * 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // The colour changes at x = 8, on the edge of JPEG's 8 x 8 blocks, so each luma block
            // is flat and loses little in compression.
            blocks[y * 16 + x] = x < 8 ? 0xFFC83214u : 0xFF1464C8u;
        }
    }
    for (bool grey : {false, true}) {
        const Bytes file = test_images::WriteJpeg(16, 16, blocks, grey);
        D3DXIMAGE_INFO info;
        IDirect3DTexture8* texture = nullptr;
        ASSERT_EQ(Load(file, D3DFMT_A8R8G8B8, &info, &texture), D3D_OK);
        EXPECT_EQ(info.ImageFileFormat, D3DXIFF_JPG);
        EXPECT_EQ(info.Width, 16u);
        const Pixels surface = ReadArgb(texture, 16, 16);
        // These are the texels (0, 0) and (2, 3) in the left half and (13, 15) in the right, all
        // well away from the colour edge at x = 8.
        for (int i : {0, 3 * 16 + 2, 15 * 16 + 13}) {
            // The grey file is expected to hold the blue bytes, 0x14 on the left and 0xC8 on the
            // right.
            const std::uint32_t want = grey ? GreyOf({blocks[i]}, false)[0] : blocks[i];
            for (int shift = 0; shift < 24; shift += 8) {
                const int got = (surface[i] >> shift) & 0xFF;
                const int expected = (want >> shift) & 0xFF;
                // JPEG is lossy, so each colour channel may be off by 4. Alpha is not stored in
                // the file and is checked for exactly 255 below.
                EXPECT_NEAR(got, expected, 4) << "grey " << grey << " texel " << i;
            }
            EXPECT_EQ(surface[i] >> 24, 0xFFu);
        }
        EXPECT_EQ(texture->Release(), 0u);
    }
}

TEST_F(ImageLoadTest, DxtBlocksDecode) {
    // One 4 x 4 block each; colour 0 red, colour 1 blue, indices 0, 1, 2, 3 in the first row.
    const Bytes colour = {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0x00, 0x00, 0x00};
    const std::uint32_t red = 0xFFFF0000u, blue = 0xFF0000FFu;
    // The blends divide by three and round down to whole bytes: 2 x 255 / 3 = 170 is 0xAA and 255
    // / 3 = 85 is 0x55.
    const std::uint32_t twoThirdsRed = 0xFFAA0055u, twoThirdsBlue = 0xFF5500AAu;
    struct Case {
        const char* fourCC;
        Bytes block;
        std::uint32_t row[4];
    };
    // The low four bits of a byte come first, so 0x0F gives 15 and then 0. The alphas of the other
    // three rows are 0.
    Bytes dxt3 = {0x0F, 0x8F, 0, 0, 0, 0, 0, 0};  // alphas 15, 0, 15, 8 (x 17)
    dxt3.insert(dxt3.end(), colour.begin(), colour.end());
    // The end alphas are 255 and 0. The index bits are read three at a time from the low end, so
    // 0x88 and the 0 after it give 0, 1 and 2. Index 2 is 6 x 255 / 7 = 218, rounded down, which
    // is the 0xDA expected below.
    Bytes dxt5 = {0xFF, 0x00, 0x88, 0, 0, 0, 0, 0};  // alpha indices 0, 1, 2, 0
    dxt5.insert(dxt5.end(), colour.begin(), colour.end());
    // Colour 0 below colour 1: three colours and transparent black.
    const Bytes dxt1ThreeColour = {0x1F, 0x00, 0x00, 0xF8, 0xE4, 0x00, 0x00, 0x00};
    // In the three-colour block index 2 is the mean of both ends, 255 / 2 = 127 or 0x7F, and index
    // 3 is all zero. In DXT3 and DXT5 a texel with alpha 0 still keeps its blue, so 0x000000FF is
    // expected and not 0.
    const Case cases[] = {
        {"DXT1", colour, {red, blue, twoThirdsRed, twoThirdsBlue}},
        {"DXT1", dxt1ThreeColour, {blue, red, 0xFF7F007Fu, 0u}},
        {"DXT3",
         dxt3,
         {0xFFFF0000u, 0x000000FFu, (twoThirdsRed & 0xFFFFFF) | 0xFF000000u,
          (twoThirdsBlue & 0xFFFFFF) | 0x88000000u}},
        {"DXT5",
         dxt5,
         {0xFFFF0000u, 0x000000FFu, (twoThirdsRed & 0xFFFFFF) | 0xDA000000u,
          (twoThirdsBlue & 0xFFFFFF) | 0xFF000000u}},
    };
    for (const Case& c : cases) {
        const Bytes file = test_images::WriteDdsBlocks(4, 4, c.fourCC, c.block);
        D3DXIMAGE_INFO info;
        IDirect3DTexture8* texture = nullptr;
        ASSERT_EQ(Load(file, D3DFMT_A8R8G8B8, &info, &texture), D3D_OK) << c.fourCC;
        EXPECT_EQ(info.ImageFileFormat, D3DXIFF_DDS);
        // The info names the compressed format of the file even though the texture was loaded as
        // A8R8G8B8.
        EXPECT_EQ(info.Format, static_cast<D3DFORMAT>(
                                   MakeFourCC(c.fourCC[0], c.fourCC[1], c.fourCC[2], c.fourCC[3])));
        const Pixels surface = ReadArgb(texture, 4, 4);
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(surface[x], c.row[x]) << c.fourCC << " texel " << x;
        }
        // Texel 4 starts the second row, whose index byte is 0. Alpha is masked off because it
        // differs by format there: 0 in the DXT3 block but 255 in the DXT5 one.
        EXPECT_EQ(surface[4] & 0xFFFFFF, c.row[0] & 0xFFFFFF) << "the other rows use colour 0";
        EXPECT_EQ(texture->Release(), 0u);
    }
}

TEST_F(ImageLoadTest, TruncatedFilesAreRefused) {
    std::vector<Fixture> fixtures = ExactFixtures();
    Pixels large(40 * 30);
    for (std::size_t i = 0; i < large.size(); ++i) {
        // The largest product is 1199 x 7919 = 9494881, below 2 to the 24th, so it never reaches
        // the alpha byte. The varied colours keep the JPEG data from shrinking to almost nothing.
        large[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 7919);
    }
    fixtures.push_back(
        {"jpeg", test_images::WriteJpeg(40, 30, large, false), {}, D3DXIFF_JPG, D3DFMT_X8R8G8B8});
    // An 8 x 8 image is four DXT5 blocks of 16 bytes, so the 64 bytes are exactly what it needs
    // and one byte less is too few.
    fixtures.push_back({"dxt5",
                        test_images::WriteDdsBlocks(8, 8, "DXT5", Bytes(64, 0x55)),
                        {},
                        D3DXIFF_DDS,
                        D3DFMT_DXT5});
    for (const Fixture& f : fixtures) {
        // The cuts lose the last byte, half the file, and all but 20 or 3 bytes, so they fall in
        // pixel data, in headers and inside signatures. A fixture added to the list needs a file
        // of at least 20 bytes, or the cut would run past its end.
        for (std::size_t keep :
             {f.file.size() - 1, f.file.size() / 2, std::size_t{20}, std::size_t{3}}) {
            const Bytes cut(f.file.begin(), f.file.begin() + keep);
            IDirect3DTexture8* texture = nullptr;
            EXPECT_EQ(Load(cut, D3DFMT_A8R8G8B8, nullptr, &texture), D3DXERR_INVALIDDATA)
                << f.name << " cut to " << keep;
            // A refused load must not hand out a partly filled texture, so the pointer is still
            // null.
            EXPECT_EQ(texture, nullptr);
        }
    }
}

TEST_F(ImageLoadTest, DamagedAndOversizedFilesAreRefused) {
    struct Case {
        const char* name;
        Bytes file;
    };
    Bytes wideBmp = test_images::WriteBmp(2, 2, Pixels(4, 0xFF000000u), 24);
    wideBmp[18] = 0x89, wideBmp[19] = 0x13;  // width 5001
    Bytes badDepth = test_images::WriteBmp(2, 2, Pixels(4, 0xFF000000u), 24);
    // Bytes 28 and 29 of a BMP are the bits per pixel, and 7 is not a depth the format has.
    badDepth[28] = 7;
    Bytes bigCount = test_images::WriteTga(2, 2, Pixels(4, 0xFF000000u), 24, false);
    // Bytes 12 and 13 of a TGA are the width, here 65535, while the data still holds the four
    // pixels of a 2 x 2 image.
    bigCount[12] = 0xFF, bigCount[13] = 0xFF;
    Bytes cubeMap = test_images::WriteDdsArgb(1, 1, {0});
    cubeMap[112] = 0x00, cubeMap[113] = 0x02;  // caps2: cube map
    const Case cases[] = {
        {"nothing known", Bytes(64, 0x11)},
        {"bmp wider than 4096", wideBmp},
        {"bmp of 7 bits", badDepth},
        {"tga promising more pixels", bigCount},
        {"png 4097 wide", test_images::WritePng(4097, 1, Pixels(4097, 0xFF000000u), PngKind::kRgb)},
        {"dds cube map", cubeMap},
    };
    for (const Case& c : cases) {
        D3DXIMAGE_INFO info;
        // The info call must refuse these files too, so a caller that only asks for the size never
        // gets one that Load would reject.
        EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(
                      c.file.data(), static_cast<std::uint32_t>(c.file.size()), &info),
                  D3DXERR_INVALIDDATA)
            << c.name;
        IDirect3DTexture8* texture = nullptr;
        EXPECT_EQ(Load(c.file, D3DFMT_A8R8G8B8, &info, &texture), D3DXERR_INVALIDDATA) << c.name;
    }
    // The limit itself is allowed: 4096 pixels wide loads, while the 4097 of the table above does
    // not.
    const Bytes edge = test_images::WritePng(4096, 1, Pixels(4096, 0xFF000000u), PngKind::kRgb);
    IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(Load(edge, D3DFMT_A8R8G8B8, nullptr, &texture), D3D_OK);
    EXPECT_EQ(texture->Release(), 0u);
}

// Rows from the bottom, as the codes write them; indices into RunLengthPalette.
struct RunLengthCase {
    const char* name;
    int bits;
    // A byte n above 0 starts a run of n pixels. After a 0, another 0 ends the line, 1 ends the
    // image, 2 moves on by the x and y that follow, and 3 or more starts a literal of that many
    // pixels, padded to an even number of bytes.
    Bytes codes;
    std::vector<std::uint8_t> bottomUp;  // 4 x 3 indices; empty: refused
};

// Entry 0 is dark grey and not black, so pixels the codes never wrote, which read as index 0, can
// be told from an index past the palette, which reads as black.
const Pixels kRunLengthPalette = {0xFF101010u, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};

TEST_F(ImageLoadTest, RunLengthBmpStaysInsideTheImage) {
    // In the delta case, one pixel leaves the position at x = 1, y = 0; the delta of 2, 1 moves it
    // to x = 3, y = 1, so the 3 lands at index 7. A literal cut at the row's end must still
    // consume all its bytes and its padding, or the end code after it would be misread. Data may
    // stop without an end code once the last row is finished, but stopping after the first row is
    // refused.
    const RunLengthCase cases[] = {
        {"runs and line ends",
         8,
         {3, 1, 0, 0, 4, 2, 0, 0, 2, 3, 0, 1},
         {1, 1, 1, 0, 2, 2, 2, 2, 3, 3, 0, 0}},
        {"a run is cut at the row's end",
         8,
         {9, 1, 0, 0, 1, 2, 0, 1},
         {1, 1, 1, 1, 2, 0, 0, 0, 0, 0, 0, 0}},
        {"a delta skips pixels",
         8,
         {1, 1, 0, 2, 2, 1, 1, 3, 0, 1},
         {1, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0}},
        {"a delta past the corner writes nothing more",
         8,
         {1, 2, 0, 2, 200, 200, 5, 1, 0, 1},
         {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"a literal and its padding",
         8,
         {0, 3, 1, 2, 3, 0, 1, 1, 0, 1},
         {1, 2, 3, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"a literal is cut at the row's end",
         8,
         {0, 5, 1, 2, 3, 1, 2, 0, 0, 1},
         {1, 2, 3, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"an index past the palette is black",
         8,
         {2, 9, 0, 1},
         {4, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"data ending after the last row",
         8,
         {4, 1, 0, 0, 4, 2, 0, 0, 4, 3, 0, 0},
         {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3}},
        {"rle4 runs alternate two indices",
         4,
         {5, 0x12, 0, 1},
         {1, 2, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"an rle4 literal of five, padded",
         4,
         {0, 5, 0x12, 0x31, 0x20, 0, 0, 1},
         {1, 2, 3, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"no end before the last row", 8, {4, 1, 0, 0}, {}},
        {"a cut literal", 8, {0, 4, 1, 2}, {}},
        {"a literal without its padding", 8, {0, 3, 1, 2, 3}, {}},
        {"a cut delta", 8, {0, 2, 1}, {}},
    };
    for (const RunLengthCase& c : cases) {
        const Bytes file =
            test_images::WriteBmpRunLengthData(4, 3, c.bits, kRunLengthPalette, c.codes);
        IDirect3DTexture8* texture = nullptr;
        if (c.bottomUp.empty()) {
            EXPECT_EQ(Load(file, D3DFMT_A8R8G8B8, nullptr, &texture), D3DXERR_INVALIDDATA)
                << c.name;
            continue;
        }
        ASSERT_EQ(Load(file, D3DFMT_A8R8G8B8, nullptr, &texture), D3D_OK) << c.name;
        Pixels expected;
        // The table starts with the bottom row and ReadArgb with the top one, so the rows are
        // taken in reverse: the first four indices become texels 8 to 11.
        for (int y = 2; y >= 0; --y) {
            for (int x = 0; x < 4; ++x) {
                const std::uint8_t index = c.bottomUp[y * 4 + x];
                // Any index of 4 or more in the table stands for one outside the four-entry
                // palette, so the 4 written there matches the 9 in the codes.
                expected.push_back(index < 4 ? kRunLengthPalette[index] : 0xFF000000u);
            }
        }
        // Only the three image rows are compared; the surface has a fourth, since a height of 3
        // rounds up to 4.
        EXPECT_EQ(ReadArgb(texture, 4, 3), expected) << c.name;
        EXPECT_EQ(texture->Release(), 0u);
    }
}

TEST_F(ImageLoadTest, RunLengthBmpHeadersAreChecked) {
    // A lone end code is complete data, so in the cases that use it the header is the only reason
    // to refuse the file.
    const Bytes end = {0, 1};
    Bytes rle24 = test_images::WriteBmp(4, 3, Pixels(12, 0xFF000000u), 24);
    // Byte 30 is the compression field. Here 1 claims 8-bit run-length data for an image of 24
    // bits, and the 2 set below claims the 4-bit kind for one of 8 bits.
    rle24[30] = 1;
    Bytes rle4Of8 = test_images::WriteBmpRunLengthData(4, 3, 8, kRunLengthPalette, end);
    rle4Of8[30] = 2;
    // A negative height means rows from the top, which run-length data may not use. The palettes
    // of 257 and 17 colours are each one more than 8 and 4 bits can index.
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"rle8 of 24 bits", rle24},
        {"rle4 of 8 bits", rle4Of8},
        {"top-down", test_images::WriteBmpRunLengthData(4, -3, 8, kRunLengthPalette, end)},
        {"257 colours", test_images::WriteBmpRunLengthData(4, 3, 8, Pixels(257), end)},
        {"17 colours of 4 bits", test_images::WriteBmpRunLengthData(4, 3, 4, Pixels(17), end)},
        {"no data", test_images::WriteBmpRunLengthData(4, 3, 8, kRunLengthPalette, {})},
    };
    // Only the info call is made, so these faults must be found from the header and the data size,
    // before any decoding.
    for (const auto& c : cases) {
        D3DXIMAGE_INFO info;
        EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(
                      c.file.data(), static_cast<std::uint32_t>(c.file.size()), &info),
                  D3DXERR_INVALIDDATA)
            << c.name;
    }
}

// The text ends at its first zero byte, because the view is built from a C string. Binary samples
// therefore go in the tail, which may hold zeros.
Bytes BytesOf(std::string_view text, Bytes tail = {}) {
    Bytes bytes(text.begin(), text.end());
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

// Files that once reached the decoders with a header other than the one checked, or that made
// them read or allocate past what the file holds.
TEST_F(ImageLoadTest, CraftedHeadersAreDecodedAsChecked) {
    // Two-byte samples have the high byte first: 0x1234 is 4660, and 4660 x 255 / 65535 = 18.1
    // gives 0x12. The 9 x 2 image needs 18 bytes, but only the 4 characters after its maximum and
    // the 2 samples are there. The sample 200 of a maximum of 15 is held at 255, since 200 x 17
    // would not fit a byte. A maximum of 0 would be a division by zero.
    const struct {
        const char* name;
        Bytes file;
        Pixels expected;  // 2 x 1; empty: refused
    } cases[] = {
        {"16-bit grey",
         BytesOf("P5\n2 1\n65535\n", {0x12, 0x34, 0xAB, 0xCD}),
         {0xFF121212u, 0xFFABABABu}},
        {"a comment ended by a carriage return",
         BytesOf("P5\n#c\r2 1\n255\n", {0x40, 0x80}),
         {0xFF404040u, 0xFF808080u}},
        // Read as 2 x 1 if the comment ran to the line feed; it is 9 x 2 of maximum 1.
        {"the size after a carriage return", BytesOf("P5\n#c\r9\n2 1\n255\n", {0x40, 0x80}), {}},
        {"a width past 32 bits", BytesOf("P5\n#\r99999999999 1\n255\n", {1, 2}), {}},
        // 2 x 255 / 1000 = 0.51 and 500 x 255 / 1000 = 127.5 round up.
        {"a maximum of 1000",
         BytesOf("P5\n2 1\n1000\n", {0, 2, 1, 0xF4}),
         {0xFF010101u, 0xFF808080u}},
        // 255 x 255 / 65535 = 0.99 and 4863 x 255 / 65535 = 18.92: not the high bytes 0 and 18.
        {"16-bit samples rounded",
         BytesOf("P5\n2 1\n65535\n", {0x00, 0xFF, 0x12, 0xFF}),
         {0xFF010101u, 0xFF131313u}},
        {"samples at and above a maximum of 15",
         BytesOf("P5\n2 1\n15\n", {15, 200}),
         {0xFFFFFFFFu, 0xFFFFFFFFu}},
        {"a maximum of 0", BytesOf("P5\n2 1\n0\n", {0, 0}), {}},
        {"a maximum past 16 bits", BytesOf("P5\n2 1\n65536\n", {0, 0, 0, 0}), {}},
    };
    for (const auto& c : cases) {
        IDirect3DTexture8* texture = nullptr;
        if (c.expected.empty()) {
            EXPECT_EQ(Load(c.file, D3DFMT_A8R8G8B8, nullptr, &texture), D3DXERR_INVALIDDATA)
                << c.name;
            continue;
        }
        ASSERT_EQ(Load(c.file, D3DFMT_A8R8G8B8, nullptr, &texture), D3D_OK) << c.name;
        EXPECT_EQ(ReadArgb(texture, 2, 1), c.expected) << c.name;
        EXPECT_EQ(texture->Release(), 0u);
    }
}

// A text chunk that claims a gigabyte in a 44-byte file: refused without allocating for it (the
// sanitizer build of this program caps single allocations).
TEST_F(ImageLoadTest, ChunkLongerThanTheFileIsRefused) {
    Bytes file = test_images::WritePng(1, 1, {0xFF000000u}, PngKind::kRgb);
    // The signature takes 8 bytes and the header chunk 25: length 4, type 4, data 13 and checksum
    // 4.
    file.resize(33);  // signature and header chunk
    // The length comes first with its high byte leading, so 0x40000000 is promised and three bytes
    // follow.
    const Bytes text = {0x40, 0, 0, 0, 't', 'E', 'X', 't', 'a', 'b', 'c'};
    file.insert(file.end(), text.begin(), text.end());
    IDirect3DTexture8* texture = nullptr;
    // A loader that allocated the promised length before comparing it with the file would exceed
    // the 256 MB cap of the sanitizer build. In other builds only the returned error is checked.
    EXPECT_EQ(Load(file, D3DFMT_A8R8G8B8, nullptr, &texture), D3DXERR_INVALIDDATA);
}

TEST_F(ImageLoadTest, ImageKeepsItsSizeInALargerSurface) {
    Pixels image(100 * 50, 0xFF336699u);
    IDirect3DTexture8* texture = nullptr;
    D3DXIMAGE_INFO info;
    ASSERT_EQ(Load(test_images::WritePng(100, 50, image, PngKind::kRgb), D3DFMT_A8R8G8B8, &info,
                   &texture),
              D3D_OK);
    EXPECT_EQ(info.Width, 100u);
    EXPECT_EQ(info.Height, 50u);
    D3DSURFACE_DESC desc;
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, 128u);
    EXPECT_EQ(desc.Height, 64u);
    const Pixels surface = ReadArgb(texture, 128, 64);
    // This is the image's last texel, at x = 99 and y = 49. Its right neighbour and the start of
    // row 50 must be 0, which shows that the image was neither stretched to 128 x 64 nor repeated
    // into the padding.
    EXPECT_EQ(surface[49 * 128 + 99], 0xFF336699u);
    EXPECT_EQ(surface[49 * 128 + 100], 0u);
    EXPECT_EQ(surface[50 * 128], 0u);
    EXPECT_EQ(texture->Release(), 0u);
}

TEST_F(ImageLoadTest, ConversionToEachFormatAndColourKey) {
    // White with alpha 127 and with alpha 128 sits on either side of the one-bit alpha threshold,
    // and the last colour has low bits that the 16-bit formats lose.
    const Pixels image = {0xFFFF00FFu, 0x7FFFFFFFu, 0x80FFFFFFu, 0xFF87C3E1u};
    const Bytes file = test_images::WritePng(4, 1, image, PngKind::kRgba);
    struct Case {
        D3DFORMAT format;
        std::vector<std::uint8_t> first;  // bytes of texel 0 to 3
    };
    // The bytes are in memory order, low byte first. In R5G6B5 the colour 0x87C3E1 becomes 16, 48
    // and 28, or 0x861C, stored as 0x1C, 0x86. Low bits are dropped and not rounded: blue 225 / 8
    // gives 28, where rounding 225 x 31 / 255 would give 27. X8R8G8B8 gets 0xFF as its fourth byte
    // even where the file's alpha is 127.
    const Case cases[] = {
        {D3DFMT_R8G8B8, {0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xE1, 0xC3, 0x87}},
        {D3DFMT_X8R8G8B8,
         {0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xE1, 0xC3, 0x87,
          0xFF}},
        {D3DFMT_R5G6B5, {0x1F, 0xF8, 0xFF, 0xFF, 0xFF, 0xFF, 0x1C, 0x86}},
        {D3DFMT_X1R5G5B5, {0x1F, 0x7C, 0xFF, 0x7F, 0xFF, 0x7F, 0x1C, 0x43}},
        // One alpha bit from 128 up.
        {D3DFMT_A1R5G5B5, {0x1F, 0xFC, 0xFF, 0x7F, 0xFF, 0xFF, 0x1C, 0xC3}},
    };
    for (const Case& c : cases) {
        IDirect3DTexture8* texture = nullptr;
        ASSERT_EQ(Load(file, c.format, nullptr, &texture), D3D_OK) << c.format;
        D3DLOCKED_RECT locked;
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        const auto* bytes = static_cast<const std::uint8_t*>(locked.pBits);
        EXPECT_EQ(std::vector<std::uint8_t>(bytes, bytes + c.first.size()), c.first)
            << "format " << c.format;
        texture->UnlockRect(0);
        EXPECT_EQ(texture->Release(), 0u);
    }
    IDirect3DTexture8* keyed = nullptr;
    // The key is compared with its alpha, and the matching first texel becomes 0 in all four
    // channels; the other three keep their colour and alpha.
    ASSERT_EQ(Load(file, D3DFMT_A8R8G8B8, nullptr, &keyed, 0xFFFF00FFu), D3D_OK);
    EXPECT_EQ(ReadArgb(keyed, 4, 1), (Pixels{0u, 0x7FFFFFFFu, 0x80FFFFFFu, 0xFF87C3E1u}));
    EXPECT_EQ(keyed->Release(), 0u);

    IDirect3DTexture8* texture = nullptr;
    // The file is good, as the loads above show, so refusing the D3DX_DEFAULT image filter is
    // reported as an invalid call and not as invalid data.
    EXPECT_EQ(Load(file, D3DFMT_A8R8G8B8, nullptr, &texture, 0, D3DX_DEFAULT), D3DERR_INVALIDCALL);
    // Unknown format: the file's own.
    ASSERT_EQ(Load(file, D3DFMT_UNKNOWN, nullptr, &texture), D3D_OK);
    D3DSURFACE_DESC desc;
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(texture->Release(), 0u);
}

TEST(VertexSize, FollowsTheFormatBits) {
    struct Case {
        std::uint32_t fvf, size;
    };
    // The position kind, normal, colours and texture coordinates add up: 0x144 is 16 + 4 + 8 = 28
    // and 0x112 is 12 + 12 + 8 = 32. Bits 16 and 17 set the size of the first coordinate set, so
    // 0x10112 has three floats, 12 + 12 + 12 = 36, and 0x30102 has one, 12 + 4 = 16.
    const Case cases[] = {{0x144, 28}, {0x142, 24}, {0x112, 32},   {0x002, 12},
                          {0x0C4, 24}, {0x206, 32}, {0x10112, 36}, {0x30102, 16}};
    for (const Case& c : cases) {
        EXPECT_EQ(D3DXGetFVFVertexSize(c.fvf), c.size) << std::hex << c.fvf;
    }
}

}  // namespace
}  // namespace graphics_test

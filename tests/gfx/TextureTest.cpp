/*
 * Checks textures on the headless device: the bytes each pixel format stores, how creation and
 * image loading succeed or fail, and what fills, colour keys and alpha files change. The fixture
 * starts a fresh device for each test, so the first texture made gets handle 0, and several tests
 * use that to show that a failed creation took no handle. Results are read back from the locked
 * surface as raw bytes, lowest address first. A texture holds one lock at a time, so a test must
 * unlock before it reads pixels or fills.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/AlphaFiles.h"
#include "gfx/EngineDevice.h"
#include "gfx/Textures.h"
#include "platform_graphics/writers/ImageWriters.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The bytes of pixel (x, y), read through a whole-level lock.
Bytes PixelBytes(Texture& texture, int x, int y, int count) {
    int pitch = 0;
    const std::uint8_t* bits = texture.Lock(&pitch);
    // A refused lock gives an empty result, which fails the comparison in the test instead of
    // reading through a null pointer.
    if (bits == nullptr) {
        return {};
    }
    const std::uint32_t bpp = platform::BytesPerPixel(texture.LevelDesc().Format);
    // Rows are pitch bytes apart, which can be more than width times pixel size. For pixel (2, 1)
    // of a four-wide A8R8G8B8 surface the offset is 1 * 16 + 2 * 4 = 24.
    const std::uint8_t* pixel = bits + y * pitch + x * static_cast<int>(bpp);
    // The bytes are copied out while the lock is held, as the pointer is good only until Unlock.
    Bytes bytes(pixel, pixel + count);
    texture.Unlock();
    return bytes;
}

Bytes Pixel(Texture& texture, int x, int y) {
    return PixelBytes(texture, x, y,
                      static_cast<int>(platform::BytesPerPixel(texture.LevelDesc().Format)));
}

class Textures : public ::testing::Test {
protected:
    // A fatal failure while setting up makes the test framework skip the test body, so no test
    // runs on a device that did not start.
    void SetUp() override { engine_.StartOrFail(); }

    Texture& Make(int type, int width, int height) {
        const int handle = CreateTexture(type, width, height, 0, platform::D3DPOOL_MANAGED);
        // A fatal assertion can only stand in a function returning void, hence the non-fatal check
        // in one that returns a reference.
        EXPECT_GE(handle, 0);
        return *GetTexture(handle);
    }

    gfx_test::EngineDevice engine_;
};

struct PixelCase {
    const char* name;
    int type;
    int r, g, b, a;
    // In memory order, low byte first; the tests also take its length as the format's bytes per
    // pixel.
    Bytes expected;
};

class TexturePixels : public Textures, public ::testing::WithParamInterface<PixelCase> {};

TEST_P(TexturePixels, PutPixelAndFillRectWriteTheFormatsBytes) {
    const PixelCase& c = GetParam();
    Texture& texture = Make(c.type, 3, 2);
    // Column 3 therefore exists in memory but lies outside the texture's width of 3, which is what
    // the refused writes below depend on.
    ASSERT_EQ(texture.LevelDesc().Width, 4u);  // wider than asked for
    const Bytes zero(c.expected.size(), 0);

    int pitch = 0;
    std::uint8_t* bits = texture.Lock(&pitch);
    ASSERT_NE(bits, nullptr);
    // Rows are padded, except where the device's rasteriser reads the bytes in place.
    const int row = 4 * static_cast<int>(c.expected.size());
    if (c.type == TextureTypeA8R8G8B8) {
        EXPECT_EQ(pitch, row);
    } else {
        EXPECT_GT(pitch, row);
    }
    texture.PutPixel(1, 1, c.r, c.g, c.b, c.a, bits, pitch);
    // This and the next two writes are dropped. Columns are checked against the texture's own
    // width of 3, not the surface's 4, and a negative column or a row equal to the height is
    // refused too.
    texture.PutPixel(3, 0, c.r, c.g, c.b, c.a, bits, pitch);  // the surface's, not the texture's
    texture.PutPixel(-1, 0, c.r, c.g, c.b, c.a, bits, pitch);
    texture.PutPixel(0, 2, c.r, c.g, c.b, c.a, bits, pitch);
    texture.Unlock();
    EXPECT_EQ(Pixel(texture, 1, 1), c.expected);
    EXPECT_EQ(Pixel(texture, 3, 0), zero);
    // The pixels on both sides of (1, 1) show that a write touches no more bytes than its format
    // has.
    EXPECT_EQ(Pixel(texture, 0, 1), zero);
    EXPECT_EQ(Pixel(texture, 2, 1), zero);

    // The fill covers columns 1 and 2 of row 0. It takes its own lock, so it has to come after the
    // Unlock above.
    texture.FillRect(1, 0, 2, 1, c.r, c.g, c.b, c.a);
    EXPECT_EQ(Pixel(texture, 0, 0), zero);
    EXPECT_EQ(Pixel(texture, 1, 0), c.expected);
    EXPECT_EQ(Pixel(texture, 2, 0), c.expected);
    EXPECT_EQ(Pixel(texture, 3, 0), zero);

    texture.ClearPixels();
    EXPECT_EQ(Pixel(texture, 1, 1), zero);
    EXPECT_EQ(Pixel(texture, 2, 0), zero);
}

// Worked values: X1R5G5B5 keeps the top five bits of each channel, 31, 16 and 1, giving 0x7E01,
// stored as 01 7E. R5G6B5 keeps six bits of green, 0x84 >> 2 = 33, giving 0xFC21. Eight-bit
// channels keep only the low byte, so 0x1FF and -1 both store FF. In A1R5G5B5 alpha is also judged
// by its low byte: 0x100 counts as zero, and a transparent pixel is stored as all zeros whatever
// its colour.
INSTANTIATE_TEST_SUITE_P(
    Formats, TexturePixels,
    ::testing::Values(
        PixelCase{"R8G8B8", TextureTypeR8G8B8, 0x12, 0x34, 0x56, 0x78, {0x56, 0x34, 0x12}},
        PixelCase{"R8G8B8LowBytes", TextureTypeR8G8B8, 0x1FF, 0x234, -1, 0, {0xFF, 0x34, 0xFF}},
        PixelCase{"X8R8G8B8", TextureTypeX8R8G8B8, 0x12, 0x34, 0x56, 0x78, {0x56, 0x34, 0x12, 0}},
        PixelCase{
            "A8R8G8B8", TextureTypeA8R8G8B8, 0x12, 0x34, 0x56, 0x78, {0x56, 0x34, 0x12, 0x78}},
        PixelCase{"X1R5G5B5", TextureTypeX1R5G5B5, 0xFF, 0x80, 0x08, 0xFF, {0x01, 0x7E}},
        PixelCase{"R5G6B5", TextureTypeR5G6B5, 0xFF, 0x84, 0x08, 0, {0x21, 0xFC}},
        PixelCase{"A1R5G5B5Opaque", TextureTypeA1R5G5B5, 0xFF, 0x80, 0x08, 1, {0x01, 0xFE}},
        PixelCase{"A1R5G5B5Transparent", TextureTypeA1R5G5B5, 0xFF, 0x80, 0x08, 0, {0, 0}},
        PixelCase{
            "A1R5G5B5AlphaLowByteZero", TextureTypeA1R5G5B5, 0xFF, 0xFF, 0xFF, 0x100, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Textures, UnknownOrUnusableTypesMakeNothing) {
    EXPECT_EQ(NewTextureOfType(6), nullptr);
    EXPECT_EQ(NewTextureOfType(-1), nullptr);
    EXPECT_EQ(CreateTexture(6, 4, 4, 0, platform::D3DPOOL_MANAGED), -1);
    // Handle 0 shows that the refused type used none up.
    EXPECT_EQ(CreateTexture(TextureTypeA8R8G8B8, 4, 4, 0, platform::D3DPOOL_MANAGED), 0);
}

TEST(TextureCaps, AFormatTheDeviceRefusesIsNeverCreated) {
    gfx_test::EngineDevice engine;
    // The format is ruled out before the device starts, which is why this test makes its own
    // engine: the fixture would have started it already.
    engine.Graphics().SetTextureFormatUsable(platform::D3DFMT_A8R8G8B8, false);
    engine.StartOrFail();
    // Tracing begins after the start, so an empty trace means that the refused creation never
    // reached the device.
    engine.Trace();
    EXPECT_EQ(CreateTexture(TextureTypeA8R8G8B8, 4, 4, 0, platform::D3DPOOL_MANAGED), -1);
    EXPECT_TRUE(engine.TraceLines().empty());
    EXPECT_EQ(CreateTexture(TextureTypeA1R5G5B5, 4, 4, 0, platform::D3DPOOL_MANAGED), 0);
}

TEST_F(Textures, ACreationTheDeviceRefusesUsesNoHandle) {
    // Here the device itself fails the call, after the type has passed the checks; the next
    // creation works and still gets handle 0.
    engine_.Graphics().FailCalls(platform::DeviceCall::kCreateTexture, platform::E_OUTOFMEMORY);
    EXPECT_EQ(CreateTexture(TextureTypeA8R8G8B8, 4, 4, 0, platform::D3DPOOL_MANAGED), -1);
    EXPECT_EQ(CreateTexture(TextureTypeA8R8G8B8, 4, 4, 0, platform::D3DPOOL_MANAGED), 0);
}

TEST_F(Textures, ALoadedImageKeepsItsSizeInALargerSurface) {
    engine_.Folder().WriteHostFile(
        "wide.png", test_images::WritePng(100, 50, test_images::Pixels(100 * 50, 0xFF204060),
                                          test_images::PngKind::kRgb));
    const int handle = LoadTexture(TextureTypeA8R8G8B8, "wide.png", platform::D3DPOOL_MANAGED);
    ASSERT_GE(handle, 0);
    int width = 0, height = 0;
    GetTextureSize(handle, &width, &height);
    EXPECT_EQ(width, 100);
    EXPECT_EQ(height, 50);
    GetTextureSurfaceSize(handle, &width, &height);
    // Each side grows to the next power of two, 100 to 128 and 50 to 64, while the texture's size
    // stays that of the image.
    EXPECT_EQ(width, 128);
    EXPECT_EQ(height, 64);
    Texture& texture = *GetTexture(handle);
    EXPECT_EQ(texture.Source(), 1);
    EXPECT_EQ(texture.FileName(), "wide.png");
    EXPECT_EQ(texture.Pool(), platform::D3DPOOL_MANAGED);
    // The colour 0xFF204060 is stored blue first, and the file has no alpha, so it reads as
    // opaque. The column just past the image holds zeros.
    EXPECT_EQ(Pixel(texture, 99, 49), (Bytes{0x60, 0x40, 0x20, 0xFF}));
    EXPECT_EQ(Pixel(texture, 100, 49), (Bytes{0, 0, 0, 0}));
}

TEST_F(Textures, MissingTruncatedOrUnknownImagesLoadNothing) {
    Bytes png = test_images::WritePng(8, 8, test_images::Pixels(64, 0xFFFFFFFF),
                                      test_images::PngKind::kRgba);
    // Half the file still begins as a PNG, so the failure has to come from the missing data and
    // not from an unknown type.
    png.resize(png.size() / 2);
    engine_.Folder().WriteHostFile("half.png", png);
    engine_.Folder().WriteHostFile("text.png", std::string("not an image at all"));
    EXPECT_EQ(LoadTexture(TextureTypeA8R8G8B8, "missing.png", platform::D3DPOOL_MANAGED), -1);
    EXPECT_EQ(LoadTexture(TextureTypeA8R8G8B8, "half.png", platform::D3DPOOL_MANAGED), -1);
    EXPECT_EQ(LoadTexture(TextureTypeA8R8G8B8, "text.png", platform::D3DPOOL_MANAGED), -1);
    EXPECT_EQ(CreateTexture(TextureTypeA8R8G8B8, 4, 4, 0, platform::D3DPOOL_MANAGED), 0);
}

TEST_F(Textures, LoadedImagesAreConvertedToTheClassFormat) {
    engine_.Folder().WriteHostFile("two.bmp",
                                   test_images::WriteBmp(2, 1, {0xFFFF0000, 0xFF0000FF}, 24));
    const int handle = LoadTexture(TextureTypeA1R5G5B5, "two.bmp", platform::D3DPOOL_MANAGED);
    ASSERT_GE(handle, 0);
    Texture& texture = *GetTexture(handle);
    EXPECT_EQ(texture.LevelDesc().Format, platform::D3DFMT_A1R5G5B5);
    // Red is the alpha bit with 31 << 10, 0x8000 + 0x7C00 = 0xFC00; blue is 0x8000 + 31 = 0x801F.
    // Both are stored low byte first.
    EXPECT_EQ(Pixel(texture, 0, 0), (Bytes{0x00, 0xFC}));
    EXPECT_EQ(Pixel(texture, 1, 0), (Bytes{0x1F, 0x80}));
}

TEST_F(Textures, FillTextureRectWithZeroIsTransparentInBothAlphaFormats) {
    for (int type : {TextureTypeA8R8G8B8, TextureTypeA1R5G5B5}) {
        const int handle = CreateTexture(type, 4, 4, 0, platform::D3DPOOL_MANAGED);
        // Opaque white is all ones in both formats, so a pixel outside the second fill reads as FF
        // bytes at either size.
        FillTextureRect(handle, 0, 0, 4, 4, 255, 255, 255, 255);
        FillTextureRect(handle, 1, 1, 2, 2, 0, 0, 0, 0);
        Texture& texture = *GetTexture(handle);
        const std::size_t size = platform::BytesPerPixel(texture.LevelDesc().Format);
        EXPECT_EQ(Pixel(texture, 1, 1), Bytes(size, 0)) << type;
        EXPECT_EQ(Pixel(texture, 2, 2), Bytes(size, 0)) << type;
        EXPECT_EQ(Pixel(texture, 0, 0), Bytes(size, 0xFF)) << type;
    }
}

struct RefusedRect {
    const char* name;
    int x, y, w, h;
};

class TextureFillRefused : public Textures, public ::testing::WithParamInterface<RefusedRect> {};

// A rectangle that is empty or does not lie wholly inside is refused as a whole, not clipped: one
// starting at column 2 with width 3 would end at 5 in a texture 4 wide, and not even columns 2 and
// 3 are written. In the overflowing case x + w is beyond the range of int, so a bounds check
// cannot rest on that sum.
TEST_P(TextureFillRefused, WritesNothing) {
    const RefusedRect& r = GetParam();
    const int handle = CreateTexture(TextureTypeA8R8G8B8, 4, 4, 0, platform::D3DPOOL_MANAGED);
    FillTextureRect(handle, r.x, r.y, r.w, r.h, 9, 9, 9, 9);
    Texture& texture = *GetTexture(handle);
    for (int y = 0; y < 4; ++y) {
        // Sixteen bytes are a whole row, four pixels of four bytes.
        EXPECT_EQ(PixelBytes(texture, 0, y, 16), Bytes(16, 0)) << "row " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Rectangles, TextureFillRefused,
                         ::testing::Values(RefusedRect{"Empty", 1, 1, 0, 2},
                                           RefusedRect{"Inverted", 2, 2, -1, 1},
                                           RefusedRect{"PastTheRight", 2, 0, 3, 1},
                                           RefusedRect{"PastTheBottom", 0, 3, 1, 2},
                                           RefusedRect{"NegativeStart", -1, 0, 2, 2},
                                           RefusedRect{"Overflowing", 1, 1, 0x7FFFFFFF, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Textures, AFillWhileLockedWritesNothing) {
    Texture& texture = Make(TextureTypeA8R8G8B8, 4, 4);
    int pitch = 0;
    ASSERT_NE(texture.Lock(&pitch), nullptr);
    // A second lock is refused while the first is held. FillRect needs a lock of its own, so it
    // writes nothing and reports nothing.
    EXPECT_EQ(texture.LockRect(0, 0, 1, 1, &pitch), nullptr);
    texture.FillRect(0, 0, 2, 2, 9, 9, 9, 9);
    texture.Unlock();
    EXPECT_EQ(Pixel(texture, 0, 0), Bytes(4, 0));
}

TEST_F(Textures, ColourKeyOnA8R8G8B8) {
    Texture& texture = Make(TextureTypeA8R8G8B8, 3, 1);
    int pitch = 0;
    std::uint8_t* bits = texture.Lock(&pitch);
    texture.PutPixel(0, 0, 255, 0, 255, 0x80, bits, pitch);
    texture.PutPixel(1, 0, 255, 0, 254, 0x00, bits, pitch);
    texture.PutPixel(2, 0, 10, 20, 30, 0x40, bits, pitch);
    texture.Unlock();
    // The key replaces every pixel's alpha: 0 where the colour matches exactly, 255 elsewhere,
    // whatever it was before. Blue 254 is no match, and the colour bytes stay as they were.
    texture.SetColorKey(255, 0, 255);
    EXPECT_EQ(Pixel(texture, 0, 0), (Bytes{255, 0, 255, 0}));
    EXPECT_EQ(Pixel(texture, 1, 0), (Bytes{254, 0, 255, 255}));
    EXPECT_EQ(Pixel(texture, 2, 0), (Bytes{30, 20, 10, 255}));
}

TEST_F(Textures, ColourKeyOnA1R5G5B5ComparesThe555Colour) {
    Texture& texture = Make(TextureTypeA1R5G5B5, 3, 1);
    int pitch = 0;
    std::uint8_t* bits = texture.Lock(&pitch);
    texture.PutPixel(0, 0, 255, 0, 255, 1, bits, pitch);
    texture.PutPixel(1, 0, 250, 1, 249, 1, bits, pitch);  // the same colour in 5-5-5
    texture.PutPixel(2, 0, 0, 255, 0, 1, bits, pitch);
    texture.Unlock();
    // Both the key and the pixels are compared after the cut to five bits: 250, 1 and 249 become
    // 31, 0 and 31, the same as 255, 0 and 255. A match clears only the alpha bit, so 0xFC1F
    // becomes 0x7C1F, unlike a transparent PutPixel, which stores zero.
    texture.SetColorKey(255, 0, 255);
    EXPECT_EQ(Pixel(texture, 0, 0), (Bytes{0x1F, 0x7C}));
    EXPECT_EQ(Pixel(texture, 1, 0), (Bytes{0x1F, 0x7C}));
    EXPECT_EQ(Pixel(texture, 2, 0), (Bytes{0xE0, 0x83}));
}

TEST_F(Textures, ColourKeyOnFormatsWithoutAlphaDoesNothing) {
    Texture& texture = Make(TextureTypeX8R8G8B8, 1, 1);
    texture.FillRect(0, 0, 1, 1, 255, 0, 255, 0);
    texture.SetColorKey(255, 0, 255);
    EXPECT_EQ(Pixel(texture, 0, 0), (Bytes{255, 0, 255, 0}));
}

using gfx_test::AlphaFile;

// The bytes are taken by value, so the cut is made in a copy.
Bytes Truncated(Bytes bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

struct AlphaCase {
    const char* name;
    Bytes file;
    // 1 when the file was accepted, even if it covers no pixel, and 0 when it was refused.
    int result;
    // Alpha of the 4 x 2 texture's pixels after the load, rows top to bottom; 0xEE untouched.
    std::vector<int> alpha;
};

class TextureAlphaFiles : public Textures, public ::testing::WithParamInterface<AlphaCase> {};

TEST_P(TextureAlphaFiles, WriteOnlyTheOverlapAndRefuseShortFiles) {
    const AlphaCase& c = GetParam();
    engine_.Folder().WriteHostFile("plane.alp", c.file);
    Texture& texture = Make(TextureTypeA8R8G8B8, 4, 2);
    // The colour and the alpha 0xEE are values no file supplies, so a pixel the load skipped, or a
    // colour byte it changed, shows up.
    texture.FillRect(0, 0, 4, 2, 1, 2, 3, 0xEE);
    EXPECT_EQ(texture.LoadAlpha("plane.alp"), c.result);
    std::vector<int> alpha;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            const Bytes pixel = Pixel(texture, x, y);
            EXPECT_EQ(Bytes(pixel.begin(), pixel.begin() + 3), (Bytes{3, 2, 1}));
            alpha.push_back(pixel[3]);
        }
    }
    EXPECT_EQ(alpha, c.alpha);
}

const std::vector<int> kUntouched(8, 0xEE);

// Data bytes count up from 0x10, so each alpha tells its place in the file. In the larger plane,
// rows are 6 bytes long and the second starts at 0x10 + 6 = 0x16; columns 4 and 5 are skipped.
// Seven bytes for eight pixels change nothing, so the length is checked before the first write.
// The header takes 16 + 4 + 4 = 24 bytes, and a cut to 20 loses the height. 0x10000 * 0x10000 is
// 2^32, which wraps to 0 in 32 bits and would make 8 bytes look like enough.
INSTANTIATE_TEST_SUITE_P(
    Files, TextureAlphaFiles,
    ::testing::Values(
        AlphaCase{
            "Larger", AlphaFile(6, 3, 18), 1, {0x10, 0x11, 0x12, 0x13, 0x16, 0x17, 0x18, 0x19}},
        AlphaCase{
            "Smaller", AlphaFile(2, 1, 2), 1, {0x10, 0x11, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},
        AlphaCase{"Empty", AlphaFile(0, 0, 0), 1, kUntouched},
        AlphaCase{"ShortData", AlphaFile(4, 2, 7), 0, kUntouched},
        AlphaCase{"ShortHeader", Truncated(AlphaFile(1, 1, 1), 20), 0, kUntouched},
        AlphaCase{"HugeSizes", AlphaFile(0x10000, 0x10000, 8), 0, kUntouched},
        AlphaCase{"WrongSignature", AlphaFile(4, 2, 8, "QUILMAR_ALPHA_LX"), 0, kUntouched}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Textures, AlphaFilesOnlyForA8R8G8B8) {
    engine_.Folder().WriteHostFile("plane.alp", AlphaFile(1, 1, 1));
    // The file is valid, so the refusal comes from the texture's format.
    EXPECT_EQ(Make(TextureTypeA1R5G5B5, 1, 1).LoadAlpha("plane.alp"), 0);
    EXPECT_EQ(Make(TextureTypeA8R8G8B8, 1, 1).LoadAlpha("missing.alp"), 0);
}

TEST_F(Textures, DeleteTwiceAndQueriesOnBadHandles) {
    const int handle = CreateTexture(TextureTypeA8R8G8B8, 4, 4, 0, platform::D3DPOOL_MANAGED);
    EXPECT_EQ(DeleteTexture(handle), 1);
    EXPECT_EQ(DeleteTexture(handle), 0);
    // The outputs start at values no size can have, which shows that a query on a deleted or
    // negative handle leaves them alone.
    int width = -7, height = -8;
    GetTextureSize(handle, &width, &height);
    GetTextureSurfaceSize(-1, &width, &height);
    EXPECT_EQ(width, -7);
    EXPECT_EQ(height, -8);
}

TEST_F(Textures, BindingABadHandleUnbindsTheStage) {
    const int handle = CreateTexture(TextureTypeA8R8G8B8, 4, 4, 0, platform::D3DPOOL_MANAGED);
    engine_.Trace();
    BindTexture(handle, 0);
    // No texture has this handle. The stage is cleared instead of keeping the texture bound before
    // it, as the second trace line shows.
    BindTexture(handle + 1, 0);
    UnbindTexture(1);
    EXPECT_EQ(engine_.TraceLines(),
              (std::vector<std::string>{"SetTexture 0 1", "SetTexture 0 0", "SetTexture 1 0"}));
}

TEST_F(Textures, RenderTargetsGoToTheDefaultPool) {
    Texture& texture = Make(TextureTypeA8R8G8B8, 16, 16);
    // The third argument, 1, asks for a render target. Direct3D allows those only in the default
    // pool, so the managed pool asked for here is replaced and the call still succeeds.
    ASSERT_EQ(texture.Create(16, 16, 1, platform::D3DPOOL_MANAGED), 0);
    EXPECT_EQ(texture.Pool(), platform::D3DPOOL_DEFAULT);
    EXPECT_EQ(texture.LevelDesc().Usage, platform::D3DUSAGE_RENDERTARGET);
}

}  // namespace

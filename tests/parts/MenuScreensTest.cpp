// An options screen and a save list built by scripts on the demo's menu atlas, drawn whole by
// the headless device. With PARTS_FRAME_DIR set, each frame is also written there as a PNG to
// look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "demoassets/AssetFiles.h"
#include "demoassets/MenuAtlas.h"
#include "demoassets/Pictures.h"
#include "draw2d/Drawable.h"
#include "gfx/Device.h"
#include "parts/PartsFixture.h"
#include "platform/LocalTime.h"
#include "save/BlockFile.h"
#include "save/BlockFileKey.h"
#include "save/SaveFileName.h"

namespace parts_test {
namespace {

namespace da = demoassets;

// The room behind as overlay image 0 (slot 13), the atlas in slot 5; the options are game
// variables 30 to 33.
constexpr char kScreenStart[] = R"(
        loadoverlay 0, "bg.png"
        loadtexture "menu.png", 5
        loadcuts "menu.cut", 5
        overlayimage 0
        overlayalpha 255
        overlayon
)";

constexpr char kOptions[] = R"(
        part 1, 40, 400, button
        part 2, 160, 400, button
        part 3, 280, 400, button
        part 4, 220, 80, gauge
        part 4, 220, 100, gauge
        part 5, 372, 77, number
        part 6, 220, 130, icons
        part 7, 220, 170, options
        part 8, 220, 220, lamp
        part 9, 420, 396, glowing
)";

constexpr char kOptionRecords[] = R"(
    button:
        .word 0, 10, 5, 96, 28,   0, 1, 2, picked
    gauge:
        .word 5, 10, 5, 128, 10,   1, 30, 100, 13, 14, 128
    number:
        .word 2, 10, 5, 12, 16,   1, 30, 3, -6, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12
    icons:
        .word 4, 10, 5, 140, 16,   1, 31, 5, 19, 20, 16, 16, 20, 0
    options:
        .word 9, 10, 5, 140, 24,   1, 32, 3, picked
        .word 21, 22, 23, 24, 24, 40, 0
        .word 21, 22, 23, 24, 24, 40, 0
        .word 21, 22, 23, 24, 24, 40, 0
    lamp:
        .word 1, 10, 5, 24, 24,   1, 33, 2, 24, 25
    glowing:
        .word 8, 10, 5, 96, 28,   fade, fade, fade, picked
    fade:
        .word 0, 1, 7, 0, 8, 0x80000
    hold:
        .word 3, 2, hold
)";

// The record of six rows from slot 0: the number at the left, the date and time, one summary
// value of 3 digits.
std::string SaveListWords() {
    std::string words =
        "6, 10, 5, 200, 240,   40, 41, 42, 6, picked, 0, 200, 36, 0, 38,"
        " 15, 16, 17, 18, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12";
    const int placeX[16] = {22, 10, 76, 64, 52, 40, 106, 94, 136, 124, 76, 64, 106, 94, 136, 124};
    const int placeY[16] = {10, 10, 3, 3, 3, 3, 3, 3, 3, 3, 19, 19, 19, 19, 19, 19};
    for (int i = 0; i < 16; ++i) {
        words += ", " + std::to_string(placeX[i]) + ", " + std::to_string(placeY[i]);
    }
    words += ", 1,   0, 3, 184, 10, 172, 10, 160, 10, 0, 0, 0, 0";
    return words;
}

class MenuScreensTest : public PartsFixture {
protected:
    void SetUp() override {
        PartsFixture::SetUp();
        WriteAsset("bg.png", [](const std::string& path) {
            return da::WritePng(path, da::PaintRoomBackground());
        });
        WriteAsset("menu.png", [](const std::string& path) {
            return da::WritePng(path, da::PaintMenuAtlas());
        });
        WriteAsset("menu.cut", [](const std::string& path) {
            return da::WriteCutFile(path, da::MenuAtlasCuts());
        });
    }
    void TearDown() override {
        GetRenderList().ClearCuts(5);
        GetRenderList().ClearCuts(13);
        PartsFixture::TearDown();
    }

    template <typename Write>
    void WriteAsset(const char* name, Write write) {
        ASSERT_TRUE(write(engine_.Folder().HostPath(name))) << name;
    }

    // The frame as the game ends it: the drawables drawn and presented.
    const std::vector<std::uint32_t>& Present(const char* name) {
        EXPECT_EQ(BeginFrame(0, 0, 0), 0);
        DrawAll();
        EndFrame();
        const std::vector<std::uint32_t>& frame = engine_.Graphics().LastFrame();
        if (const char* folder = std::getenv("PARTS_FRAME_DIR")) {
            const test_images::Bytes png =
                test_images::WritePng(640, 480, frame, test_images::PngKind::kRgb);
            std::ofstream(std::string(folder) + "/" + name, std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()),
                       static_cast<std::streamsize>(png.size()));
        }
        return frame;
    }

    static std::uint32_t At(const std::vector<std::uint32_t>& frame, int x, int y) {
        return frame[static_cast<std::size_t>(y) * 640 + x] & 0xFFFFFF;
    }
    // The atlas's own colour of a cut's texel, as the frame shows an opaque one.
    static std::uint32_t AtlasAt(int cut, int x, int y) {
        static const da::Canvas atlas = da::PaintMenuAtlas();
        const da::Cut at = da::MenuAtlasCuts()[static_cast<std::size_t>(cut)];
        const da::Rgba texel = atlas.At(at.x + x, at.y + y);
        return std::uint32_t{texel.r} << 16 | std::uint32_t{texel.g} << 8 | texel.b;
    }
};

TEST_F(MenuScreensTest, AnOptionsScreen) {
    GameVar(30) = 70;
    GameVar(31) = 3;
    GameVar(32) = 1;
    GameVar(33) = 0;
    Start(WaitingScript(std::string(kScreenStart) + kOptions, kOptionRecords));
    Frames(2);
    MoveTo(200, 410);  // over the second button
    MoveTo(305, 182);  // over the third option
    ClickAt(305, 182);
    Frames(20);
    MoveTo(200, 410);
    const std::vector<std::uint32_t>& frame = Present("options.png");
    EXPECT_EQ(GameVar(32), 2);
    // The two buttons not under the mouse look alike, the hovered one does not.
    EXPECT_EQ(At(frame, 40 + 48, 414), At(frame, 280 + 48, 414));
    EXPECT_NE(At(frame, 160 + 48, 414), At(frame, 40 + 48, 414));
    // The gauge at 70 of 100 ends 89.6 pixels in.
    EXPECT_EQ(At(frame, 220 + 10, 105), At(frame, 220 + 89, 105));
    EXPECT_NE(At(frame, 220 + 10, 105), At(frame, 220 + 90, 105));
    // The option the click chose shows its selected mark.
    EXPECT_EQ(At(frame, 232, 182), At(frame, 272, 182));
    EXPECT_NE(At(frame, 312, 182), At(frame, 272, 182));
}

TEST_F(MenuScreensTest, AVolumeRowShowsItsEmptyDotsAboveTheLevel) {
    // Ten dots 16 pixels apart after the speaker, over the floor, whose colour changes from row
    // to row only; the level is 3.
    GameVar(31) = 3;
    Start(WaitingScript(std::string(kScreenStart) + "part 1, 20, 420, dots",
                        "dots:\n.word 4, 10, 5, 180, 16,   1, 31, 10, 19, 26, 16, 16, 16, 0"));
    Frames(2);
    const std::vector<std::uint32_t>& frame = Present("volume.png");
    auto centre = [&](int dot) { return At(frame, 20 + 16 * dot + 8, 428); };
    auto rim = [&](int dot) { return At(frame, 20 + 16 * dot + 2, 428); };
    const std::uint32_t fill = AtlasAt(da::kMenuIcon, 8, 8);
    for (int dot = 1; dot <= 3; ++dot) {
        EXPECT_EQ(centre(dot), fill) << dot;
    }
    for (int dot = 4; dot <= 10; ++dot) {
        EXPECT_NE(centre(dot), fill) << dot;
        EXPECT_NE(rim(dot), centre(dot)) << "an empty dot's ring is drawn: " << dot;
        EXPECT_EQ(rim(dot), rim(4)) << dot;
    }
}

TEST_F(MenuScreensTest, ASaveList) {
    platform::FixedLocalTime clock(platform::DateTime{2005, 3, 2, 8, 21, 5, 9, 0});
    platform::InstallLocalTime(&clock);
    const std::uint32_t systemVars[] = {10};
    InitSystemVars(1, systemVars);
    for (const auto& [slot, value] : {std::pair{1, 123}, std::pair{4, 7}}) {
        BlockFile file;
        file.SetKey(SharedKeyBlob());
        std::memcpy(file.AllocSummary(4), &value, 4);
        file.AllocBlock("state", 4);
        ASSERT_EQ(file.SaveFile(SaveFilePath(slot).c_str()), kBlockFileDone);
    }
    engine_.Folder().WriteHostFile("save_002.sav", std::string("damaged"));
    GameVar(40) = 0;
    Start(WaitingScript(std::string(kScreenStart) + "part 1, 220, 100, list",
                        "list:\n.word " + SaveListWords()));
    Frames(2);
    const std::vector<std::uint32_t> away = Present("savelist-away.png");
    MoveTo(300, 100 + 38 * 4 + 18);  // over the row of slot 4
    const std::vector<std::uint32_t>& over = Present("savelist.png");
    platform::InstallLocalTime(nullptr);
    EXPECT_EQ(At(over, 220 + 190, 100 + 38 + 30), At(away, 220 + 190, 100 + 38 + 30));
    EXPECT_NE(At(over, 220 + 190, 100 + 152 + 30), At(away, 220 + 190, 100 + 152 + 30));
    // Slot 1's year begins with a 2: its top bar is lit, the corner before it is not.
    const int yearX = 220 + 40, yearY = 100 + 38 + 3;
    EXPECT_NE(At(over, yearX + 5, yearY + 1), At(over, yearX + 1, yearY + 1));
    EXPECT_EQ(At(over, yearX + 5, yearY + 1), At(over, yearX + 5 + 12 * 3, yearY + 1));
}

}  // namespace
}  // namespace parts_test

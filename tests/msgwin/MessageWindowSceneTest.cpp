// A whole scene on the headless device: a scene script opens the window on Japanese pages
// with voices over a background and a panel; the pages type out, wait for a click, skip with
// Control once read, run in auto mode and page back through the backlog. The text planes are
// drawn by a stand-in for the image part a scene script would place over them. With
// MSGWIN_FRAME_DIR set, each captured frame is also written there as a PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "MessageWindowFixture.h"
#include "draw2d/ScreenPart.h"
#include "gfx/Device.h"
#include "platform/glyphs/FreeTypeGlyphSource.h"
#include "platform_graphics/writers/ImageWriters.h"
#include "support/InstalledGlyphs.h"
#include "support/SjisLiteral.h"

namespace msgwin_test {
namespace {

constexpr std::uint32_t kBackground = 0xFF305070;
constexpr std::uint32_t kPanel = 0xFF202030;

// Draws cuts 0 and 1 of texture slot 0, the window's text and name planes, where they lie.
class PlaneSprites : public Task, public ScreenPart {
public:
    PlaneSprites() : Task(nullptr) { UseHandlers(BaseHandlers()); }
    int Update() override { return 1; }
    void Draw() override {
        DrawSprite(40 + 230, 360 + 50, 0, 0, 255, 0.1f);
        DrawSprite(40 + 100, 330 + 12, 0, 1, 255, 0.1f);
    }
};

constexpr const char* kScene = R"(
        voicefolder "voice"
start:
        allowedactions 3
        allowaction 1
        allowaction 3
        allowaction 4
        allowaction 5
        passage 1
        loadbg 0, "bg.png"
        showbg 0
        bgalpha 255
        loadlayer 0, "panel.png"
        layerpos 0, 320, 479
        layerdepth 0, 0x80000
        layerfade 0, 255, 0
        showlayer 0
        voicepage "「おはよう。今日は少し早いね」", "陽菜", 1
        result 7
        .word 0
        voicepage "「うん、なんだか目が覚めちゃって」", "湊", 2
        result 7
        .word 0
        page "窓の外では、朝の光が静かに揺れていた。", ""
        result 7
        .word 0
        setread 1
        jmp start
)";

class MessageWindowSceneTest : public MessageWindowTest {
protected:
    void SetUp() override {
        MessageWindowTest::SetUp();
        for (int n = 1; n <= 2; ++n) {
            WriteVoice("voice_00" + std::to_string(n) + ".wav", 400);
        }
        WriteImage("bg.png", 640, 480, kBackground);
        WriteImage("panel.png", 640, 160, kPanel);
        AddMessageSpeed(0);
        AddMessageSpeed(2);
        SetSetting("MsgSpeed", 1);
        SetSetting("AutoMsgSpeed", 1);
        auto* sprites = new PlaneSprites();
        sprites->AttachAsRootLast();
    }

    void WriteImage(const std::string& name, int w, int h, std::uint32_t colour) {
        engine_.Folder().WriteHostFile(
            name, test_images::WritePng(w, h, test_images::Pixels(std::size_t(w) * h, colour),
                                        test_images::PngKind::kRgba));
    }

    // The frame as the game draws it, written out under the name when asked to.
    std::vector<std::uint32_t> Capture(const std::string& name) {
        EXPECT_EQ(BeginFrame(0, 0, 0), 0);
        DrawAll();
        EndFrame();
        std::vector<std::uint32_t> frame = engine_.Graphics().LastFrame();
        if (const char* folder = std::getenv("MSGWIN_FRAME_DIR")) {
            const test_images::Bytes png =
                test_images::WritePng(640, 480, frame, test_images::PngKind::kRgb);
            std::ofstream(std::string(folder) + "/" + name + ".png", std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        }
        return frame;
    }

    // Pixels of the text area (x 40..499, y 360..459) drawn near the colour's red channel.
    static int TextPixels(const std::vector<std::uint32_t>& frame, std::uint8_t red) {
        int count = 0;
        for (int y = 360; y < 460; ++y) {
            for (int x = 40; x < 500; ++x) {
                const std::uint32_t p = frame[std::size_t(y) * 640 + x];
                const int r = int(p >> 16 & 0xFF);
                if (r > 0x60 && std::abs(r - red) < 0x18) {
                    ++count;
                }
            }
        }
        return count;
    }

    test_support::InstalledGlyphs<platform::FreeTypeGlyphSource> glyphs_;
};

TEST_F(MessageWindowSceneTest, PagesTypeOutWaitSkipRunInAutoAndPageBack) {
    Open(kScene);
    Frame();
    const std::vector<std::uint32_t> first = Capture("1-typing");
    EXPECT_EQ(first[10 * 640 + 10], kBackground);
    EXPECT_EQ(first[470 * 640 + 320], kPanel);
    const int typedFew = TextPixels(first, 0xF0);
    EXPECT_GT(typedFew, 0);
    EXPECT_EQ(Window()->VoicePlaying(), 1);
    Frames(40);
    ASSERT_EQ(Window()->Mode(), kModePageWait);
    const std::vector<std::uint32_t> whole = Capture("2-page-wait");
    EXPECT_GT(TextPixels(whole, 0xF0), typedFew);
    EXPECT_EQ(Window()->ShownText(), "「おはよう。今日は少し早いね」\n"_sjis);

    // A click, then the rest of the pages; the scene starts again, now read.
    for (int page = 0; page < 3; ++page) {
        Click(0);
        Frames(60);
    }
    ASSERT_EQ(CurrentAVGVCPManager().BacklogCount(), 4);
    ASSERT_EQ(IsRead(1), 1);
    Hold(GameKey::LeftControl);
    Frames(3);
    Capture("3-skipping");
    Frames(6);
    Release(GameKey::LeftControl);
    EXPECT_GE(CurrentAVGVCPManager().BacklogCount(), 6);
    Frames(2);

    // Auto: the page's voice, or the frames of system variable 51, then the next page.
    const int before = CurrentAVGVCPManager().BacklogCount();
    const WindowControlRecord autoButton{{0, 2, 0, 0, 0}};
    SendToMessageWindow(kTaskMessageWindowControl, &autoButton, sizeof(autoButton));
    for (int i = 0; i < 80; ++i) {
        engine_.Folder().Clock().Advance(17);
        Frame();
    }
    Capture("4-auto");
    EXPECT_GT(CurrentAVGVCPManager().BacklogCount(), before);
    Click(0);
    Frames(60);
    ASSERT_EQ(Window()->Mode(), kModePageWait);

    const WindowControlRecord back{{0, 3, 0, 0, 0}};
    SendToMessageWindow(kTaskMessageWindowControl, &back, sizeof(back));
    Frame();
    const std::vector<std::uint32_t> older = Capture("5-backlog");
    EXPECT_GT(TextPixels(older, 0x80), 0);
    EXPECT_EQ(TextPixels(older, 0xF0), 0);
    EXPECT_EQ(Window()->PageIndex(), CurrentAVGVCPManager().BacklogCount() - 2);
}

}  // namespace
}  // namespace msgwin_test

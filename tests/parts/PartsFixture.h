// Menu parts made by assembled scene scripts on the headless platform: the scene fixture with
// the part factory installed, the game variables bound, and texture slot 4 holding 64 cuts of
// 10 x 12 texels, each at its own place so that a drawn sprite tells its cut.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parts/MenuPart.h"
#include "parts/PartFactory.h"
#include "platform_graphics/writers/ImageWriters.h"
#include "scene/PartFactoryHooks.h"
#include "scene/SceneFixture.h"
#include "scene/ScriptTask.h"

namespace parts_test {

inline constexpr int kSlot = 4;
inline constexpr int kCutCount = 64;
inline constexpr int kCutW = 10;
inline constexpr int kCutH = 12;

struct Sprite {
    int cut;
    float x, y, w, h;
    int alpha;
    float z;
};

class PartsFixture : public scene_test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        BindSavedSets();
        InstallPartFactory();
        engine_.Folder().WriteHostFile(
            "parts.png", test_images::WritePng(256, 256, test_images::Pixels(256 * 256, ~0u),
                                               test_images::PngKind::kRgba));
        ASSERT_EQ(GetRenderList().LoadSlotTexture(kSlot, "parts.png"), 1);
        for (int cut = 0; cut < kCutCount; ++cut) {
            ASSERT_EQ(GetRenderList().SetCut(kSlot, cut, cut % 16 * 16, cut / 16 * 16, kCutW, kCutH,
                                             0, 0),
                      1);
        }
    }

    void TearDown() override {
        SceneFixture::TearDown();
        GetRenderList().ClearCuts(kSlot);
        SetPartFactoryHooks({});
    }

    // Source that makes the parts (lines of "part ..."), then waits for clicks; a click whose
    // label is "picked" counts in r3 and waits again. The records (lines with labels) follow.
    static std::string WaitingScript(const std::string& parts, const std::string& records) {
        return parts + "\nwait:\nresult 4\n.word 0\npicked:\nadd r3, 1\njmp wait\n" + records +
               "\n";
    }

    // A root script task on the assembled source.
    ScriptTask& Start(const std::string& source) {
        assembly_ = WriteScene("menu.bin", source);
        auto* task = new ScriptTask(nullptr);
        task->AttachAsRootFirst();
        EXPECT_EQ(task->LoadScript("menu.bin"), 1);
        return *task;
    }

    // The parts below the task, newest first, as the task list holds them.
    static std::vector<MenuPart*> Parts() {
        std::vector<MenuPart*> parts;
        for (Task* task : GetTaskList()) {
            if (auto* part = dynamic_cast<MenuPart*>(task); part != nullptr && task->IsAlive()) {
                parts.push_back(part);
            }
        }
        return parts;
    }

    // The sprites of the last frame in drawing-call order, each told by its cut.
    static std::vector<Sprite> Sprites() {
        RenderList& list = GetRenderList();
        std::vector<Sprite> sprites;
        for (int i = 0; i < list.ScreenQuadsTaken(); ++i) {
            const ScreenVertex* v = list.ScreenQuad(i).Vertices();
            int cut = -1;
            for (int c = 0; c < list.CutCount(kSlot) && cut == -1; ++c) {
                const TextureCut* record = list.GetCut(kSlot, c);
                if (record->uLeft == v[0].u && record->vTop == v[0].v) {
                    cut = c;
                }
            }
            sprites.push_back(Sprite{cut, v[0].x, v[0].y, v[1].x - v[0].x, v[2].y - v[0].y,
                                     static_cast<int>(v[0].colour >> 24), v[0].z});
        }
        return sprites;
    }

    static std::vector<int> Cuts() {
        std::vector<int> cuts;
        for (const Sprite& sprite : Sprites()) {
            cuts.push_back(sprite.cut);
        }
        return cuts;
    }

    using Event = platform::headless::InputEvent;

    // One frame of the game's order; a button pressed by ClickAt goes up at its start.
    void Frame(std::vector<Event> events = {}) {
        if (release_) {
            events.insert(events.begin(), Event{Event::Type::ButtonUp, 0});
            release_ = false;
        }
        SceneFixture::Frame(std::move(events));
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }
    void MoveTo(int x, int y) { Frame({Event{Event::Type::Cursor, x, y}}); }
    // A frame with the left button newly down at (x, y); a button still down from the last
    // click goes up in a frame of its own first.
    void ClickAt(int x, int y) {
        if (release_) {
            Frame();
        }
        Frame({Event{Event::Type::Cursor, x, y}, Event{Event::Type::ButtonDown, 0}});
        release_ = true;
    }

    static int& GameVar(int index) { return *VarPtr(kVariableGame, index); }

    vcpasm::Assembly assembly_;

private:
    bool release_ = false;
};

}  // namespace parts_test

// A message window opened by a scene script, over the scene fixture with a headless sound
// device: the scene script "BaseSys.bin" declares the typing speeds and opens the window on
// "msg.bin"; the system variables lay out the planes and name the wait variable.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/SingletonHolder.h"
#include "msgwin/MessageWindow.h"
#include "msgwin/TextBreaker.h"
#include "msgwin/WindowSetup.h"
#include "platform/sound/HeadlessSoundDevice.h"
#include "platform_sound/RiffFixtures.h"
#include "save/FlagArrays.h"
#include "scene/AVGVCPManager.h"
#include "scene/SceneFixture.h"
#include "scene/ScriptTask.h"
#include "scene/WindowSettings.h"
#include "sound/DirectSoundModule.h"
#include "sound/SoundManager.h"

namespace msgwin_test {

// Three pages without voices of passage 2, auto allowed.
inline constexpr const char* kPlainPages = R"(
        allowedactions 3
        passage 2
        page "一", ""
        result 7
        .word 0
        page "二", ""
        result 7
        .word 0
        page "三", ""
        result 7
        .word 0
        result 2
        .word 0
)";

class MessageWindowTest : public scene_test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        platform::Platform bundle = platform::Current();
        bundle.sound = &sound_;
        platform::Install(bundle);
        ASSERT_EQ(InitDirectSound(engine_.Window()), 1);
        SoundManager::Instance()->CreateChannels();
        BindSavedSets();
        StartWindow();
        ResetSceneStates();
    }

    void TearDown() override {
        SingletonHolder<SoundManager>::Global().DestroyInstance();
        ResetDirectSoundModule();
        ResetWindowSettings();
        ResetSceneStates();
        SceneFixture::TearDown();
    }

    // The scene script runs in the first frame and opens the window, whose first update
    // (command 2) runs the message script in the same walk.
    void Open(std::string_view message, std::string_view sceneSetup = "") {
        WriteMessage("msg.bin", message);
        std::string scene(sceneSetup);
        scene += "\n        openwindow \"msg.bin\", 0, -1\n        result 5\n        .word 0\n";
        WriteScene("BaseSys.bin", scene);
        script_ = new ScriptTask(nullptr);
        script_->EnableMessageWindow();
        script_->AttachAsRootFirst();
        ASSERT_EQ(script_->LoadScript("BaseSys.bin"), 1);
        Frame();
        ASSERT_NE(Window(), nullptr);
    }

    static MessageWindow* Window() { return MessageWindow::Current(); }
    static void SetSetting(const char* name, int value) { *ConfigValue(name, 0) = value; }
    static const TextPlane* Plane(int plane) { return GetRenderList().Surface(0).Plane(plane); }
    static int WaitVariable() {
        const int* v = VarPtr(kVariableGame, kWaitVariable);
        return v != nullptr ? *v : -1;
    }

    // A voice file of the given milliseconds at 8000 Hz mono.
    void WriteVoice(const std::string& name, int milliseconds) {
        fixtures::PcmShape shape;
        shape.channels = 1;
        const auto samples = static_cast<std::size_t>(milliseconds) * 8;
        engine_.Folder().WriteHostFile(
            name, fixtures::Wav(shape, fixtures::BytesOf(fixtures::Pattern(samples))));
    }

    void Hold(GameKey key) {
        using Event = platform::headless::InputEvent;
        Frame({Event{Event::Type::KeyDown, kGameKeyScanCodes[static_cast<int>(key)]}});
    }
    void Release(GameKey key) {
        using Event = platform::headless::InputEvent;
        Frame({Event{Event::Type::KeyUp, kGameKeyScanCodes[static_cast<int>(key)]}});
    }
    void Press(GameKey key) {
        Hold(key);
        Release(key);
    }

    platform::HeadlessSoundDevice sound_{8000};
    ScriptTask* script_ = nullptr;
};

}  // namespace msgwin_test

// The scene layer over a started headless device, the render list, headless input and a
// program folder, with every process-wide table of the scene, the saves and the script machine
// back at its start before and after each test. Scripts are written as assembler source with
// the scene commands.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "draw2d/RenderList.h"
#include "gfx/EngineDevice.h"
#include "input/DirectInputModule.h"
#include "input/InputState.h"
#include "input/Mouse.h"
#include "input/MouseListener.h"
#include "platform/input/headless/HeadlessInputSource.h"
#include "scene/SceneReset.h"

namespace scene_test {

class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine_.StartOrFail();
        ASSERT_EQ(GetRenderList().Init(RenderList::kDrawPriority), 1);
        previous_ = platform::Current();
        platform::Platform bundle = previous_;
        bundle.input = &input_;
        platform::Install(bundle);
        ResetInputState();
        ResetMouseListeners();
        ASSERT_EQ(InitDirectInput(0, engine_.Window()), 1);
        ASSERT_EQ(GetMouse().Create(engine_.Window()), 1);
        ResetSceneState();
    }

    void TearDown() override {
        ResetSceneState();
        ResetInputState();
        ResetMouseListeners();
        platform::Install(previous_);
    }

    // The start-up's binding of both sets with count game variables; set 0 current.
    void BindSavedSets(int count = 512) {
        SetNovelVariableCount(count);
        for (int set = 0; set < 2; ++set) {
            InstallSavedSet(set, &NovelFileMgrInfoOfSet(set), nullptr);
        }
        SetSummaryVariableLookup(&VarPtr);
        LoadConfig();
        MemorySlotTable::Setup(10);
    }

    // The assembled scene script as a plain file of the program folder.
    vcpasm::Assembly WriteScene(const std::string& name, std::string_view source) {
        vcpasm::Assembly assembly = AssembleScene(source);
        EXPECT_TRUE(assembly.Ok()) << assembly.ErrorText();
        engine_.Folder().WriteHostFile(name, assembly.file);
        return assembly;
    }
    vcpasm::Assembly WriteMessage(const std::string& name, std::string_view source) {
        vcpasm::Assembly assembly = AssembleMessage(source);
        EXPECT_TRUE(assembly.Ok()) << assembly.ErrorText();
        engine_.Folder().WriteHostFile(name, assembly.file);
        return assembly;
    }

    // One frame of the game's order: input, the render list's new frame, the task walk.
    void Frame(platform::headless::InputFrame events = {}) {
        input_.QueueFrame(std::move(events));
        UpdateInput();
        GetRenderList().Update();
        RunAllTasks();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }

    // A button goes down in this frame (0 left, 1 right) and up in the next one.
    void Click(int button) {
        using Event = platform::headless::InputEvent;
        Frame({Event{Event::Type::ButtonDown, button}});
        input_.QueueFrame({Event{Event::Type::ButtonUp, button}});
    }

    gfx_test::EngineDevice engine_;
    platform::headless::HeadlessInputSource input_;

private:
    platform::Platform previous_;
};

}  // namespace scene_test

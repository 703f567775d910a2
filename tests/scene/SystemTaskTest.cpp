// The system task's start of "BaseSys.bin", its requests, and the cursor task.
#include "scene/SystemTask.h"

#include <gtest/gtest.h>

#include <vector>

#include "draw2d/RenderList.h"
#include "platform/graphics/D3D8Types.h"
#include "platform_graphics/writers/ImageWriters.h"
#include "scene/CursorTask.h"
#include "scene/ProbeTask.h"
#include "scene/SceneFixture.h"
#include "scene/ScriptTask.h"

namespace {

using scene_test::SceneFixture;

// The tests hold raw pointers to the tasks they make with new and compare them with what the task
// list holds after a frame.
class SystemTaskTest : public SceneFixture {
protected:
    // A snapshot: it does not follow later changes to the list, so a test takes it again after
    // each frame it wants to examine.
    std::vector<Task*> ListedTasks() {
        std::vector<Task*> tasks;
        for (Task* task : GetTaskList()) {
            tasks.push_back(task);
        }
        return tasks;
    }
};

TEST_F(SystemTaskTest, BaseSysStartsInThe31stUpdateAndRunsInTheSameWalk) {
    BindSavedSets();
    WriteScene("BaseSys.bin", "mov global[0], 77\nresult 5\n.word 0\n");
    auto* system = new SystemTask(nullptr);
    system->AttachAsRootFirst();
    auto* other = new scene_test::ProbeTask("other");
    other->AttachAsRootLast();

    // The first frame adds the cursor task behind the two attached here, which is why three are
    // listed.
    Frame();
    std::vector<Task*> tasks = ListedTasks();
    ASSERT_EQ(tasks.size(), 3u);
    EXPECT_EQ(tasks[0], system);
    EXPECT_EQ(tasks[2], CursorTask::Instance());
    EXPECT_EQ(CursorTask::Instance()->GetParent(), nullptr);

    // 1 + 29 = 30 updates so far: the list still holds three tasks and the variable is still 0.
    // The next frame is the 31st.
    Frames(29);
    EXPECT_EQ(ListedTasks().size(), 3u);
    EXPECT_EQ(*VarPtr(kVariableGame, 0), 0);
    Frame();
    tasks = ListedTasks();
    ASSERT_EQ(tasks.size(), 4u);
    // The script stands directly behind the system task and ahead of the other one. As the walk
    // reaches it after its insertion, its 77 is there by the end of that same frame.
    auto* script = dynamic_cast<ScriptTask*>(tasks[1]);
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(*VarPtr(kVariableGame, 0), 77);
    EXPECT_EQ(script->IsMessageWindowEnabled(), 1);
    EXPECT_EQ(GetTopmostLayerId(), script->LayerId());
}

TEST_F(SystemTaskTest, RequestsReachEveryTaskBelowButNotTheCursor) {
    auto* system = new SystemTask(nullptr);
    system->AttachAsRootFirst();
    // This frame brings the cursor task into being; Instance() is used below.
    Frame();
    auto* child = new ScriptTask(system);
    child->Attach();
    auto* grandchild = new ScriptTask(child);
    grandchild->Attach();
    auto* below = new scene_test::ProbeTask("below");
    // The chain is now system, child, grandchild, below, so a count of 1 on the last shows that
    // the broadcast goes deeper than direct children.
    below->AttachToParent(grandchild);
    // Message 2 stands in for any broadcast: pause is handled by every task.
    system->BroadcastToDescendants(kTaskMessagePause, nullptr, 0);
    EXPECT_EQ(below->GetSleepCount(), 1);
    EXPECT_EQ(CursorTask::Instance()->GetSleepCount(), 0);

    // A request from deep down comes to the system task, which broadcasts message 8.
    grandchild->EnableMessageWindow();
    // The two scripts differ in their message window, so the commands 1 and 2 show that the
    // broadcast acts on enabled ones.
    below->RequestResumeLoaded();
    EXPECT_EQ(grandchild->GetCommand(), 1);
    EXPECT_EQ(child->GetCommand(), 2);  // not enabled: untouched
}

TEST_F(SystemTaskTest, TheSystemVariablesLiveAsLongAsTheSystemTask) {
    const std::uint32_t values[] = {5, 6};
    InitSystemVars(2, values);
    auto* system = new SystemTask(nullptr);
    // Making the system task clears variables set earlier, so they have to be set again once it
    // exists.
    EXPECT_EQ(GetSystemVarCount(), 0);
    InitSystemVars(2, values);
    EXPECT_EQ(GetSystemVar(1), 6);
    delete system;
    EXPECT_EQ(GetSystemVarCount(), 0);
}

TEST_F(SystemTaskTest, CursorFunctionsIgnoreOtherShapesAndNeedACursor) {
    // No cursor task exists yet: both calls have to pass without one and leave nothing behind for
    // the cursor made next.
    SetCursorImage(0, 2, 0);
    SelectCursor(1);
    auto* cursor = new CursorTask(nullptr);
    cursor->AttachAsRootLast();
    // A shape can be selected before it has an image, but that does not enable the cursor.
    SelectCursor(2);
    EXPECT_EQ(cursor->CurrentShape(), 2);
    EXPECT_EQ(cursor->Enabled(), 0);
    // 3 and -1 are outside the shapes accepted, so neither the enabled state nor the selected
    // shape 2 changes.
    SetCursorImage(3, 2, 0);
    SelectCursor(-1);
    EXPECT_EQ(cursor->Enabled(), 0);
    EXPECT_EQ(cursor->CurrentShape(), 2);
    // Shape 2 is still selected, yet an image for shape 1 is enough to enable the cursor.
    SetCursorImage(1, 4, 5);
    EXPECT_EQ(cursor->Enabled(), 1);
}

TEST_F(SystemTaskTest, TheCursorDrawsLastAndNearestWithTheCutsTopLeftAtTheMouse) {
    engine_.Folder().WriteHostFile(
        "cursor.png", test_images::WritePng(32, 32, test_images::Pixels(32 * 32, 0xFFFF0000),
                                            test_images::PngKind::kRgba));
    ASSERT_EQ(GetRenderList().LoadSlotTexture(3, "cursor.png"), 1);
    // 16 and 12 give the size of the quad expected below; the final 5 and 7 must not shift it from
    // the mouse position.
    ASSERT_EQ(GetRenderList().SetCut(3, 0, 8, 4, 16, 12, 5, 7), 1);

    // The script gives shape 1 its image in its second step only.
    WriteScene("t.bin", R"(
        overlayon
        result 0
        .word 0
        cursor 1, 3, 0
        result 5
        .word 0
    )");
    auto* script = new ScriptTask(nullptr);
    script->AttachAsRootFirst();
    script->LoadScript("t.bin");
    auto* cursor = new CursorTask(nullptr);
    cursor->AttachAsRootLast();
    SelectCursor(1);
    RenderList& list = GetRenderList();
    Frame();
    EXPECT_EQ(list.ScreenQuadsTaken(), 1) << "no cursor before a shape has an image";

    using Event = platform::headless::InputEvent;
    // This frame runs the script's second step and moves the mouse, so the overlay is quad 0 and
    // the cursor quad 1.
    Frame({Event{Event::Type::Cursor, 100, 50}});
    ASSERT_EQ(list.ScreenQuadsTaken(), 2);
    DepthEntry nearest{};
    ASSERT_TRUE(list.Bucket(0).TakeNearest(nearest));
    const ScreenQuadItem& quad = list.ScreenQuad(nearest.index);
    EXPECT_EQ(nearest.index, 1);  // drawn after the overlay
    EXPECT_FLOAT_EQ(nearest.key, 1.0f / 1048576);
    EXPECT_EQ(quad.TextureSlot(), 3);
    const ScreenVertex* v = quad.Vertices();
    // Top left, top right, bottom left, bottom right: 100 + 16 = 116 and 50 + 12 = 62.
    const float corners[4][2] = {{100, 50}, {116, 50}, {100, 62}, {116, 62}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(v[i].x, corners[i][0]) << i;
        EXPECT_FLOAT_EQ(v[i].y, corners[i][1]) << i;
        EXPECT_EQ(v[i].colour, 0xFFFFFFFFu);
    }
    ScreenVertex cut[4] = {};
    // The list itself supplies the expected coordinates for the same slot and cut, so the test
    // need not repeat how they are computed. They are written into whole vertices, starting at the
    // first one's u.
    list.SetCutUVs(3, 0, &cut[0].u, platform::kFvfScreenVertex);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(v[i].u, cut[i].u) << i;
        EXPECT_FLOAT_EQ(v[i].v, cut[i].v) << i;
    }
}

}  // namespace

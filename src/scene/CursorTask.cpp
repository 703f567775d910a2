/*
 * Draws the mouse cursor as a screen quad and lets other code set or choose its shape without
 * holding the task. The constructor publishes the task through a static pointer, which the free
 * functions at the end read. They check the pointer and the shape first, because the task's own
 * methods index their arrays unchecked.
 */
#include "scene/CursorTask.h"

#include "draw2d/RenderList.h"
#include "input/InputState.h"
#include "platform/graphics/D3D8Types.h"

namespace {

CursorTask*& CurrentCursor() {
    static CursorTask* cursor = nullptr;
    return cursor;
}

bool IsShape(int shape) {
    return shape >= 0 && shape < CursorTask::kShapeCount;
}

constexpr int kSpriteBucket = 0;
// The nearest depth of the 2D scene.
constexpr float kNearestDepth = 1.0f / 1048576.0f;

}  // namespace

const Task::Handlers& CursorTask::ClassHandlers() {
    // The base handlers are copied and then extended. Command 2, which the constructor sets, is
    // CmdStart, and that moves the task to state 2, StateIdle.
    static const Handlers table =
        Handlers(BaseHandlers()).Command(2, &CursorTask::CmdStart).State(2, &CursorTask::StateIdle);
    return table;
}

CursorTask::CursorTask(Task* owner) : Task(owner) {
    UseHandlers(ClassHandlers());
    CurrentCursor() = this;
    command_ = 2;
}

CursorTask::~CursorTask() {
    // A newer cursor may have taken over the pointer; destroying the older one must not clear it.
    if (CurrentCursor() == this) {
        CurrentCursor() = nullptr;
    }
}

CursorTask* CursorTask::Instance() {
    return CurrentCursor();
}

// The shape must be 0 to 2. SetCursorImage checks this; a direct caller has to do so itself.
void CursorTask::SetImage(int shape, int slot, int cut) {
    slots_[shape] = slot;
    cuts_[shape] = cut;
    enabled_ = 1;
}

void CursorTask::Draw() {
    if (enabled_ != 1) {
        return;
    }
    RenderList& list = GetRenderList();
    const int slot = slots_[currentShape_];
    const int cut = cuts_[currentShape_];
    int index = 0;
    ScreenQuadItem* quad = list.AllocScreenQuad(&index);
    if (quad == nullptr) {
        return;
    }
    int mouseX = 0, mouseY = 0;
    GetMousePosition(&mouseX, &mouseY);
    const auto x = static_cast<float>(mouseX);
    const auto y = static_cast<float>(mouseY);
    quad->PlaceSprite(slot, x, y, kNearestDepth);
    list.SetCutUVs(slot, cut, &quad->Vertices()[0].u, platform::kFvfScreenVertex);
    int w = 0, h = 0;
    list.GetCutSize(slot, cut, &w, &h);
    // A 32 by 32 cut with the mouse at (100, 50) spans 100 to 132 across and 50 to 82 down. Opaque
    // white leaves the image's own colours unchanged.
    quad->SetCorners(x, y, x + static_cast<float>(w), y + static_cast<float>(h), kNearestDepth,
                     0xFFFFFFFFu);
    list.SubmitSprite(kSpriteBucket, index, kNearestDepth);
}

void SetCursorImage(int shape, int slot, int cut) {
    if (CursorTask* cursor = CurrentCursor(); cursor != nullptr && IsShape(shape)) {
        cursor->SetImage(shape, slot, cut);
    }
}

void SelectCursor(int shape) {
    if (CursorTask* cursor = CurrentCursor(); cursor != nullptr && IsShape(shape)) {
        cursor->Select(shape);
    }
}

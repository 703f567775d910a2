// The mouse cursor: a root at the end of the task list, so it draws last, in one of three
// shapes that scripts and the message window choose. It draws nothing until a shape has an
// image. At most one exists; the functions below reach it.
#pragma once

#include "scene/Task.h"

class CursorTask : public Task {
public:
    static constexpr int kShapeCount = 3;

    explicit CursorTask(Task* owner);
    ~CursorTask() override;

    // The current shape's cut with its top-left corner (the hot spot) at the mouse, in front
    // of every other 2D item.
    void Draw() override;

    void SetImage(int shape, int slot, int cut);
    void Select(int shape) { currentShape_ = shape; }
    int Enabled() const { return enabled_; }
    int CurrentShape() const { return currentShape_; }

    static CursorTask* Instance();

protected:
    static const Handlers& ClassHandlers();
    virtual void CmdStart() { state_ = 2; }
    virtual void StateIdle() {}

private:
    int enabled_ = 0;
    int currentShape_ = 0;
    int slots_[kShapeCount] = {};
    int cuts_[kShapeCount] = {};
};

// Nothing without a cursor task or for a shape outside 0 to 2.
void SetCursorImage(int shape, int slot, int cut);
void SelectCursor(int shape);

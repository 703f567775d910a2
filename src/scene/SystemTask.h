// The root of the task tree: it starts the cursor task, waits 30 frames, then runs
// "BaseSys.bin" in the one script task that may open the message window. It answers the
// requests that travel up the tree: quit, close the message windows, resume a loaded game.
// Work word 0 is its frame counter.
#pragma once

#include "scene/Task.h"

class SystemTask : public Task {
public:
    static constexpr int kStartDelayFrames = 30;

    explicit SystemTask(Task* owner);
    // The system variables are freed with it.
    ~SystemTask() override;

    void RequestQuit() override;
    // Message 5 to every task below.
    void RequestCloseWindows() override;
    // Message 8 to every task below.
    void RequestResumeLoaded() override;

protected:
    static const Handlers& ClassHandlers();

    virtual void CmdStart();
    virtual void CmdIdle() { state_ = 3; }
    virtual void CmdStartScript();
    virtual void StateDelay();
    virtual void StateIdle() {}
    virtual void StateDone() {}
};

/*
 * Drives start-up through the command and state bytes: command 2 attaches the cursor task and
 * enters state 2, whose countdown issues command 4, which starts the script and rests in state 4.
 * Requests climbing the parent links end here, as a quit call or a broadcast down the subtree.
 */
#include "scene/SystemTask.h"

#include <new>

#include "app/Application.h"
#include "scene/CursorTask.h"
#include "scene/ScriptTask.h"
#include "scene/ScriptVariables.h"
#include "scene/TaskList.h"

const Task::Handlers& SystemTask::ClassHandlers() {
    // Starts from a copy of the base table, so pause, show and clearing children keep working.
    static const Handlers table = Handlers(BaseHandlers())
                                      .Command(2, &SystemTask::CmdStart)
                                      .Command(3, &SystemTask::CmdIdle)
                                      .Command(4, &SystemTask::CmdStartScript)
                                      .State(2, &SystemTask::StateDelay)
                                      .State(3, &SystemTask::StateIdle)
                                      .State(4, &SystemTask::StateDone);
    return table;
}

SystemTask::SystemTask(Task* owner) : Task(owner) {
    UseHandlers(ClassHandlers());
    command_ = 2;
    FreeSystemVars();
}

SystemTask::~SystemTask() {
    FreeSystemVars();
}

void SystemTask::RequestQuit() {
    ::RequestQuit();
}

void SystemTask::RequestCloseWindows() {
    BroadcastToDescendants(kTaskMessageCloseWindow, nullptr, 0);
}

void SystemTask::RequestResumeLoaded() {
    BroadcastToDescendants(kTaskMessageResumeLoaded, nullptr, 0);
}

void SystemTask::CmdStart() {
    // A root at the end of the list: it runs last in every walk and no broadcast of the
    // system task reaches it.
    if (CursorTask* cursor = new (std::nothrow) CursorTask(this)) {
        cursor->AttachAsRootLast();
    }
    // StateDelay already runs in this same update, so the count reaches 0 in the 30th update and
    // command 4 runs in the 31st.
    work_[0] = kStartDelayFrames;
    state_ = 2;
}

void SystemTask::StateDelay() {
    if (--work_[0] == 0) {
        command_ = 4;
    }
}

void SystemTask::CmdStartScript() {
    if (ScriptTask* script = AttachBelowOwner(new (std::nothrow) ScriptTask(this))) {
        script->Push();
        script->LoadScript("BaseSys.bin");
        script->SetPos(0, 0);
        script->EnableMessageWindow();
    }
    // Entered even when no script could be made, so the start is not tried again.
    state_ = 4;
}

// The task list and its frame walk: order, attaching during the walk, death and removal,
// pause and hide, messages, commands and states.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/ProbeTask.h"
#include "scene/Task.h"
#include "scene/TaskList.h"

namespace scene_test {
namespace {

using Names = std::vector<std::string>;

// The tasks are probes that write their name into a shared log when updated, drawn and deleted, so
// a test compares whole frames as lists of names.
class TaskTree : public ::testing::Test {
protected:
    void SetUp() override {
        // The log is cleared second, because deleting left-over probes writes to it.
        DeleteAllTasks();
        Log().clear();
    }
    void TearDown() override { DeleteAllTasks(); }

    ProbeTask* Root(const std::string& name) {
        auto* task = new ProbeTask(name);
        task->AttachAsRootLast();
        return task;
    }
    ProbeTask* Child(const std::string& name, Task* parent) {
        auto* task = new ProbeTask(name, parent);
        task->Attach();
        return task;
    }

    // The cast is unchecked, so this works only while the list holds nothing but ProbeTask objects
    // or classes derived from it.
    static Names Order() {
        Names names;
        for (Task* task : GetTaskList()) {
            names.push_back(static_cast<ProbeTask*>(task)->Name());
        }
        return names;
    }

    // The log of one frame.
    static Names RunFrame() {
        Log().clear();
        RunAllTasks();
        return Log();
    }
};

TEST_F(TaskTree, ListIsPreOrderWithTheNewestChildFirst) {
    ProbeTask* p = Root("P");
    Child("A", p);
    Child("B", p);
    ProbeTask* c = Child("C", p);
    ProbeTask* d = Child("D", c);
    // A new child goes directly behind its parent, ahead of its older siblings, and brings its own
    // subtree along. C is the newest and therefore comes first with D, before B and A.
    EXPECT_EQ(Order(), (Names{"P", "C", "D", "B", "A"}));
    EXPECT_EQ(GetTaskList().Count(), 5u);
    EXPECT_EQ(p->GetDepth(), 0);
    EXPECT_EQ(d->GetDepth(), 2);
    EXPECT_EQ(d->GetParent(), c);
    // Only direct children are counted: D belongs to C's count and not to P's.
    EXPECT_EQ(p->GetLivingChildren(), 3);
    EXPECT_EQ(c->GetLivingChildren(), 1);
}

TEST_F(TaskTree, RootsAttachAtEitherEnd) {
    Root("R1");
    auto* first = new ProbeTask("R2");
    first->AttachAsRootFirst();
    Root("R3");
    EXPECT_EQ(Order(), (Names{"R2", "R1", "R3"}));
    EXPECT_EQ(first->GetParent(), nullptr);
}

TEST_F(TaskTree, AttachingTwiceOrToAParentOutsideTheListDoesNothing) {
    ProbeTask* root = Root("R");
    root->AttachAsRootFirst();
    root->AttachAsRootLast();
    EXPECT_EQ(GetTaskList().Count(), 1u);

    // This probe is never attached, so it is a parent outside the list. Attach refuses it, and
    // AttachToParent refuses a null parent in the same way.
    ProbeTask loose("loose");
    auto* orphan = new ProbeTask("orphan", &loose);
    orphan->Attach();
    EXPECT_FALSE(orphan->IsAttached());
    orphan->AttachToParent(nullptr);
    EXPECT_FALSE(orphan->IsAttached());
    // A refused task can still be attached later, here under another parent. The second call finds
    // it in the list and must not count it twice.
    orphan->AttachToParent(root);
    orphan->AttachToParent(root);
    EXPECT_EQ(root->GetLivingChildren(), 1);
    EXPECT_EQ(GetTaskList().Count(), 2u);
}

TEST_F(TaskTree, TaskAttachedBehindDuringTheWalkRunsInTheSameFrame) {
    ProbeTask* p = Root("P");
    p->onUpdate = [](ProbeTask& self) {
        // True only in the first update, so the two new tasks are made once.
        if (!self.GetLivingChildren()) {
            (new ProbeTask("X", &self))->Attach();
            (new ProbeTask("front"))->AttachAsRootFirst();
        }
    };
    // X was put behind P, where the walk still has to pass, and runs at once. The task named front
    // was put before P, so its first turn comes in the next frame.
    EXPECT_EQ(RunFrame(), (Names{"P", "P.draw", "X", "X.draw"}));
    EXPECT_EQ(RunFrame(), (Names{"front", "front.draw", "P", "P.draw", "X", "X.draw"}));
}

TEST_F(TaskTree, KilledSubtreeGoesDeepestFirstOneLevelAFrame) {
    ProbeTask* p = Root("P");
    ProbeTask* c = Child("C", p);
    Child("G", c);
    Root("S");
    // Kill marks the whole subtree at once, so none of it runs again, and a sleep count of -1 goes
    // with being dead. Only the deletion takes several frames.
    p->Kill();
    EXPECT_FALSE(c->IsAlive());
    EXPECT_EQ(c->GetSleepCount(), -1);
    // A dead task is deleted only when it has no child left, so G goes first, then C, then P. The
    // entry for G follows S.draw: deletion comes after the walk.
    EXPECT_EQ(RunFrame(), (Names{"S", "S.draw", "~G"}));
    EXPECT_EQ(RunFrame(), (Names{"S", "S.draw", "~C"}));
    EXPECT_EQ(RunFrame(), (Names{"S", "S.draw", "~P"}));
    EXPECT_EQ(Order(), (Names{"S"}));
}

TEST_F(TaskTree, UpdateEndingTheTaskKeepsItWhileItsChildrenLive) {
    ProbeTask* c = Root("C");
    ProbeTask* g = Child("G", c);
    // Makes the next update end the task. Unlike Kill, this does not reach the child, which goes
    // on living.
    c->keepAlive = false;
    EXPECT_EQ(RunFrame(), (Names{"C", "G", "G.draw"}));  // ended: not drawn
    EXPECT_FALSE(c->IsAlive());
    EXPECT_TRUE(g->IsAlive());
    // C is dead and no longer updated, but it stays in the list as G's parent until G has been
    // killed and deleted.
    EXPECT_EQ(RunFrame(), (Names{"G", "G.draw"}));
    g->Kill();
    EXPECT_EQ(RunFrame(), (Names{"~G"}));
    EXPECT_EQ(RunFrame(), (Names{"~C"}));
    EXPECT_EQ(GetTaskList().Count(), 0u);
}

TEST_F(TaskTree, PauseAndHideNest) {
    ProbeTask* t = Root("T");
    t->SendMessage(kTaskMessagePause, nullptr, 0);
    t->SendMessage(kTaskMessagePause, nullptr, 0);
    t->SendMessage(kTaskMessageResume, nullptr, 0);
    // Pauses are counted: two pauses and one resume leave 1, so the task still sleeps.
    EXPECT_EQ(t->GetSleepCount(), 1);
    EXPECT_EQ(RunFrame(), (Names{"T.draw"}));  // asleep but visible: draws
    t->SendMessage(kTaskMessageResume, nullptr, 0);
    // One resume more than there were pauses. The count stops at 0, so the surplus cannot cancel a
    // later pause.
    t->SendMessage(kTaskMessageResume, nullptr, 0);
    EXPECT_EQ(t->GetSleepCount(), 0);

    t->SendMessage(kTaskMessageHide, nullptr, 0);
    t->SendMessage(kTaskMessageHide, nullptr, 0);
    t->SendMessage(kTaskMessageShow, nullptr, 0);
    // Two hides and one show leave the task hidden. It is still updated but not drawn, the reverse
    // of a pause.
    EXPECT_EQ(RunFrame(), (Names{"T"}));
    t->SendMessage(kTaskMessageShow, nullptr, 0);
    t->SendMessage(kTaskMessageShow, nullptr, 0);
    EXPECT_EQ(t->GetHideCount(), 0);
    EXPECT_EQ(RunFrame(), (Names{"T", "T.draw"}));
}

TEST_F(TaskTree, MessagesGoToTheirHandlersOnlyWhileAlive) {
    ProbeTask* t = Root("T");
    const int record[5] = {1, 2, 3, 4, 5};
    // 77 is what the probe's handler returns, so the handler's result comes back to the sender.
    // The record is handed on as a pointer, together with its size.
    EXPECT_EQ(t->SendMessage(kTaskMessageWindowControl, record, sizeof record), 77);
    EXPECT_EQ(t->lastRecord, record);
    EXPECT_EQ(t->lastSize, sizeof record);
    EXPECT_EQ(t->SendMessage(kTaskMessageNone, record, 0), 0);
    EXPECT_EQ(t->SendMessage(12, record, 0), 0);  // no handler
    EXPECT_EQ(t->SendMessage(16, record, 0), 0);
    EXPECT_EQ(t->SendMessage(255, record, 0), 0);

    t->Kill();
    // Cleared so that a call of the handler would show. A dead task answers 0 without calling it.
    t->lastRecord = nullptr;
    EXPECT_EQ(t->SendMessage(kTaskMessageWindowControl, record, sizeof record), 0);
    EXPECT_EQ(t->lastRecord, nullptr);
    t->SendMessage(kTaskMessageResume, nullptr, 0);
    // A resume must not lift the -1 of a dead task back into the counting range.
    EXPECT_EQ(t->GetSleepCount(), -1);
}

TEST_F(TaskTree, BroadcastReachesTheSubtreeAndSendToChildrenTheChildrenOnly) {
    ProbeTask* p = Root("P");
    ProbeTask* a = Child("A", p);
    ProbeTask* b = Child("B", p);
    ProbeTask* b1 = Child("B1", b);
    ProbeTask* q = Root("Q");
    // Goes through the whole subtree but leaves out the sender. Q is the next root in the list and
    // marks the place where the broadcast has to stop.
    p->BroadcastToDescendants(kTaskMessageHide, nullptr, 0);
    EXPECT_EQ(p->GetHideCount(), 0);
    EXPECT_EQ(a->GetHideCount(), 1);
    EXPECT_EQ(b->GetHideCount(), 1);
    EXPECT_EQ(b1->GetHideCount(), 1);
    EXPECT_EQ(q->GetHideCount(), 0);
    p->SendToChildren(kTaskMessageHide, nullptr, 0);
    // The direct children are now at 2, while the grandchild B1 stays at 1.
    EXPECT_EQ(a->GetHideCount(), 2);
    EXPECT_EQ(b->GetHideCount(), 2);
    EXPECT_EQ(b1->GetHideCount(), 1);
    EXPECT_EQ(q->GetHideCount(), 0);
}

class PauseNoter : public ProbeTask {
public:
    using ProbeTask::ProbeTask;
    // The entry in the log shows that the message arrives through the virtual method. The call to
    // the base class is what raises the sleep count.
    int OnPause(const void* record, std::uint16_t size) override {
        Log().push_back("paused");
        return Task::OnPause(record, size);
    }
};

TEST_F(TaskTree, BaseMessagesCallTheOverrides) {
    auto* t = new PauseNoter("T");
    t->AttachAsRootLast();
    t->SendMessage(kTaskMessagePause, nullptr, 0);
    EXPECT_EQ(Log(), (Names{"paused"}));
    EXPECT_EQ(t->GetSleepCount(), 1);
}

TEST_F(TaskTree, CommandsRunOnceAndStatesEveryFrame) {
    ProbeTask* t = Root("T");
    t->SetCommand(2);
    t->SetState(2);
    // Two updates run command 2 once, since it is set back to 0 after running, and state 2 twice.
    RunFrame();
    RunFrame();
    EXPECT_EQ(t->commandRuns, 1);
    EXPECT_EQ(t->stateRuns, 2);
    EXPECT_EQ(t->GetCommand(), 0);

    // A command written by a command handler is cleared right after it.
    t->SetCommand(3);
    RunFrame();
    RunFrame();
    EXPECT_EQ(t->commandRuns, 1);

    // A command written by a state handler runs at the next update.
    t->SetState(3);
    RunFrame();
    EXPECT_EQ(t->commandRuns, 1);
    RunFrame();
    EXPECT_EQ(t->commandRuns, 2);

    // Entries without a handler do nothing.
    t->SetCommand(200);
    t->SetState(200);
    RunFrame();
    EXPECT_EQ(t->GetCommand(), 0);
    EXPECT_EQ(t->GetState(), 200);
}

TEST_F(TaskTree, ClearChildrenThenWithoutChildrenRunsTwoUpdatesLater) {
    ProbeTask* t = Root("T");
    t->ClearChildrenThen(2);
    // This update enters state 1, which finds no children and notes command 2. The command step of
    // this update is already over, so the command runs in the next one.
    RunFrame();
    EXPECT_EQ(t->commandRuns, 0);
    EXPECT_EQ(t->GetState(), 1);
    RunFrame();
    EXPECT_EQ(t->commandRuns, 1);
}

TEST_F(TaskTree, ClearChildrenThenWaitsUntilTheChildrenAreGone) {
    ProbeTask* p = Root("P");
    ProbeTask* c = Child("C", p);
    Child("G", c);
    p->ClearChildrenThen(2);
    EXPECT_EQ(RunFrame(), (Names{"P", "P.draw", "~G"}));  // killed at this update
    // G and C are deleted in separate frames, as after any kill. C had to wait for G, so P's count
    // reaches 0 only here.
    EXPECT_EQ(RunFrame(), (Names{"P", "P.draw", "~C"}));
    EXPECT_EQ(p->GetLivingChildren(), 0);
    RunFrame();  // state 1 finds no child left
    EXPECT_EQ(p->commandRuns, 0);
    RunFrame();
    EXPECT_EQ(p->commandRuns, 1);
}

TEST_F(TaskTree, SavedCommandAndStateComeBack) {
    ProbeTask* t = Root("T");
    t->SetCommand(5);
    t->SetState(6);
    t->SaveCommandState();
    // Overwrites both values, so that 5 and 6 can only come back from the saved copy.
    t->SetCommand(0);
    t->SetState(1);
    t->RestoreCommandState();
    EXPECT_EQ(t->GetCommand(), 5);
    EXPECT_EQ(t->GetState(), 6);
}

TEST_F(TaskTree, RequestsClimbToTheRoot) {
    ProbeTask* root = Root("R");
    ProbeTask* grandchild = Child("G", Child("C", root));
    // The request is handed from parent to parent and is handled by the task that has none. The
    // sender itself records nothing.
    grandchild->RequestQuit();
    EXPECT_EQ(root->quitRequests, 1);
    EXPECT_EQ(grandchild->quitRequests, 0);
}

TEST_F(TaskTree, DeleteAllTasksDeletesFirstToLastAndEmptiesTheList) {
    ProbeTask* p = Root("P");
    Child("A", p);
    Root("Q");
    DeleteAllTasks();
    // Runs in list order, so the parent P goes before its child A. That is the reverse of a killed
    // subtree, which is deleted from its deepest level up.
    EXPECT_EQ(Log(), (Names{"~P", "~A", "~Q"}));
    EXPECT_EQ(GetTaskList().Count(), 0u);
    // A frame with an empty list is allowed and does nothing.
    EXPECT_EQ(RunFrame(), Names{});
}

}  // namespace
}  // namespace scene_test

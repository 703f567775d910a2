// Message-script commands on the scene's masks and flags and the window's options: the voice
// folder, allowed buttons and actions, the right click, the script a button calls, skipping,
// the passage, and the frames of a timed wait.
#include "msgwin/MessageWindow.h"
#include "msgwin/NovelCommands.h"
#include "scene/AVGVCPManager.h"

namespace {

// The bit n of 66 and 67, nothing outside 0..31.
std::uint32_t ActionBit(int n) {
    return n >= 0 && n < 32 ? 1u << n : 0u;
}

// 65 s: a new voice folder starts a new backlog.
void SetVoiceFolder(NovelCall& call) {
    call.scene.SetVoicePrefix(call.StringIndex());
    call.scene.ClearRecords();
}

// 66 n
void AllowAction(NovelCall& call) {
    const std::uint32_t mask = static_cast<std::uint32_t>(call.scene.GetActionMask());
    call.scene.SetActionMask(static_cast<int>(mask | ActionBit(call.Operand())));
}

// 67 n
void ForbidAction(NovelCall& call) {
    const std::uint32_t mask = static_cast<std::uint32_t>(call.scene.GetActionMask());
    call.scene.SetActionMask(static_cast<int>(mask & ~ActionBit(call.Operand())));
}

// 68
void EnableRightClick(NovelCall& call) {
    call.scene.SetRightClickEnabled(1);
}

// 69
void DisableRightClick(NovelCall& call) {
    call.scene.SetRightClickEnabled(0);
}

// 70 s
void SetAuxTextId(NovelCall& call) {
    call.scene.SetAuxTextId(call.StringIndex());
}

// 72 n
void SetSkipBlock(NovelCall& call) {
    call.scene.SetSkipBlock(call.Operand());
}

// 73 n
void SetPassage(NovelCall& call) {
    call.scene.SetPassage(call.Operand());
}

// 117 s
void SetAuxTextString(NovelCall& call) {
    call.window.SetAuxText(call.StringOperand());
}

// 118 n
void SetAllowedActions(NovelCall& call) {
    call.window.SetAllowedActions(call.Operand());
}

// 119 n
void SetWaitFrames(NovelCall& call) {
    call.window.FrameCounter() = call.Operand();
}

}  // namespace

void AddNovelControlCommands(NovelCommandTable& table) {
    table.Set(65, &SetVoiceFolder);
    table.Set(66, &AllowAction);
    table.Set(67, &ForbidAction);
    table.Set(68, &EnableRightClick);
    table.Set(69, &DisableRightClick);
    table.Set(70, &SetAuxTextId);
    table.Set(72, &SetSkipBlock);
    table.Set(73, &SetPassage);
    table.Set(117, &SetAuxTextString);
    table.Set(118, &SetAllowedActions);
    table.Set(119, &SetWaitFrames);
}

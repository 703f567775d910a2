/*
 * Runs the message script one step at a time and returns the wait code the window acts on.
 * RunNovelScript offers each code word to the file stack first; a word it does not take is looked
 * up in the command table and called with a NovelCall. The command fetches its operands from the
 * same stream of words, so it must read all of them, or the next fetch takes a leftover operand
 * for a command.
 */
#include "msgwin/NovelCommands.h"

#include "msgwin/MessageWindow.h"
#include "scene/AVGVCPManager.h"
#include "scene/NovelFileMgrInfo.h"
#include "scene/ScriptTask.h"

int NovelCall::Operand() {
    return static_cast<int>(files.FetchWord());
}

const std::string& NovelCall::String(int index) const {
    static const std::string empty;
    NovelFile* top = files.Top();
    return top != nullptr ? top->GetString(static_cast<std::uint32_t>(index)) : empty;
}

void NovelCall::Push(int value) {
    if (NovelFile* top = files.Top()) {
        top->Push(static_cast<std::uint32_t>(value));
    }
}

int NovelCall::Pop() {
    NovelFile* top = files.Top();
    return top != nullptr ? static_cast<int>(top->Pop()) : 0;
}

// The table is filled once, on the first call, and shared afterwards.
const NovelCommandTable& NovelCommands() {
    static const NovelCommandTable table = [] {
        NovelCommandTable commands;
        AddNovelValueCommands(commands);
        AddNovelSoundCommands(commands);
        AddNovelControlCommands(commands);
        AddNovelPageCommands(commands);
        AddNovelBackgroundCommands(commands);
        AddNovelLayerCommands(commands);
        AddNovelChoiceCommands(commands);
        AddNovelFlagCommands(commands);
        return commands;
    }();
    return table;
}

std::uint32_t MessageWindow::RunNovelScript() {
    NovelFileMgrInfo& files = CurrentNovelFileMgrInfo();
    NovelFile* top = files.Top();
    // No file left to run: the scene is over.
    if (top == nullptr) {
        return kNovelWaitEnd;
    }
    top->ResetFields();
    NovelCall call{*this, files, CurrentAVGVCPManager()};
    // Only what this step's instructions recorded counts: a step without one waits for nothing.
    std::uint32_t result = 0;
    // As a scene script's step: a script looping without a 0 word yields after the budget.
    std::uint32_t budget = ScriptTask::kWordBudget;
    for (std::uint32_t word = files.FetchWord(); word != 0 && budget != 0;
         word = files.FetchWord(), --budget) {
        if (files.ExecCommand(word) == 1) {
            // Words from kNovelJumpFile up leave the recorded result alone. A result does not stop
            // the loop, so a later one replaces it before the 0 word.
            if (word < kNovelJumpFile) {
                result = files.GetResult();
            }
            continue;
        }
        if (NovelCommand command = NovelCommands().Find(word)) {
            command(call);
        }
    }
    return result;
}

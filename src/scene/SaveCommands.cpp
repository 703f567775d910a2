// Scene commands that save and load, each jumping to its label when it fails. The save or
// slot number is held in a game variable; an unbound variable fails too.
#include "save/SaveSlot.h"
#include "scene/SceneCommandFamilies.h"
#include "scene/ScriptTask.h"
#include "scene/ScriptVariables.h"

namespace {

template <BlockFileResult (*Operation)(int)>
void SaveOrLoad(ScriptTask& task) {
    const auto variable = static_cast<int>(task.FetchOperand());
    const std::uint32_t label = task.FetchOperand();
    const int* number = VarPtr(kVariableGame, variable);
    if (number == nullptr || Operation(*number) != kBlockFileDone) {
        task.Machine().JumpMain(label);
    }
}

}  // namespace

void AddSaveCommands(SceneCommandTable& table) {
    table.Set('Z', &SaveOrLoad<&SaveGame>);
    table.Set('[', &SaveOrLoad<&LoadGame>);
    table.Set('\\', &SaveOrLoad<&SaveGameMemory>);
    table.Set(']', &SaveOrLoad<&LoadGameMemory>);
}

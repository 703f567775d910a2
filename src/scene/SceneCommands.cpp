#include "scene/SceneCommands.h"

#include "scene/SceneCommandFamilies.h"

void SceneCommandTable::Set(std::uint32_t word, SceneCommand command) {
    if (word >= kFirstSceneCommand && word <= kLastSceneCommand) {
        commands_[word - kFirstSceneCommand] = command;
    }
}

SceneCommand SceneCommandTable::Find(std::uint32_t word) const {
    return word >= kFirstSceneCommand && word <= kLastSceneCommand
               ? commands_[word - kFirstSceneCommand]
               : nullptr;
}

const SceneCommandTable& SceneCommands() {
    static const SceneCommandTable table = [] {
        SceneCommandTable commands;
        AddFlowCommands(commands);
        AddSystemCommands(commands);
        AddSaveCommands(commands);
        AddScreenCommands(commands);
        AddSoundCommands(commands);
        AddFlagCommands(commands);
        AddVariableCommands(commands);
        AddTextCommands(commands);
        AddTextureCommands(commands);
        AddSummaryCommands(commands);
        AddPartCommands(commands);
        return commands;
    }();
    return table;
}

/*
 * Builds the command table on the first call by passing an empty one through the families in turn.
 * The static local keeps the result, so the build runs once and later calls return the same table.
 */
#include "scene/SceneCommands.h"

#include "scene/SceneCommandFamilies.h"

const SceneCommandTable& SceneCommands() {
    static const SceneCommandTable table = [] {
        SceneCommandTable commands;
        AddFlowCommands(commands);
        AddSystemCommands(commands);
        AddSaveCommands(commands);
        AddScreenCommands(commands);
        AddWindowCommands(commands);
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

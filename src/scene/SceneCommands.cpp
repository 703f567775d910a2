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
        AddTextureCommands(commands);
        return commands;
    }();
    return table;
}

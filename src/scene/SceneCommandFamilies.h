// Every family of scene commands, one file each; SceneCommands() calls them in this order.
#pragma once

#include "scene/SceneCommands.h"

// Cancel label, message windows, child scripts, the wait count.
void AddFlowCommands(SceneCommandTable& table);
// The system variables and the cursor images.
void AddSystemCommands(SceneCommandTable& table);
// Saves and loads to files and memory slots.
void AddSaveCommands(SceneCommandTable& table);
// The overlay image and the tint layers with their fades.
void AddScreenCommands(SceneCommandTable& table);

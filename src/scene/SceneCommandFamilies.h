// Every family of scene commands, one file each; SceneCommands() calls them in this order.
#pragma once

#include "scene/SceneCommands.h"

// Cancel label, message windows, child scripts, the wait count.
void AddFlowCommands(SceneCommandTable& table);
// The system variables, the cursor images and the screen mode.
void AddSystemCommands(SceneCommandTable& table);
// Saves and loads to files and memory slots.
void AddSaveCommands(SceneCommandTable& table);
// The overlay image and the tint layers with their fades.
void AddScreenCommands(SceneCommandTable& table);
// The message window's set-up: buttons, variables, call names, speeds, voice extension, and
// the messages and font reload that reach an open window.
void AddWindowCommands(SceneCommandTable& table);
// Music and sound effects.
void AddSoundCommands(SceneCommandTable& table);
// Read flags and CG flags.
void AddFlagCommands(SceneCommandTable& table);
// Script strings, pair groups, variable names, random numbers, skipped operands.
void AddVariableCommands(SceneCommandTable& table);
// Text planes of the text surfaces.
void AddTextCommands(SceneCommandTable& table);
// Images and cut tables into texture slots.
void AddTextureCommands(SceneCommandTable& table);
// The save summary's fields.
void AddSummaryCommands(SceneCommandTable& table);
// Menu parts: making them and the part commands.
void AddPartCommands(SceneCommandTable& table);

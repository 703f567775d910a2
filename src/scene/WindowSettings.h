// The message window's settings that scene scripts make before a window opens: its button
// declarations, the two window variables, the script names its buttons may call, the typing
// delays, the voice file extension and a request to reload the text font. They live for the
// whole process; the window reads them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct WindowButtonDef {
    std::string script;
    int enableMask = 0;        // the window-button bits this button stands for
    int homeX = 0, homeY = 0;  // where it rests slid in
    int outX = 0, outY = 0;    // where it rests slid out
};

// The declaration's slide positions also go to the scene state (buttons 0 to 15 only).
void AddWindowButton(const std::string& script, int enableMask, int homeX, int homeY, int outX,
                     int outY);
const std::vector<WindowButtonDef>& WindowButtonDefs();

// Entry 0 receives the button mask, entry 1 a scene image's value. Entries other than 0 and 1
// are ignored, and so is a variable number outside the game variables.
inline constexpr int kWindowVariableCount = 2;
void SetWindowVariableIndex(int entry, int number);
void SetWindowVariable(int entry, int value);
// 0 for an entry or a number without a variable.
int GetWindowVariable(int entry);

void AddCallScriptName(const std::string& name);
// Null for an index outside the list.
const std::string* GetCallScriptName(int index);

// Delays in frames per character, by the speed index of the settings.
void AddMessageSpeed(int frames);
// 0 for an index that, taken as unsigned, is not below the entry count.
int GetMessageSpeed(int index);

void SetVoiceExtension(const std::string& extension);
const std::string& GetVoiceExtension();

void RequestFontReload();
// The pending request, cleared.
int TakeFontReloadRequest();

// Every list emptied, the variables unbound, the extension "" and no request: for tests.
void ResetWindowSettings();

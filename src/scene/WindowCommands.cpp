// Scene commands that set up the message window before it opens: its buttons, its variables,
// the scripts its buttons call, the typing speeds, the voice extension, and the messages and
// font reload that reach an open window.
#include "scene/SceneCommandFamilies.h"
#include "scene/ScriptTask.h"
#include "scene/WindowSettings.h"

namespace {

int Operand(ScriptTask& task) {
    return static_cast<int>(task.FetchOperand());
}

// 'L' s, enable, homeX, homeY, outX, outY
void AddButton(ScriptTask& task) {
    const std::string script = task.FetchStringOperand();
    int values[5];
    for (int& value : values) {
        value = Operand(task);
    }
    AddWindowButton(script, values[0], values[1], values[2], values[3], values[4]);
}

// 'M' entry, number
void BindWindowVariable(ScriptTask& task) {
    const int entry = Operand(task);
    SetWindowVariableIndex(entry, Operand(task));
}

// 'O' s
void AddCallName(ScriptTask& task) {
    AddCallScriptName(task.FetchStringOperand());
}

// 'Q' n
void AddSpeed(ScriptTask& task) {
    AddMessageSpeed(Operand(task));
}

// 'S' a, b, c, d, e
void SendWindowControl(ScriptTask& task) {
    int values[5];
    for (int& value : values) {
        value = Operand(task);
    }
    task.SendWindowControl(values[0], values[1], values[2], values[3], values[4]);
}

// 'T'
void ReloadFont(ScriptTask&) {
    RequestFontReload();
}

// 'U' s
void VoiceExtension(ScriptTask& task) {
    SetVoiceExtension(task.FetchStringOperand());
}

}  // namespace

void AddWindowCommands(SceneCommandTable& table) {
    table.Set('L', &AddButton);
    table.Set('M', &BindWindowVariable);
    table.Set('O', &AddCallName);
    table.Set('Q', &AddSpeed);
    table.Set('S', &SendWindowControl);
    table.Set('T', &ReloadFont);
    table.Set('U', &VoiceExtension);
}

// Message-script commands that build the choice records and the point-choice regions that wait
// codes 4 and 5 then show.
#include "input/InputState.h"
#include "msgwin/MessageWindow.h"
#include "msgwin/NovelCommands.h"
#include "scene/AVGVCPManager.h"
#include "scene/ScriptVariables.h"

namespace {

// 102
void BeginChoices(NovelCall& call) {
    call.scene.ClearChoices();
    call.scene.SetChoicePos(GetSystemVar(37), GetSystemVar(38));
    call.scene.SetChoiceDefaultLabel(-1);
    call.window.SetMoveMouseToChoices(1);
    call.window.SetSingleChoice(0);
}

// 103 n
void SetMouseToChoices(NovelCall& call) {
    call.window.SetMoveMouseToChoices(call.Operand() != 0 ? 1 : 0);
}

// 104 x, y
void SetChoicePos(NovelCall& call) {
    const int x = call.Operand();
    call.scene.SetChoicePos(x, call.Operand());
}

// 105 label
void SetChoiceDefault(NovelCall& call) {
    call.scene.SetChoiceDefaultLabel(call.Operand());
}

// 106
void ChoicePosAtMouse(NovelCall& call) {
    int x = 0;
    int y = 0;
    GetMousePosition(&x, &y);
    call.scene.SetChoicePos(x, y);
}

// 107 s, label; 115 key, label (a region's key is a map attribute value)
void AddTextChoice(NovelCall& call) {
    const int text = call.Operand();
    call.scene.AddTextChoice(text, call.Operand());
}

// 108 label, x, y, w, h, p, q, a0, a1, a2, a3
void AddImageChoice(NovelCall& call) {
    int v[11];
    for (int& value : v) {
        value = call.Operand();
    }
    call.scene.AddImageChoice(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10]);
}

// 110
void EnableSingleChoice(NovelCall& call) {
    call.window.SetSingleChoice(1);
}

// 111 s
void LoadMap(NovelCall& call) {
    call.scene.LoadScriptResource(MapAttributeFile, 0, call.StringIndex());
    call.scene.SetMapFlag(0);
}

// 112 n
void SetMapFlag(NovelCall& call) {
    call.scene.SetMapFlag(call.Operand());
}

// 113
void BeginPointChoice(NovelCall& call) {
    call.scene.ClearChoices();
    call.scene.SetMapMissValue(-1);
}

// 114 label
void SetMapMissLabel(NovelCall& call) {
    call.scene.SetMapMissValue(call.Operand());
}

}  // namespace

void AddNovelChoiceCommands(NovelCommandTable& table) {
    table.Set(102, &BeginChoices);
    table.Set(103, &SetMouseToChoices);
    table.Set(104, &SetChoicePos);
    table.Set(105, &SetChoiceDefault);
    table.Set(106, &ChoicePosAtMouse);
    table.Set(107, &AddTextChoice);
    table.Set(108, &AddImageChoice);
    table.Set(110, &EnableSingleChoice);
    table.Set(111, &LoadMap);
    table.Set(112, &SetMapFlag);
    table.Set(113, &BeginPointChoice);
    table.Set(114, &SetMapMissLabel);
    table.Set(115, &AddTextChoice);
}

// Scene commands of the save summary: which game values a save carries for the save list.
#include "save/SaveSlot.h"
#include "save/SummaryFields.h"
#include "scene/SceneCommandFamilies.h"
#include "scene/ScriptTask.h"

namespace {

// 'H'
void ClearSummary(ScriptTask&) {
    ClearSummaryFields();
}

// 'I' kind, index
void AddSummary(ScriptTask& task) {
    const auto kind = static_cast<int>(task.FetchOperand());
    AddSummaryField(kind, static_cast<int>(task.FetchOperand()));
}

// 'J'
void SizeSummary(ScriptTask&) {
    CurrentSaveSlot().SizeSummary();
}

}  // namespace

void AddSummaryCommands(SceneCommandTable& table) {
    table.Set('H', &ClearSummary);
    table.Set('I', &AddSummary);
    table.Set('J', &SizeSummary);
}

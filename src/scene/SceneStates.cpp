/*
 * Keeps two scene-state managers, one per save slot index, and registers them with the save code
 * by pointer; the current slot index picks the one in use.
 */
#include "save/SaveSlot.h"
#include "save/SummaryFields.h"
#include "scene/AVGVCPManager.h"
#include "scene/NovelFileMgrInfo.h"
#include "scene/ScriptVariables.h"

std::array<AVGVCPManager, 2>& AVGVCPManagers() {
    static std::array<AVGVCPManager, 2> managers;
    return managers;
}

AVGVCPManager& CurrentAVGVCPManager() {
    return AVGVCPManagers()[static_cast<std::size_t>(CurrentSlotIndex())];
}

void InstallSceneStates() {
    for (int i = 0; i < 2; ++i) {
        AVGVCPManager& manager = AVGVCPManagers()[static_cast<std::size_t>(i)];
        InstallSceneState(i, &manager, &manager.TextsBlock());
    }
    // The lambda looks the manager up when it is called, so it clears the records of the slot
    // current at that time.
    SetNovelRecordsClearer([] { CurrentAVGVCPManager().ClearRecords(); });
}

void InstallSavedSets(int variableCount) {
    SetNovelVariableCount(variableCount);
    for (int set = 0; set < 2; ++set) {
        InstallSavedSet(set, &NovelFileMgrInfoOfSet(set), nullptr);
    }
    SetSummaryVariableLookup(&VarPtr);
    InstallSceneStates();
}

void ResetSceneStates() {
    for (AVGVCPManager& manager : AVGVCPManagers()) {
        manager.Reset();
    }
}

/*
 * Two sets of saved state take turns: saves serialise the current one and loads parse into the
 * other, so the running game's blocks stay untouched until SwapSlots flips the index. Blocks have
 * to be installed before Bind, which hands the non-null ones to the slot's block file; a later
 * install reaches that file only through another Bind. The installed pointers, the two slots and
 * the current index are shared by the whole program.
 */
#include "save/SaveSlot.h"

#include <cstdint>
#include <string>

#include "save/BlockFileKey.h"
#include "save/GameVariableBlock.h"
#include "save/SaveFileName.h"
#include "save/SummaryFields.h"

namespace {

struct SavedSet {
    GameVariableBlock* messageScriptState = nullptr;
    NamedBlock* sceneState = nullptr;
    NamedBlock* backlogTexts = nullptr;
};

// The static is built on the first call, so an install may run before this file's other statics
// exist.
std::array<SavedSet, 2>& SavedSets() {
    static std::array<SavedSet, 2> sets;
    return sets;
}

int& CurrentIndex() {
    static int index = 0;
    return index;
}

bool IsSetIndex(int index) {
    return index == 0 || index == 1;
}

constexpr int kLastSaveNumber = 999;

}  // namespace

SaveSlot::SaveSlot() {
    file_.SetKey(SharedKeyBlob());
    // A save lacking one half would leave the stale other half of this set beside the loaded
    // one.
    file_.RequireRegisteredBlocks(true);
}

void SaveSlot::Bind(int index) {
    if (!IsSetIndex(index)) {
        return;
    }
    // Kept even when nothing is installed yet, because GetVariables looks the block up through
    // this index on each call.
    index_ = index;
    const SavedSet& set = SavedSets()[static_cast<std::size_t>(index)];
    if (set.messageScriptState != nullptr) {
        set.messageScriptState->AllocVariables();
        Register(set.messageScriptState, "NovelFileMgrInfo");
    }
    if (set.sceneState != nullptr) {
        Register(set.sceneState, "AVGVCPManager");
    }
    if (set.backlogTexts != nullptr) {
        Register(set.backlogTexts, "BacklogTexts");
    }
}

// The summary must be filled before the write, since the block file stores whatever bytes it holds
// at that moment.
BlockFileResult SaveSlot::SaveFile(const char* name) {
    FillSummary();
    return file_.SaveFile(InProgramFolder(name).c_str());
}

BlockFileResult SaveSlot::LoadFile(const char* name) {
    return file_.LoadFile(InProgramFolder(name).c_str());
}

int* SaveSlot::GetVariables() {
    GameVariableBlock* block = SavedSetVariables(index_);
    return block != nullptr ? block->GetVariables() : nullptr;
}

int SaveSlot::GetVariableCount() {
    GameVariableBlock* block = SavedSetVariables(index_);
    return block != nullptr && block->GetVariables() != nullptr ? block->GetVariableCount() : 0;
}

void SaveSlot::SizeSummary() {
    const std::size_t fields = SummaryFields().size();
    // A product beyond 32 bits becomes size 0, which allocates nothing, instead of wrapping to a
    // short buffer.
    file_.AllocSummary(fields <= UINT32_MAX / 4 ? static_cast<std::uint32_t>(fields * 4) : 0);
}

void SaveSlot::FillSummary() {
    std::uint8_t* summary = file_.Summary();
    const std::size_t size = file_.SummarySize();
    const std::vector<SummaryField>& fields = SummaryFields();
    // Only whole 4-byte fields are written. With a 12-byte summary and four fields, k = 3 would
    // need 16 bytes, so fields added after SizeSummary are left out; without a summary the loop
    // ends at once.
    for (std::size_t k = 0; k < fields.size() && 4 * k + 4 <= size; ++k) {
        const int* variable = LookupSummaryVariable(fields[k].kind, fields[k].index);
        const auto value = static_cast<std::uint32_t>(variable != nullptr ? *variable : 0);
        for (int i = 0; i < 4; ++i) {
            // Low byte first: 0x01020304 is stored as 04 03 02 01.
            summary[4 * k + i] = static_cast<std::uint8_t>(value >> (8 * i));
        }
    }
}

std::array<SaveSlot, 2>& SaveSlots() {
    static std::array<SaveSlot, 2> slots;
    return slots;
}

int CurrentSlotIndex() {
    return CurrentIndex();
}

void SetCurrentSlotIndex(int index) {
    if (IsSetIndex(index)) {
        CurrentIndex() = index;
    }
}

SaveSlot& CurrentSaveSlot() {
    return SaveSlots()[static_cast<std::size_t>(CurrentIndex())];
}

SaveSlot& OtherSaveSlot() {
    return SaveSlots()[static_cast<std::size_t>(1 - CurrentIndex())];
}

void InstallSavedSet(int index, GameVariableBlock* messageScriptState, NamedBlock* sceneState) {
    if (IsSetIndex(index)) {
        // Replaces the whole set, so backlog texts installed earlier are dropped;
        // InstallSceneState has to come after this call to keep them.
        SavedSets()[static_cast<std::size_t>(index)] =
            SavedSet{messageScriptState, sceneState, nullptr};
    }
}

void InstallSceneState(int index, NamedBlock* sceneState, NamedBlock* backlogTexts) {
    if (IsSetIndex(index)) {
        SavedSet& set = SavedSets()[static_cast<std::size_t>(index)];
        set.sceneState = sceneState;
        set.backlogTexts = backlogTexts;
    }
}

GameVariableBlock* SavedSetVariables(int index) {
    return IsSetIndex(index) ? SavedSets()[static_cast<std::size_t>(index)].messageScriptState
                             : nullptr;
}

BlockFileResult SaveGame(int number) {
    // The file name keeps only three digits, so 1000 would otherwise overwrite save 000.
    if (number < 0 || number > kLastSaveNumber) {
        return kBlockFileCannotOpen;
    }
    return CurrentSaveSlot().SaveFile(SaveFileName(number).c_str());
}

BlockFileResult LoadGame(int number) {
    if (number < 0 || number > kLastSaveNumber) {
        return kBlockFileCannotOpen;
    }
    // A successful load is not yet visible to the game; the caller still has to run SwapSlots.
    return OtherSaveSlot().LoadFile(SaveFileName(number).c_str());
}

BlockFileResult SaveGameMemory(int index) {
    return CurrentSaveSlot().SaveMemory(index);
}

BlockFileResult LoadGameMemory(int index) {
    return OtherSaveSlot().LoadMemory(index);
}

void SwapSlots() {
    // The index flips first, so an OnLoaded that asks for the current slot gets the newly loaded
    // set.
    CurrentIndex() = 1 - CurrentIndex();
    CurrentSaveSlot().NotifyLoaded();
}

// Each slot keeps its own index_, but its blocks must be installed and bound again before it can
// save them.
void ResetSaveSlots() {
    for (SaveSlot& slot : SaveSlots()) {
        slot.Release();
    }
    SavedSets() = {};
    CurrentIndex() = 0;
}

// The two sets of saved state. Each set is a SaveSlot (a keyed block file) with the set's
// message-script state ("NovelFileMgrInfo", which owns the game variables) and scene state
// ("AVGVCPManager") registered in it. The current set is the running game and saves are
// written from it; loads go into the other set, which SwapSlots makes current later.
#pragma once

#include <array>

#include "save/BlockFile.h"
#include "save/BlockFileResult.h"

class GameVariableBlock;
class NamedBlock;

class SaveSlot {
public:
    // Keys the block file with the shared key.
    SaveSlot();
    virtual ~SaveSlot() = default;

    virtual void NotifyLoaded() { file_.NotifyLoaded(); }
    virtual void Register(NamedBlock* block, const char* name) { file_.Register(block, name); }
    virtual NamedBlock* FindRegistered(const char* name) { return file_.FindRegistered(name); }
    virtual void Unregister(const char* name) { file_.Unregister(name); }

    // Becomes set index: the set's game variables are allocated and its installed blocks
    // registered, "NovelFileMgrInfo" first, then "AVGVCPManager" and "BacklogTexts".
    void Bind(int index);
    // Forgets every block and the summary.
    void Release() { file_.Reset(); }

    // Names are joined onto the program folder.
    BlockFileResult SaveFile(const char* name);
    BlockFileResult LoadFile(const char* name);
    // A memory save carries the summary as it stands; it is not refilled.
    BlockFileResult SaveMemory(int index) { return file_.SaveSlot(index); }
    BlockFileResult LoadMemory(int index) { return file_.LoadSlot(index); }

    // The set's game variables; null before a message-script state is installed.
    int* GetVariables();
    int GetVariableCount();

    // A zeroed summary of 4 bytes per summary field.
    void SizeSummary();
    // Each field's current value at 4 x its position, as far as the summary reaches; a field
    // whose variable does not exist stores 0.
    void FillSummary();

    int Index() const { return index_; }
    BlockFile& File() { return file_; }

private:
    int index_ = 0;
    BlockFile file_;
};

std::array<SaveSlot, 2>& SaveSlots();
int CurrentSlotIndex();
void SetCurrentSlotIndex(int index);
SaveSlot& CurrentSaveSlot();
SaveSlot& OtherSaveSlot();

// The blocks of set index (0 or 1), owned by the scene subsystem; Bind registers them.
void InstallSavedSet(int index, GameVariableBlock* messageScriptState, NamedBlock* sceneState);
// The scene half alone, and the optional block of its backlog's texts; the message-script
// half stays as installed.
void InstallSceneState(int index, NamedBlock* sceneState, NamedBlock* backlogTexts = nullptr);
GameVariableBlock* SavedSetVariables(int index);

// Save numbers run from 0 to 999; any other number is refused with 2.
BlockFileResult SaveGame(int number);
BlockFileResult LoadGame(int number);
BlockFileResult SaveGameMemory(int index);
BlockFileResult LoadGameMemory(int index);

// The other set becomes current, and its blocks are told, in registration order.
void SwapSlots();

// Both sets released and uninstalled, set 0 current: for tests.
void ResetSaveSlots();

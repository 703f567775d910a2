/*
 * Keeps one keyed block file for the settings and runs the start-up and shutdown of saved state
 * around it. LoadConfig must come after the saved sets are installed, since binding finds only
 * installed blocks.
 */
#include "save/ConfigFile.h"

#include "save/BlockFile.h"
#include "save/BlockFileKey.h"
#include "save/GameVariableBlock.h"
#include "save/SaveFileName.h"
#include "save/SaveSlot.h"
#include "save/SummaryFields.h"

BlockFile& ConfigFile() {
    static BlockFile file;
    return file;
}

void LoadConfig() {
    // The key is set before the load, which needs it to read the file.
    ConfigFile().SetKey(SharedKeyBlob());
    SetCurrentSlotIndex(0);
    LoadConfigFile("cfg.cfg");
    SaveSlots()[0].Bind(0);
    SaveSlots()[1].Bind(1);
    // Bind has allocated set 0's variables by now, so there is an array to make global; with no
    // set installed the step is skipped.
    if (GameVariableBlock* variables = SavedSetVariables(0)) {
        variables->BindVariables();
    }
}

BlockFileResult LoadConfigFile(const char* name) {
    return ConfigFile().LoadFile(InProgramFolder(name).c_str());
}

BlockFileResult SaveConfig(const char* name) {
    return ConfigFile().SaveFile(InProgramFolder(name).c_str());
}

void ReleaseConfig() {
    ClearSummaryFields();
    ConfigFile().Reset();
    for (SaveSlot& slot : SaveSlots()) {
        slot.Release();
    }
}

int* ConfigValue(const char* name, int defaultValue) {
    if (name == nullptr) {
        return nullptr;
    }
    BlockFile& file = ConfigFile();
    DataBlock* block = file.FindBlock(name);
    if (block != nullptr && block->GetData() != nullptr && block->GetDataSize() >= 4) {
        // The caller gets the block's own bytes, so writing through the pointer changes what the
        // next SaveConfig stores.
        return reinterpret_cast<int*>(block->GetData());
    }
    std::uint8_t* data = file.AllocBlock(name, 4);
    if (data == nullptr) {
        return nullptr;
    }
    int* value = reinterpret_cast<int*>(data);
    *value = defaultValue;
    return value;
}

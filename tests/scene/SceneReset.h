// Every process-wide table of the scene, the saves and the script machine back at its start,
// and the two assemblers for scripts written as source; without the test framework, so the
// fuzz targets use them too.
#pragma once

#include <string_view>

#include "Assembler.h"
#include "GameCommands.h"
#include "draw2d/ModalLayer.h"
#include "save/ConfigFile.h"
#include "save/MemorySlotTable.h"
#include "save/SaveSlot.h"
#include "save/SummaryFields.h"
#include "scene/MessageWindowHooks.h"
#include "scene/NovelFileMgrInfo.h"
#include "scene/ScriptTables.h"
#include "scene/ScriptVariables.h"
#include "scene/TaskList.h"
#include "vcp/VCPGlobals.h"

namespace scene_test {

inline vcpasm::Assembly AssembleScene(std::string_view source) {
    vcpasm::AssemblyOptions options;
    options.mnemonics = &vcpasm::SceneMnemonics();
    return vcpasm::Assemble(source, options);
}

inline vcpasm::Assembly AssembleMessage(std::string_view source) {
    vcpasm::AssemblyOptions options;
    options.mnemonics = &vcpasm::MessageMnemonics();
    return vcpasm::Assemble(source, options);
}

inline void ResetSceneState() {
    DeleteAllTasks();
    ResetLayerStack();
    ReleaseNovelFileMgrInfos();
    ResetSaveSlots();
    ReleaseConfig();
    ClearScriptTables();
    FreeSystemVars();
    SetNovelVariableCount(0);
    SetNovelRecordsClearer(nullptr);
    SetMessageWindowHooks({});
    SetSummaryVariableLookup(nullptr);
    MemorySlotTable::Instance().Clear();
    VCPResetGlobals();
}

}  // namespace scene_test

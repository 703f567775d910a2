// The saved state of a running scene: a save file whose "NovelFileMgrInfo", "AVGVCPManager" and
// (when given) "BacklogTexts" blocks hold the input is loaded through the save path into the
// inactive set, which is then made current (its resources restored, its backlog's texts
// completed), drawn for a frame and resumed for a bounded number of message-script words;
// words the message window would execute are passed over.
#include <string_view>

#include "HeadlessDevice.h"
#include "SavedStateFiles.h"
#include "draw2d/Drawable.h"
#include "draw2d/RenderList.h"
#include "save/BlockFile.h"
#include "save/BlockFileKey.h"
#include "save/ConfigFile.h"
#include "save/SaveFileName.h"
#include "save/SaveSlot.h"
#include "scene/AVGVCPManager.h"
#include "scene/NovelFileMgrInfo.h"
#include "vcp/VCPGlobals.h"

namespace {

constexpr int kSaveNumber = 1;
constexpr int kMostWords = 5000;

void StartOnce() {
    fuzz::StartDeviceOnce();
    static const bool ready = [] {
        return fuzz::WriteSavedSceneFiles(fuzz::Folder()) &&
               GetRenderList().Init(RenderList::kDrawPriority) == 1;
    }();
    FUZZ_CHECK(ready);
}

// Both sets as the game's start-up binds them, over states emptied of the previous input; the
// texture slots that saved resources fill are emptied too (a failed load empties a slot).
void BindFreshSets() {
    fuzz::EmptyTextureSlots(6, 12);
    ReleaseNovelFileMgrInfos();
    ResetSaveSlots();
    ReleaseConfig();
    ResetSceneStates();
    VCPResetGlobals();
    InstallSavedSets(512);
    LoadConfig();
}

bool WriteSaveFile(const fuzz::SavedStateBlocks& blocks) {
    BlockFile file;
    file.SetKey(SharedKeyBlob());
    const std::pair<const char*, fuzz::Input> named[] = {{"NovelFileMgrInfo", blocks.messageScript},
                                                         {"AVGVCPManager", blocks.scene},
                                                         {"BacklogTexts", blocks.backlogTexts}};
    for (const auto& [name, bytes] : named) {
        if (bytes.empty() && std::string_view(name) == "BacklogTexts") {
            continue;
        }
        std::uint8_t* data = file.AllocBlock(name, static_cast<std::uint32_t>(bytes.size()));
        if (data == nullptr) {
            return false;
        }
        std::copy(bytes.begin(), bytes.end(), data);
    }
    std::vector<std::uint8_t> image;
    if (file.BuildImage(image) != kBlockFileDone) {
        return false;
    }
    fuzz::Folder().WriteHostFile(SaveFileName(kSaveNumber), image);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StartOnce();
    BindFreshSets();
    if (!WriteSaveFile(fuzz::SplitSavedState(fuzz::Bounded(data, size)))) {
        return 0;
    }
    if (LoadGame(kSaveNumber) != kBlockFileDone) {
        FUZZ_CHECK(CurrentSlotIndex() == 0);
        return 0;
    }
    SwapSlots();
    FUZZ_CHECK(CurrentSlotIndex() == 1);

    RenderList& list = GetRenderList();
    list.Update();
    CurrentAVGVCPManager().DrawLayers(0, 0);
    if (BeginFrame(0, 0, 0) >= 0) {
        DrawAll();
        EndFrame();
    }

    NovelFileMgrInfo& messageScript = CurrentNovelFileMgrInfo();
    for (int step = 0; step < kMostWords && messageScript.Top() != nullptr; ++step) {
        const std::uint32_t next = messageScript.FetchWord();
        if (next != 0) {
            messageScript.ExecCommand(next);
        }
    }
    return 0;
}

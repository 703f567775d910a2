// The scene half of a set of saved state, the named block "AVGVCPManager": the images, music
// and map files the message script loaded (so that a loaded game loads them again), the
// backlog, the choice records on screen, four fading image layers and the message window's
// scene members. The running game works on CurrentAVGVCPManager.
//
// Data of the block: G, N, M (u32 each); G resource groups, each its kind (i32), entry count E
// (u32) and E entries of slot (i32), name length L (u32) and L name bytes; N backlog entries
// (12 bytes each); the four layer records (112 bytes); the scene block (432 bytes); M choice
// records (48 bytes each).
//
// Indexes that scripts or save files give are checked: a layer outside 0..3, a button outside
// 0..15, a background slot outside 0..1 or a layer-image slot outside 0..3 does nothing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "save/NamedBlock.h"
#include "scene/BacklogTextsBlock.h"
#include "scene/MapAttributes.h"
#include "scene/SceneRecords.h"

class AVGVCPManager : public NamedBlock {
public:
    static constexpr int kLayerCount = 4;
    static constexpr int kButtonCount = 16;
    // Layer i shows texture slot kFirstLayerSlot + i.
    static constexpr int kFirstLayerSlot = 7;

    AVGVCPManager();
    // Back to the state of construction; the name stays.
    void Reset();

    // Block operations. The data is reached only through Write and CopyFrom.
    std::uint8_t* Alloc(std::uint32_t) override { return nullptr; }
    std::uint8_t* GetData() override { return nullptr; }
    std::uint32_t GetDataSize() const override;
    void Write(ByteWriter& out) const override;
    // True when the source's data is one whole, well-formed scene state.
    bool CanCopyFrom(NamedBlock& source) override;
    // Rebuilds groups, backlog, layers, scene block and choices from the source's data. A
    // source without data, or with data that is not well formed, changes nothing.
    void CopyFrom(NamedBlock& source) override;
    // The set became current: every recorded resource is loaded again, and backlog entries
    // whose texts the load did not bring (a save without them) take them from the running
    // message-script file.
    void OnLoaded() override;
    // Resource groups, backlog and choices emptied; layers, scene block and map stay.
    void ClearAll();
    // All layer words 0, scene image id -1.
    void ResetLayers();

    // Resources. Loads give 1 on success and 0 on failure; an unknown kind gives 0.
    int LoadResource(int kind, int slot, const char* name);
    void RecordResource(int kind, int slot, const char* name);
    // Loads the string of the running message-script file and records it when it loaded.
    int LoadScriptResource(int kind, int slot, int stringIndex);
    // Every entry, group by group, results ignored; then the scene image of the saved id,
    // whose result is returned (0 when the id has no text).
    int RestoreResources();
    void SetSceneImage(int id, int value);
    void LoadSceneImage(int id);
    const std::vector<ResourceGroup>& ResourceGroups() const { return groups_; }

    // Layers.
    void ShowLayer(int i);
    void HideLayer(int i);
    void SetLayerPos(int i, int x, int y);
    void SetLayerDepth(int i, int depth);
    // alpha 0 to 255; step 16.16 per drawn frame.
    void SetLayerFade(int i, int alpha, int step);
    // The enabled layers as screen quads, moved by the shake offset.
    void DrawLayers(float dx, float dy);
    const std::array<LayerRecord, kLayerCount>& Layers() const { return layers_; }

    // Backlog. An entry keeps the texts of its string numbers in the running message-script
    // file, so that it shows them after a jump to another file.
    void AddBacklogEntry(int text, int voice, int name);
    int BacklogCount() const { return static_cast<int>(backlog_.size()); }
    // Out of range: *text := -1, the others untouched.
    void GetBacklogEntry(int i, int* text, int* voice, int* name) const;
    // Null out of range, or while a load has not brought the entry's texts.
    const BacklogTexts* GetBacklogTexts(int i) const;
    // All entries' texts at once; a list of another length than the backlog is ignored.
    void SetBacklogTexts(std::vector<BacklogTexts> texts);
    // The block that saves the texts beside this state.
    BacklogTextsBlock& TextsBlock() { return textsBlock_; }
    // Backlog and choices emptied.
    void ClearRecords();

    // Choices.
    void ClearChoices() { choices_.clear(); }
    int ChoiceCount() const { return static_cast<int>(choices_.size()); }
    // The text (or a point-choice region's key) goes to word 2, the label to word 1.
    void AddTextChoice(int text, int label);
    void AddImageChoice(int label, int x, int y, int w, int h, int p, int q, int a0, int a1, int a2,
                        int a3);
    // -1 out of range.
    int GetChoiceType(int i) const;
    int GetChoiceLabel(int i) const;
    // Words 2 onward of the record, null out of range.
    const std::int32_t* GetChoiceData(int i) const;
    // Words 10 and 11; nothing written out of range.
    void GetChoiceAnims(int i, int* p, int* q) const;
    // The label of the first record of that type whose key (word 2) is key; -1 when none, and
    // a key of -1 matches nothing.
    int FindChoiceByKey(int type, int key) const;
    // Layer 0 of the map at cell (x / 16, y / 16), divisions truncating toward zero.
    int MapAttribute(int x, int y) const;
    MapAttributes& Map() { return map_; }

    // Scene members; the message window reads and writes Scene() directly as well.
    SceneBlock& Scene() { return scene_; }
    const SceneBlock& Scene() const { return scene_; }
    void SetWindowMode(int mode) { scene_.windowMode = mode; }
    int GetWindowMode() const { return scene_.windowMode; }
    void SetChoicePos(int x, int y);
    void GetChoicePos(int* x, int* y) const;
    void SetChoiceDefaultLabel(int label) { scene_.choiceDefaultLabel = label; }
    int GetChoiceDefaultLabel() const { return scene_.choiceDefaultLabel; }
    void SetMapMissValue(int label) { scene_.mapMissValue = label; }
    int GetMapMissValue() const { return scene_.mapMissValue; }
    void SetVoicePrefix(int text) { scene_.voicePrefix = text; }
    int GetVoicePrefix() const { return scene_.voicePrefix; }
    void SetActionMask(int mask) { scene_.actionMask = mask; }
    int GetActionMask() const { return scene_.actionMask; }
    void SetWindowButtonMask(int mask) { scene_.windowButtonMask = mask; }
    int GetWindowButtonMask() const { return scene_.windowButtonMask; }
    void SetRightClickEnabled(int enabled) { scene_.rightClickEnabled = enabled; }
    // 1 when the right click is enabled and bit 0 of the window flags is clear.
    int IsRightClickActive() const;
    void SetAuxTextId(int text) { scene_.auxTextId = text; }
    int GetAuxTextId() const { return scene_.auxTextId; }
    void SetWindowFlags(int flags) { scene_.windowFlags = flags; }
    void SetMapFlag(int flag) { scene_.mapFlag = flag; }
    void SetBgmOn(int on) { scene_.bgmOn = on; }
    int IsBgmOn() const { return scene_.bgmOn; }
    void SetSkipBlock(int bits) { scene_.skipBlock = bits; }
    int GetSkipBlock() const { return scene_.skipBlock; }
    void SetPassage(int passage) { scene_.passage = passage; }
    int GetPassage() const { return scene_.passage; }
    // on != 0 sets the bits, on = 0 clears them.
    void SetButtonFlags(int bits, int on);
    int GetButtonFlags() const { return scene_.buttonFlags; }
    void SetButtonSlide(int i, int shownX, int shownY, int hiddenX, int hiddenY);
    void GetButtonSlide(int i, int* shownX, int* shownY, int* hiddenX, int* hiddenY) const;
    void SetShakeOffset(float x, float y);
    void GetShakeOffset(float* x, float* y) const;
    int GetSceneImageId() const { return scene_.sceneImageId; }

private:
    static bool IsLayer(int i) { return i >= 0 && i < kLayerCount; }

    std::vector<ResourceGroup> groups_;  // in order of first use of their kind
    std::array<LayerRecord, kLayerCount> layers_;
    std::vector<BacklogEntry> backlog_;
    std::vector<std::optional<BacklogTexts>> backlogTexts_;  // one per entry
    SceneBlock scene_;
    std::vector<ChoiceRecord> choices_;
    MapAttributes map_;  // not saved: reloaded through its resource entry
    BacklogTextsBlock textsBlock_{*this};
};

// The two sets' instances; the current set's.
std::array<AVGVCPManager, 2>& AVGVCPManagers();
AVGVCPManager& CurrentAVGVCPManager();
// Both instances, and their backlog texts, installed with the sets of saved state, for
// start-up to bind; a message script's return from a called file then empties the current
// set's backlog and choices.
void InstallSceneStates();
// The start-up's binding of both sets before the settings load: count game variables in each
// set's message-script state, both halves installed, summaries reading variables by number.
void InstallSavedSets(int variableCount);
// Both instances back to their state of construction: for tests.
void ResetSceneStates();

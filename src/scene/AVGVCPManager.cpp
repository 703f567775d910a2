/*
 * Keeps the state of one scene as plain records: loaded resource names, layers, the message
 * backlog, the choices on offer and button and window settings. Script resources pass through
 * LoadResource and are recorded by name on success, so that OnLoaded can load them again after a
 * saved set becomes current. The backlog is two parallel lists, script indexes and their resolved
 * texts, which must stay equally long. Getters given an index outside their list return -1 or
 * null, or leave outputs unwritten.
 */
#include "scene/AVGVCPManager.h"

#include <algorithm>
#include <cstring>

#include "scene/SceneServices.h"

namespace {

constexpr int kBackgroundSlot = 11;
constexpr int kBackgroundCount = 2;
constexpr int kSceneImageSlot = 6;
constexpr int kMapCellSize = 16;

bool InRange(int value, int count) {
    return value >= 0 && value < count;
}

// "" for a string the running file lacks, as the page would show it.
std::string MessageScriptText(SceneServices& services, int index) {
    const char* text = services.MessageScriptString(index);
    return text != nullptr ? text : "";
}

}  // namespace

AVGVCPManager::AVGVCPManager() {
    Reset();
}

void AVGVCPManager::Reset() {
    ClearAll();
    // The zeroing must precede ResetLayers, which stores -1 as the scene image id; in the other
    // order the id would end as 0 and SetSceneImage(0, ...) would skip its load.
    std::memset(&scene_, 0, sizeof scene_);
    ResetLayers();
    map_.Clear();
}

void AVGVCPManager::ClearAll() {
    groups_.clear();
    backlog_.clear();
    backlogTexts_.clear();
    choices_.clear();
}

// Also forgets the scene image id, so the next SetSceneImage with a real id loads its texture even
// if it was the one shown before.
void AVGVCPManager::ResetLayers() {
    std::memset(layers_.data(), 0, sizeof layers_);
    scene_.sceneImageId = -1;
}

// Returns the service's own result, or 0 for a null name, an unknown kind or a slot out of range.
// Background slot 1 goes to texture slot 12; scene image, BGM and map attributes ignore the slot.
// Nothing is recorded here, which lets RestoreResources call it while walking the records.
int AVGVCPManager::LoadResource(int kind, int slot, const char* name) {
    if (name == nullptr) {
        return 0;
    }
    SceneServices& services = GetSceneServices();
    switch (kind) {
        case BackgroundImage:
            return InRange(slot, kBackgroundCount)
                       ? services.LoadSlotTexture(kBackgroundSlot + slot, name)
                       : 0;
        case LayerImage:
            return IsLayer(slot) ? services.LoadSlotTexture(kFirstLayerSlot + slot, name) : 0;
        case SceneImage:
            return services.LoadSlotTexture(kSceneImageSlot, name);
        case Bgm:
            return services.LoadBgm(name);
        case MapAttributeFile:
            return map_.Load(name);
        default:
            return 0;
    }
}

// Holds one name per kind and slot: a repeated pair overwrites the name in place, while new kinds
// and slots go to the end. First-use order is therefore the order of reloading.
void AVGVCPManager::RecordResource(int kind, int slot, const char* name) {
    auto group = std::find_if(groups_.begin(), groups_.end(),
                              [kind](const ResourceGroup& g) { return g.kind == kind; });
    if (group == groups_.end()) {
        group = groups_.insert(groups_.end(), ResourceGroup{kind, {}});
    }
    auto entry = std::find_if(group->entries.begin(), group->entries.end(),
                              [slot](const ResourceEntry& e) { return e.slot == slot; });
    if (entry == group->entries.end()) {
        entry = group->entries.insert(group->entries.end(), ResourceEntry{slot, {}});
    }
    entry->name = name != nullptr ? name : "";
}

int AVGVCPManager::LoadScriptResource(int kind, int slot, int stringIndex) {
    const char* name = GetSceneServices().MessageScriptString(stringIndex);
    if (name == nullptr) {
        return 0;
    }
    const int result = LoadResource(kind, slot, name);
    // Only a result of exactly 1 is recorded, so a resource that failed to load is not tried again
    // after a load.
    if (result == 1) {
        RecordResource(kind, slot, name);
    }
    return result;
}

void AVGVCPManager::OnLoaded() {
    RestoreResources();
    SceneServices& services = GetSceneServices();
    for (std::size_t i = 0; i < backlog_.size(); ++i) {
        // Texts already present stay, because the indexes are looked up in the script running now.
        // Only entries without texts are resolved, and backlogTexts_ is indexed unchecked, so its
        // length must match.
        if (!backlogTexts_[i]) {
            backlogTexts_[i] = BacklogTexts{MessageScriptText(services, backlog_[i].text),
                                            MessageScriptText(services, backlog_[i].name)};
        }
    }
}

// A failed reload does not stop the others, and the return value reports the scene image alone.
// That image comes last because it shares its texture slot with recorded SceneImage entries and
// has to win; when its id has no string, the slot keeps what those entries loaded.
int AVGVCPManager::RestoreResources() {
    for (const ResourceGroup& group : groups_) {
        for (const ResourceEntry& entry : group.entries) {
            LoadResource(group.kind, entry.slot, entry.name.c_str());
        }
    }
    SceneServices& services = GetSceneServices();
    const char* name = services.ScriptString(scene_.sceneImageId);
    return name != nullptr ? services.LoadSlotTexture(kSceneImageSlot, name) : 0;
}

// An unchanged id costs no reload. The value is stored even when the load fails.
void AVGVCPManager::SetSceneImage(int id, int value) {
    if (id != scene_.sceneImageId) {
        LoadSceneImage(id);
    }
    scene_.sceneImageValue = value;
}

void AVGVCPManager::LoadSceneImage(int id) {
    SceneServices& services = GetSceneServices();
    const char* name = services.ScriptString(id);
    if (name != nullptr && services.LoadSlotTexture(kSceneImageSlot, name) != 0) {
        // The id changes only after a successful load, so a failed one is tried again at the next
        // SetSceneImage with that id.
        scene_.sceneImageId = id;
    }
}

void AVGVCPManager::ShowLayer(int i) {
    if (IsLayer(i)) {
        layers_[i].enabled = 1;
    }
}

void AVGVCPManager::HideLayer(int i) {
    if (IsLayer(i)) {
        layers_[i].enabled = 0;
    }
}

void AVGVCPManager::SetLayerPos(int i, int x, int y) {
    if (IsLayer(i)) {
        layers_[i].x = x;
        layers_[i].y = y;
    }
}

void AVGVCPManager::SetLayerDepth(int i, int depth) {
    if (IsLayer(i)) {
        layers_[i].depth = depth;
    }
}

void AVGVCPManager::SetLayerFade(int i, int alpha, int step) {
    if (IsLayer(i)) {
        // Alpha is held with 16 fraction bits: 255 becomes 16711680. Shifting as unsigned keeps a
        // negative or large alpha from overflowing a signed value. The step is stored as given,
        // without a shift.
        layers_[i].alpha = static_cast<std::int32_t>(static_cast<std::uint32_t>(alpha) << 16);
        layers_[i].alphaStep = step;
    }
}

// The texts are copied now, while the script that the indexes belong to is running. Both lists
// grow together, so entry i of one belongs to entry i of the other.
void AVGVCPManager::AddBacklogEntry(int text, int voice, int name) {
    SceneServices& services = GetSceneServices();
    backlog_.push_back(BacklogEntry{text, voice, name});
    backlogTexts_.emplace_back(
        BacklogTexts{MessageScriptText(services, text), MessageScriptText(services, name)});
}

// Null also stands for an entry whose texts are not resolved yet. The pointer refers into the
// list, so it must not be kept across a change to the backlog.
const BacklogTexts* AVGVCPManager::GetBacklogTexts(int i) const {
    if (!InRange(i, BacklogCount())) {
        return nullptr;
    }
    const std::optional<BacklogTexts>& texts = backlogTexts_[static_cast<std::size_t>(i)];
    return texts ? &*texts : nullptr;
}

// A list of another length is ignored whole, since its texts could not be paired with the entries.
// An accepted list replaces texts already present.
void AVGVCPManager::SetBacklogTexts(std::vector<BacklogTexts> texts) {
    if (texts.size() != backlog_.size()) {
        return;
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        backlogTexts_[i] = std::move(texts[i]);
    }
}

void AVGVCPManager::GetBacklogEntry(int i, int* text, int* voice, int* name) const {
    // Only text is set for a bad index; voice and name stay unwritten, so callers must test text
    // for -1 first.
    if (!InRange(i, BacklogCount())) {
        *text = -1;
        return;
    }
    const BacklogEntry& entry = backlog_[static_cast<std::size_t>(i)];
    *text = entry.text;
    *voice = entry.voice;
    *name = entry.name;
}

// Unlike ClearAll, this keeps the resource records, so a later restore still reloads the scene's
// resources.
void AVGVCPManager::ClearRecords() {
    backlog_.clear();
    backlogTexts_.clear();
    choices_.clear();
}

void AVGVCPManager::AddTextChoice(int text, int label) {
    // Word 0 is the type, word 1 the label, and the data starts at word 2, here the text index.
    // The words not given are zero.
    choices_.push_back(ChoiceRecord{{0, label, text}});
}

void AVGVCPManager::AddImageChoice(int label, int x, int y, int w, int h, int p, int q, int a0,
                                   int a1, int a2, int a3) {
    // The stored order differs from the parameters: x, y, w, h fill words 2 to 5, a0 to a3 words 6
    // to 9, and p and q words 10 and 11, where GetChoiceAnims reads them.
    choices_.push_back(ChoiceRecord{{1, label, x, y, w, h, a0, a1, a2, a3, p, q}});
}

int AVGVCPManager::GetChoiceType(int i) const {
    return InRange(i, ChoiceCount()) ? choices_[static_cast<std::size_t>(i)].words[0] : -1;
}

int AVGVCPManager::GetChoiceLabel(int i) const {
    return InRange(i, ChoiceCount()) ? choices_[static_cast<std::size_t>(i)].words[1] : -1;
}

// Points at word 2, so the meaning depends on the type: the text index for type 0, x for type 1.
// Read it before the choices change.
const std::int32_t* AVGVCPManager::GetChoiceData(int i) const {
    return InRange(i, ChoiceCount()) ? &choices_[static_cast<std::size_t>(i)].words[2] : nullptr;
}

void AVGVCPManager::GetChoiceAnims(int i, int* p, int* q) const {
    if (InRange(i, ChoiceCount())) {
        *p = choices_[static_cast<std::size_t>(i)].words[10];
        *q = choices_[static_cast<std::size_t>(i)].words[11];
    }
}

// Returns the label, not the position, of the first match. The key is word 2: after
// AddTextChoice(40, 7), type 0 with key 40 gives 7. A key of -1 matches nothing, even a record
// that stores -1.
int AVGVCPManager::FindChoiceByKey(int type, int key) const {
    if (key == -1) {
        return -1;
    }
    for (const ChoiceRecord& choice : choices_) {
        if (choice.words[0] == type && choice.words[2] == key) {
            return choice.words[1];
        }
    }
    return -1;
}

int AVGVCPManager::MapAttribute(int x, int y) const {
    // Coordinates become cells by whole division: (35, 16) reads cell (2, 1).
    return map_.Get(0, x / kMapCellSize, y / kMapCellSize);
}

void AVGVCPManager::SetChoicePos(int x, int y) {
    scene_.choiceX = x;
    scene_.choiceY = y;
}

void AVGVCPManager::GetChoicePos(int* x, int* y) const {
    *x = scene_.choiceX;
    *y = scene_.choiceY;
}

int AVGVCPManager::IsRightClickActive() const {
    // Bit 0 of the window flags blocks the right click even while it is enabled.
    return scene_.rightClickEnabled == 1 && (scene_.windowFlags & 1) == 0 ? 1 : 0;
}

void AVGVCPManager::SetButtonFlags(int bits, int on) {
    const auto flags = static_cast<std::uint32_t>(scene_.buttonFlags);
    const auto mask = static_cast<std::uint32_t>(bits);
    // Only the given bits change: flags 1 with bits 6 on become 7, and then bits 2 off leave 5.
    scene_.buttonFlags = static_cast<std::int32_t>(on != 0 ? flags | mask : flags & ~mask);
}

void AVGVCPManager::SetButtonSlide(int i, int shownX, int shownY, int hiddenX, int hiddenY) {
    if (InRange(i, kButtonCount)) {
        scene_.buttonShownX[i] = shownX;
        scene_.buttonShownY[i] = shownY;
        scene_.buttonHiddenX[i] = hiddenX;
        scene_.buttonHiddenY[i] = hiddenY;
    }
}

void AVGVCPManager::GetButtonSlide(int i, int* shownX, int* shownY, int* hiddenX,
                                   int* hiddenY) const {
    // For a bad index all four outputs stay as they were, so callers need values in them
    // beforehand.
    if (InRange(i, kButtonCount)) {
        *shownX = scene_.buttonShownX[i];
        *shownY = scene_.buttonShownY[i];
        *hiddenX = scene_.buttonHiddenX[i];
        *hiddenY = scene_.buttonHiddenY[i];
    }
}

void AVGVCPManager::SetShakeOffset(float x, float y) {
    scene_.shakeX = x;
    scene_.shakeY = y;
}

void AVGVCPManager::GetShakeOffset(float* x, float* y) const {
    *x = scene_.shakeX;
    *y = scene_.shakeY;
}

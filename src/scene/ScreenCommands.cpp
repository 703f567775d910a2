// Scene commands of the overlay image and the two tint layers. Alphas and targets are given
// in 0..255 and kept in 16.16; a tint layer other than 0 or 1, or an overlay image other than
// 0 to 2, changes nothing.
#include <algorithm>

#include "scene/SceneCommandFamilies.h"
#include "scene/SceneServices.h"
#include "scene/ScriptTask.h"

namespace {

// 255 x 65536 at most, 0 at least, without overflowing on the way.
std::int32_t ToFixed(std::uint32_t value) {
    const std::int64_t fixed = std::int64_t{static_cast<std::int32_t>(value)} * 65536;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(fixed, 0, ScriptScreen::kOpaque));
}

int Operand(ScriptTask& task) {
    return static_cast<int>(task.FetchOperand());
}

// The layer number when it names one, else -1.
int TintLayer(ScriptTask& task) {
    const int layer = Operand(task);
    return layer == 0 || layer == 1 ? layer : -1;
}

// 'j', 'k'
void OverlayOn(ScriptTask& task) {
    task.Screen().overlayOn = 1;
}
void OverlayOff(ScriptTask& task) {
    task.Screen().overlayOn = 0;
}

// 'l' n, s: overlay image n into texture slot 13 + n; the image number comes first.
void LoadOverlayImage(ScriptTask& task) {
    const int image = Operand(task);
    const std::string& name = task.FetchStringOperand();
    if (ScriptTask::IsOverlayImage(image)) {
        GetSceneServices().LoadSlotTexture(ScriptTask::kOverlayFirstSlot + image, name.c_str());
    }
}

// 'm' n
void SetOverlayImage(ScriptTask& task) {
    const int image = Operand(task);
    if (ScriptTask::IsOverlayImage(image)) {
        task.Screen().overlayImage = image;
        task.Screen().nextImage = -1;
    }
}

// 'n' a
void SetOverlayAlpha(ScriptTask& task) {
    task.Screen().overlayAlpha = ToFixed(task.FetchOperand());
}

// 'o' t, f
void SetOverlayFade(ScriptTask& task) {
    task.WorkWord(2) = ToFixed(task.FetchOperand());
    task.WorkWord(1) = Operand(task);
}

// 'p' n, f
void SetCrossFade(ScriptTask& task) {
    const int image = Operand(task);
    const int frames = Operand(task);
    if (ScriptTask::IsOverlayImage(image)) {
        task.Screen().nextImage = image;
        task.WorkWord(1) = frames;
        task.WorkWord(2) = 0;
    }
}

// 'q' c, v
void SetTintValue(ScriptTask& task) {
    const int layer = TintLayer(task);
    const std::int32_t value = ToFixed(task.FetchOperand());
    if (layer != -1) {
        task.Screen().tintValue[layer] = value;
    }
}

// 'r' c, r, g, b
void SetTintColour(ScriptTask& task) {
    const int layer = TintLayer(task);
    std::uint8_t rgb[3];
    for (std::uint8_t& channel : rgb) {
        channel = static_cast<std::uint8_t>(task.FetchOperand());
    }
    if (layer != -1) {
        std::copy(rgb, rgb + 3, task.Screen().tintColour[layer]);
    }
}

// 's' c, t, f: the layer stays as given, so wait code 7 sees a missing layer and goes on.
void SetTintFade(ScriptTask& task) {
    task.WorkWord(3) = Operand(task);
    task.WorkWord(2) = ToFixed(task.FetchOperand());
    task.WorkWord(1) = Operand(task);
}

}  // namespace

void AddScreenCommands(SceneCommandTable& table) {
    table.Set('j', &OverlayOn);
    table.Set('k', &OverlayOff);
    table.Set('l', &LoadOverlayImage);
    table.Set('m', &SetOverlayImage);
    table.Set('n', &SetOverlayAlpha);
    table.Set('o', &SetOverlayFade);
    table.Set('p', &SetCrossFade);
    table.Set('q', &SetTintValue);
    table.Set('r', &SetTintColour);
    table.Set('s', &SetTintFade);
}

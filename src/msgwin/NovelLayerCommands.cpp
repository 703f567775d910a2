// Message-script commands for the scene's four image layers.
#include "msgwin/NovelCommands.h"
#include "scene/AVGVCPManager.h"

namespace {

// 96 slot, s
void LoadLayerImage(NovelCall& call) {
    // The slot gets its own statement because C++ leaves the order in which arguments are
    // evaluated open; with both reads inside the call, the string could be taken before the slot.
    const int slot = call.Operand();
    call.scene.LoadScriptResource(LayerImage, slot, call.StringIndex());
}

// 97 i
void ShowLayer(NovelCall& call) {
    call.scene.ShowLayer(call.Operand());
}

// 98 i
void HideLayer(NovelCall& call) {
    call.scene.HideLayer(call.Operand());
}

// 99 i, x, y
void SetLayerPos(NovelCall& call) {
    // Only the last operand may be read inside the call: i and x must already be out of the
    // script, in that order, or the three values could change places.
    const int i = call.Operand();
    const int x = call.Operand();
    call.scene.SetLayerPos(i, x, call.Operand());
}

// 100 i, d
void SetLayerDepth(NovelCall& call) {
    const int i = call.Operand();
    call.scene.SetLayerDepth(i, call.Operand());
}

// 101 i, a, step
void SetLayerFade(NovelCall& call) {
    // Three reads in script order, with the step left for the call itself.
    const int i = call.Operand();
    const int alpha = call.Operand();
    call.scene.SetLayerFade(i, alpha, call.Operand());
}

}  // namespace

void AddNovelLayerCommands(NovelCommandTable& table) {
    table.Set(96, &LoadLayerImage);
    table.Set(97, &ShowLayer);
    table.Set(98, &HideLayer);
    table.Set(99, &SetLayerPos);
    table.Set(100, &SetLayerDepth);
    table.Set(101, &SetLayerFade);
}

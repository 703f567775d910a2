// Scene commands of the two text surfaces: planes added, texts drawn into them, surfaces
// cleared. A surface other than 0 or 1 does nothing.
#include <array>

#include "draw2d/RenderList.h"
#include "scene/SceneCommandFamilies.h"
#include "scene/SceneServices.h"
#include "scene/ScriptTask.h"
#include "shift_jis_texts.h"

namespace {

int Operand(ScriptTask& task) {
    return static_cast<int>(task.FetchOperand());
}

bool IsSurface(int surface) {
    return surface >= 0 && surface < RenderList::kSurfaceCount;
}

// 'V' surface
void ClearSurface(ScriptTask& task) {
    const int surface = Operand(task);
    if (IsSurface(surface)) {
        GetSceneServices().ClearSurface(surface);
    }
}

// 'W' surface, x, y, w, h, font height
void AddTextPlane(ScriptTask& task) {
    std::array<int, 6> words;
    for (int& word : words) {
        word = Operand(task);
    }
    if (IsSurface(words[0])) {
        GetSceneServices().AddTextPlane(words[0], words[1], words[2], words[3], words[4], words[5],
                                        sjis::kFontGothic);
    }
}

// 'X' surface, plane, s, r, g, b, style: the colours' low bytes; style bits 0 to 2 are
// italic, underline and strike-out.
void SetTextPlaneText(ScriptTask& task) {
    const int surface = Operand(task);
    const int plane = Operand(task);
    const std::string text = task.FetchStringOperand();
    std::array<int, 3> rgb;
    for (int& channel : rgb) {
        channel = Operand(task) & 0xFF;
    }
    const int style = Operand(task);
    if (IsSurface(surface)) {
        GetSceneServices().SetTextPlaneText(surface, plane, text.c_str(), rgb[0], rgb[1], rgb[2],
                                            style & 1, (style >> 1) & 1, (style >> 2) & 1);
    }
}

}  // namespace

void AddTextCommands(SceneCommandTable& table) {
    table.Set('V', &ClearSurface);
    table.Set('W', &AddTextPlane);
    table.Set('X', &SetTextPlaneText);
}

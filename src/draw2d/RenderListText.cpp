/*
 * Passes text calls on to the render list's surfaces once IsSurface accepts the surface number;
 * otherwise they do nothing, and AddTextPlane returns -1. Adding a plane also sets the cut of the
 * same number, and clearing a surface clears its cuts too, so the two stay in step.
 */
#include "draw2d/RenderList.h"

int RenderList::AddTextPlane(int surface, int x, int y, int w, int h, int fontHeight,
                             const char* face) {
    if (!IsSurface(surface)) {
        return -1;
    }
    const int plane = surfaces_[surface].AddPlane(x, y, w, h, fontHeight, face);
    // The offset centres the cut on the sprite's position: w 101 gives -50. If SetCut returns 0,
    // an all-zero cut is set for the plane instead.
    if (SetCut(surface, plane, x, y, w, h, -(w / 2), -(h / 2)) == 0) {
        SetCut(surface, plane, 0, 0, 0, 0, 0, 0);
    }
    return plane;
}

void RenderList::SetTextPlaneText(int surface, int plane, const char* text, int red, int green,
                                  int blue, int italic, int underline, int strikeOut) {
    if (IsSurface(surface)) {
        surfaces_[surface].SetText(plane, text, red, green, blue, italic, underline, strikeOut);
    }
}

void RenderList::ClearTextPlane(int surface, int plane) {
    // The null text does the clearing; the white and the zero flags are not stored.
    SetTextPlaneText(surface, plane, nullptr, 255, 255, 255, 0, 0, 0);
}

void RenderList::SetSurfaceFont(int surface, const char* face) {
    if (IsSurface(surface)) {
        surfaces_[surface].SetFont(face);
    }
}

void RenderList::RedrawSurface(int surface) {
    if (IsSurface(surface)) {
        surfaces_[surface].RedrawAll();
    }
}

void RenderList::ClearSurface(int surface) {
    if (IsSurface(surface)) {
        surfaces_[surface].Clear();
        ClearCuts(surface);
    }
}

// The base of every menu part: a child task of the script task that made it, a mouse listener
// whose priority is also its draw depth, and a sprite drawer. It binds one script variable,
// obeys part commands (message 14) addressed to its id or to -1, and reports clicks to its
// owner (message 15), whose script then jumps to the label the click names.
//
// Each frame: the mouse dispatch resets the hit flag and follows the owner's position, then
// offers the mouse through HitTest; the task walk runs state 2, which does the hovered work
// when the part took the mouse and is enabled, else the normal work; then the part draws
// while its own visible field is 1.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "draw2d/ScreenPart.h"
#include "input/MouseListener.h"
#include "parts/PartGeometry.h"
#include "scene/Task.h"
#include "scene/TaskMessage.h"

class VCPCore;

struct PartRect {
    int x = 0, y = 0, w = 0, h = 0;
};

class MenuPart : public Task, public MouseListener, public ScreenPart {
public:
    MenuPart(Task* owner, int id);
    ~MenuPart() override = default;

    // Message 14: a 24-byte record {target id or -1, command, a, b, c, d}.
    virtual int OnPartMessage(const void* data, std::uint16_t size);
    // The machine whose code holds programs the part runs; only the animated button keeps it.
    virtual void SetSource(VCPCore*) {}
    virtual void UpdateNormal() = 0;
    virtual void UpdateHover() = 0;
    // Message 15 {id, a, b, c, d, e} to the owner.
    virtual void Notify(int a, int b, int c, int d, int e);
    virtual void SetRect(int x, int y, int w, int h);
    // The type's parameter words, which the factory has checked the record to hold.
    virtual void LoadParams(std::span<const std::uint32_t> params) = 0;
    virtual int OnCommand(const PartCommandRecord& record);
    // 1 for commands 0 to 7; 0 (nothing changed) for any other.
    virtual int Command(const PartCommandRecord& record);
    virtual void CmdRun();
    virtual void StateRun();
    // The pressed state of the types that have one (commands and states 3).
    virtual void CmdPress() {}
    virtual void StatePress() {}

    // 1 takes the mouse: only an active part, and only strictly inside its rectangle at its
    // position (the drawing offset does not move it).
    virtual int HitTest(int x, int y);
    int OnMouse(int x, int y) final { return HitTest(x, y); }
    void ResetHit() override;

    void Draw() final;

    void SetPriority(int priority);
    // A kind other than 0 to 2, or a number without a variable, binds nothing: the part then
    // reads 0 and its writes are dropped.
    void BindVariable(int kind, int index);
    int GetValue() const { return bound_ != nullptr ? *bound_ : 0; }
    void SetValue(int value);
    void UpdatePosition();
    void Enable() { enabled_ = 1; }
    void Disable() { enabled_ = 0; }
    int IsActive() const { return enabled_ & visible_ & clickable_; }
    void GetDrawPos(int* x, int* y);
    float GetDepth() const;

    void Show() { visible_ = 1; }
    int IsShown() const { return visible_; }
    int IsEnabled() const { return enabled_; }
    int IsClickable() const { return clickable_; }
    int Id() const { return id_; }
    int Priority() const { return priority_; }
    int TextureSlot() const { return textureSlot_; }
    void SetTextureSlot(int slot) { textureSlot_ = slot; }
    const PartRect& Rect() const { return rect_; }
    std::size_t StateStackDepth() const { return stateStack_.size(); }

protected:
    // Commands and state 2 and message 14; the pressed table adds commands and state 3.
    static const Handlers& ClassHandlers();
    static const Handlers& PressHandlers();

    // The part's drawing, only while its visible field is 1.
    virtual void DrawVisible() = 0;
    // The cut at (x, y) with the part's slot, opaque, at the part's depth.
    void DrawCut(int x, int y, int cut);
    // The first of count items that holds (x, y), every edge exclusive; place(k, px, py) gives
    // item k's rectangle from the part's position, called for k = 0, 1, ... in turn. -1 for none.
    template <typename Place>
    int FindItem(int x, int y, int count, Place place);
    // The per-item hit test of the types with items: the part follows its owner; an active
    // part takes the mouse over one of its items, which becomes the hovered one; no item
    // leaves hovered as it was.
    template <typename Place>
    int HitItems(int x, int y, int count, Place place, int& hovered);
    // Bit 0 of this frame's new mouse buttons.
    static bool LeftClicked();

    int clickable_ = 0;
    int* bound_ = nullptr;
    int textureSlot_ = 0;
    int visible_ = 0;
    int enabled_ = 0;
    std::vector<std::pair<int, int>> stateStack_{{1, 1}};
    int priority_ = 0;
    int id_;
    PartRect rect_;
    int drawOffsetX_ = 0;
    int drawOffsetY_ = 0;
};

template <typename Place>
int MenuPart::FindItem(int x, int y, int count, Place place) {
    int px = 0, py = 0;
    GetPos(px, py);
    for (int k = 0; k < count; ++k) {
        const PartRect item = place(k, px, py);
        if (InsideExclusive(x, y, item.x, item.y, item.w, item.h)) {
            return k;
        }
    }
    return -1;
}

template <typename Place>
int MenuPart::HitItems(int x, int y, int count, Place place, int& hovered) {
    UpdatePosition();
    if (IsActive() == 0) {
        mouseHit_ = 0;
        return 0;
    }
    const int item = FindItem(x, y, count, place);
    if (item >= 0) {
        hovered = item;
    }
    mouseHit_ = item >= 0 ? 1 : 0;
    return mouseHit_;
}

// The types that never take the mouse: no frame work of their own, only drawing.
class StillPart : public MenuPart {
public:
    using MenuPart::MenuPart;

    void UpdateNormal() final {}
    void UpdateHover() final {}
};

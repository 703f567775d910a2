/*
 * Carries the work that menu parts share: task states, part commands, mouse hits, position, depth
 * and the bound variable. Messages from outside change the visible and enabled fields, HitTest
 * sets mouseHit_ from them, and StateRun turns that into hover or normal work for the derived
 * type. Positions are kept relative to the owner and must be refreshed through UpdatePosition when
 * it moves. Clicks travel the other way, through Notify to the owner.
 */
#include "parts/MenuPart.h"

#include <cstring>

#include "input/InputState.h"
#include "scene/ScriptVariables.h"

const Task::Handlers& MenuPart::ClassHandlers() {
    // Built once from a copy of the base table, so the entries added here do not reach other task
    // types.
    static const Handlers table = Handlers(BaseHandlers())
                                      .Command(2, &MenuPart::CmdRun)
                                      .State(2, &MenuPart::StateRun)
                                      .Message(kTaskMessagePartCommand, &MenuPart::OnPartMessage);
    return table;
}

const Task::Handlers& MenuPart::PressHandlers() {
    static const Handlers table =
        Handlers(ClassHandlers()).Command(3, &MenuPart::CmdPress).State(3, &MenuPart::StatePress);
    return table;
}

MenuPart::MenuPart(Task* owner, int id) : Task(owner), id_(id) {
    UseHandlers(ClassHandlers());
    // Command 2 is mapped to CmdRun, which puts the part into state 2, where StateRun does its
    // work.
    command_ = 2;
}

int MenuPart::OnPartMessage(const void* data, std::uint16_t size) {
    // The exact size is required before the copy below, which reads a whole record.
    if (data == nullptr || size != sizeof(PartCommandRecord)) {
        return 0;
    }
    PartCommandRecord record;
    // Copied out because the message bytes need not be aligned for the record.
    std::memcpy(&record, data, sizeof(record));
    if (record.id == id_ || record.id == -1) {
        OnCommand(record);
    }
    return 0;
}

void MenuPart::Notify(int a, int b, int c, int d, int e) {
    Task* owner = GetOwner();
    // Without an owner there is nobody to tell, and the notify is dropped.
    if (owner == nullptr) {
        return;
    }
    const PartNotifyRecord record{{id_, a, b, c, d, e}};
    owner->SendMessage(kTaskMessagePartNotify, &record, sizeof(record));
}

void MenuPart::SetRect(int x, int y, int w, int h) {
    // x and y are relative to the owner; the position in use is worked out from them right away.
    rect_ = PartRect{x, y, w, h};
    UpdatePosition();
}

int MenuPart::OnCommand(const PartCommandRecord& record) {
    Command(record);
    return 0;
}

int MenuPart::Command(const PartCommandRecord& record) {
    switch (record.command) {
        case kPartCommandClose:
            Kill();
            break;
        case kPartCommandShow:
            visible_ = 1;
            break;
        case kPartCommandHide:
            visible_ = 0;
            break;
        case kPartCommandEnable:
            enabled_ = 1;
            break;
        case kPartCommandDisable:
            enabled_ = 0;
            break;
        case kPartCommandPush:
            // Both fields are saved before they are cleared, so pushes can nest. A part pushed
            // while shown but disabled comes back as (1, 0).
            stateStack_.emplace_back(visible_, enabled_);
            visible_ = 0;
            enabled_ = 0;
            break;
        case kPartCommandPop:
            // The stack begins with the pair (1, 1), so one pop without a push shows and enables
            // the part; with the stack empty a pop changes nothing. Shows, hides, enables and
            // disables made since the push are overwritten.
            if (!stateStack_.empty()) {
                visible_ = stateStack_.back().first;
                enabled_ = stateStack_.back().second;
                stateStack_.pop_back();
            }
            break;
        case kPartCommandOffset:
            drawOffsetX_ = record.args[0];
            drawOffsetY_ = record.args[1];
            break;
        default:
            return 0;
    }
    return 1;
}

void MenuPart::CmdRun() {
    state_ = 2;
}

void MenuPart::StateRun() {
    // The hit is tested together with enabled_ because a command can disable the part after the
    // mouse was offered to it.
    if (mouseHit_ == 1 && enabled_ == 1) {
        UpdateHover();
    } else {
        UpdateNormal();
    }
}

int MenuPart::HitTest(int x, int y) {
    // The flag is cleared here as well, so a part that became inactive does not keep an earlier
    // hit.
    if (IsActive() == 0) {
        mouseHit_ = 0;
        return 0;
    }
    int px = 0, py = 0;
    GetPos(px, py);
    mouseHit_ = InsideExclusive(x, y, px, py, rect_.w, rect_.h) ? 1 : 0;
    return mouseHit_;
}

void MenuPart::ResetHit() {
    mouseHit_ = 0;
    UpdatePosition();
}

void MenuPart::Draw() {
    if (visible_ == 1) {
        DrawVisible();
    }
}

void MenuPart::SetPriority(int priority) {
    priority_ = priority;
    // One number serves both uses, so the part drawn in front is also ranked by the same priority
    // for the mouse.
    SetMousePriority(priority);
    RegisterMouseListener(this);
}

void MenuPart::BindVariable(int kind, int index) {
    // The pointer is kept, not the value, so changes made elsewhere show at the next read; the
    // variable has to outlive the part.
    bound_ = VarPtr(kind, index);
}

void MenuPart::SetValue(int value) {
    if (bound_ != nullptr) {
        *bound_ = value;
    }
}

void MenuPart::UpdatePosition() {
    int ox = 0, oy = 0;
    if (Task* owner = GetOwner()) {
        owner->GetPos(ox, oy);
    }
    // The sum goes through WrapAdd because both terms can be values from a script, whose plain
    // signed sum could overflow.
    SetPos(WrapAdd(ox, rect_.x), WrapAdd(oy, rect_.y));
}

void MenuPart::GetDrawPos(int* x, int* y) {
    int px = 0, py = 0;
    GetPos(px, py);
    *x = WrapAdd(px, drawOffsetX_);
    *y = WrapAdd(py, drawOffsetY_);
}

float MenuPart::GetDepth() const {
    // Maps the priority onto a depth in steps of 1/2^20, higher priorities getting smaller depths:
    // 0 gives 1.0 and 0x80000 gives 0.5. The subtraction is unsigned, so a priority above 0x100000
    // wraps to a large depth instead of going negative.
    const std::uint32_t distance = 0x100000u - static_cast<std::uint32_t>(priority_);
    return static_cast<float>(distance) * (1.0f / 1048576.0f);
}

void MenuPart::DrawCut(int x, int y, int cut) {
    DrawSprite(x, y, textureSlot_, cut, 255, GetDepth());
}

bool MenuPart::LeftClicked() {
    // The mask keeps other buttons pressed in the same frame from hiding or faking a left click.
    return (GetMouseClicks() & 1) != 0;
}

/*
 * Chooses one of three cuts from the button's state and draws it. The update methods only store
 * currentCut_, and a hidden button keeps its last one. A click goes through command 3 to the
 * pressed state, which counts itself down and returns with command 2.
 */
#include "parts/ButtonPart.h"

ButtonPart::ButtonPart(Task* owner, int id) : MenuPart(owner, id) {
    UseHandlers(PressHandlers());
    clickable_ = 1;
}

void ButtonPart::LoadParams(std::span<const std::uint32_t> params) {
    normalCut_ = ParamInt(params, 0);
    hoverCut_ = ParamInt(params, 1);
    pressedCut_ = ParamInt(params, 2);
    notifyValue_ = ParamInt(params, 3);
}

void ButtonPart::UpdateNormal() {
    if (visible_ == 1) {
        currentCut_ = normalCut_;
    }
}

void ButtonPart::UpdateHover() {
    if (visible_ != 1) {
        return;
    }
    currentCut_ = hoverCut_;
    if (LeftClicked()) {
        Notify(0, notifyValue_, 0, 0, 0);
        command_ = 3;
    }
}

void ButtonPart::CmdPress() {
    pressCounter_ = kPressedFrames;
    state_ = 3;
}

void ButtonPart::StatePress() {
    currentCut_ = pressedCut_;
    // Starting from 8, the eighth call reaches 0 and ends the press.
    if (--pressCounter_ <= 0) {
        command_ = 2;
    }
}

void ButtonPart::DrawVisible() {
    // -1 stands until the first update and also lets a script leave a look undrawn.
    if (currentCut_ != -1) {
        int x = 0, y = 0;
        GetDrawPos(&x, &y);
        DrawCut(x, y, currentCut_);
    }
}

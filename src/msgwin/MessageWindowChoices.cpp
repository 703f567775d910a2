// Choices: the menu of text and image choice items over the scene state's choice records, and
// the point choice over the scene's map attributes.
#include <new>

#include "draw2d/RenderList.h"
#include "input/InputState.h"
#include "input/Mouse.h"
#include "msgwin/ChoiceItems.h"
#include "msgwin/MessageWindow.h"
#include "parts/PartGeometry.h"
#include "scene/AVGVCPManager.h"
#include "scene/CursorTask.h"
#include "scene/NovelFileMgrInfo.h"
#include "scene/ScriptVariables.h"

namespace {

// Builds the choice menu from the scene's records and turns the mouse position into a script jump.
// CmdShowChoices adds items and hit rectangles in record order, so the index that StateChoiceHover
// stores in hovered_ is also the record DecideChoice looks up. The point choice creates no items:
// StatePointHover stores a label in hovered_, and TakeHovered jumps to it. The field thus holds an
// index in one mode and a label in the other, with -1 for nothing in both. After a jump, command_
// is set to kStepRun so that the script goes on.
int Sv(int i) {
    return GetSystemVar(i);
}

// Null means the allocation or the attach failed, and an item that did not attach is deleted here.
// Callers test the result and never delete it.
template <class Item>
Item* AttachItem(Task* window) {
    auto* item = new (std::nothrow) Item(window);
    if (item != nullptr) {
        item->Attach();
        if (!item->IsAttached()) {
            delete item;
            return nullptr;
        }
    }
    return item;
}

}  // namespace

void MessageWindow::CmdShowChoices() {
    KeepWindowMode(1);
    tintOverlaysOn_ = 1;
    SetButtonMask(kChoiceButtons);
    requestedPlayMode_ = 0;
    hitRects_.Clear();
    AVGVCPManager& scene = CurrentAVGVCPManager();
    NovelFileMgrInfo& files = CurrentNovelFileMgrInfo();
    const int n = scene.ChoiceCount();
    // With no record the default label is taken, with one record its own label; -1 makes no jump
    // and the script just runs on.
    if (singleChoice_ == 1 && n < 2) {
        const int label = n == 0 ? scene.GetChoiceDefaultLabel() : scene.GetChoiceLabel(0);
        if (label != -1) {
            files.Jump(static_cast<std::uint32_t>(label));
        }
        CmdRun();
        return;
    }
    int x = 0;
    int y = 0;
    scene.GetChoicePos(&x, &y);
    if (x > Sv(43)) {
        x = Sv(43);
    } else if (x < Sv(44)) {
        x = Sv(44);
    }
    // The largest y steps by the x step, as the menus were laid out with it.
    const int yMax = WrapAdd(Sv(45), WrapMul(Sv(39), n - 1));
    if (y > yMax) {
        y = yMax;
    } else if (y < Sv(46)) {
        y = Sv(46);
    }
    // The clamped point is the centre of record 0's rectangle when that record is a text.
    if (moveMouse_ == 1) {
        SetMousePosition(x, y);
    }
    // Each pass adds exactly one rectangle, even when no item could be made. Skipping one would
    // shift later hits to the wrong record.
    for (int i = 0; i < n; ++i) {
        const std::int32_t* d = scene.GetChoiceData(i);
        if (scene.GetChoiceType(i) == 0) {
            // Eight planes hold eight texts: a text record past them has no item, and its
            // rectangle, which never hits, keeps the later records at their indexes.
            if (i >= kChoicePlaneCount) {
                hitRects_.Add(0, 0, 0, 0);
                continue;
            }
            auto* item = AttachItem<TextChoiceItem>(this);
            // The step counts image records too: with a y step of 60 from 100, texts at records 0
            // and 2 stand at 100 and 220.
            const int ix = WrapAdd(x, WrapMul(i, Sv(39)));
            const int iy = WrapAdd(y, WrapMul(i, Sv(40)));
            if (item != nullptr) {
                item->SetContent(i, choicePlanes_[i]);
                item->SetPos(ix, iy);
            }
            const NovelFile* top = files.Top();
            const std::string text =
                top != nullptr ? top->GetString(static_cast<std::uint32_t>(d[0])) : std::string();
            GetRenderList().SetTextPlaneText(0, choicePlanes_[i], text.c_str(), Sv(13), Sv(14),
                                             Sv(15), 0, 0, 0);
            // Text rectangles are centred on the item: 300 by 40 at (400, 200) starts at (250,
            // 180). Image records give their rectangle directly.
            hitRects_.Add(WrapAdd(ix, -(Sv(41) / 2)), WrapAdd(iy, -(Sv(42) / 2)), Sv(41), Sv(42));
        } else {
            int p = 0;
            int q = 0;
            scene.GetChoiceAnims(i, &p, &q);
            auto* item = AttachItem<ImageChoiceItem>(this);
            if (item != nullptr) {
                item->SetContent(i, i < kChoicePlaneCount ? choicePlanes_[i] : -1);
                item->SetPos(d[0], d[1]);
                item->SetAnimations(d[4], d[5], d[6], d[7]);
                if (const NovelFile* top = files.Top()) {
                    item->SetProgram(top->GetVCP());
                }
                item->SetExtra(p, q);
            }
            hitRects_.Add(d[0], d[1], d[2], d[3]);
        }
    }
    Enter(kModeChoice, kStepChoices, 0);
}

void MessageWindow::StateChoiceHover() {
    SelectCursor(0);
    int x = 0;
    int y = 0;
    GetMousePosition(&x, &y);
    const int i = hitRects_.HitTest(x, y);
    const ChoiceControlRecord hover{{1, i}};
    SendToChildren(kTaskMessageChoiceControl, &hover, sizeof(hover));
    hovered_ = i;
}

void MessageWindow::DecideChoice() {
    const AVGVCPManager& scene = CurrentAVGVCPManager();
    const int label =
        hovered_ == -1 ? scene.GetChoiceDefaultLabel() : scene.GetChoiceLabel(hovered_);
    // Without a label the menu stays up: no message is sent and command_ is left alone.
    if (label == -1) {
        return;
    }
    CurrentNovelFileMgrInfo().Jump(static_cast<std::uint32_t>(label));
    const ChoiceControlRecord decided{{0, 0}};
    SendToChildren(kTaskMessageChoiceControl, &decided, sizeof(decided));
    command_ = kStepRun;
}

void MessageWindow::CmdPointChoice() {
    tintOverlaysOn_ = 1;
    SetButtonMask(kPointChoiceButtons);
    requestedPlayMode_ = 0;
    KeepWindowMode(2);
    Enter(kModePointChoice, kStepPointChoice, 0);
}

void MessageWindow::StatePointHover() {
    int x = 0;
    int y = 0;
    GetMousePosition(&x, &y);
    const AVGVCPManager& scene = CurrentAVGVCPManager();
    const int attribute = scene.MapAttribute(x, y);
    int label = -1;
    if (attribute > 0) {
        label = scene.FindChoiceByKey(0, attribute);
    }
    // A place without a region takes the miss value, which command 113 resets to -1, and
    // TakeHovered ignores that.
    hovered_ = label != -1 ? label : scene.GetMapMissValue();
}

void MessageWindow::TakeHovered() {
    if (hovered_ != -1) {
        CurrentNovelFileMgrInfo().Jump(static_cast<std::uint32_t>(hovered_));
        command_ = kStepRun;
    }
}

/*
 * Runs the items of a choice menu as tasks driven by messages. The message handlers only set
 * command_ or the selection; the command handlers turn a command into visibility and a state, and
 * the state handlers do the continuing work up to Kill. The image item extends the text item's
 * handler table and steps an animation program in its states. The two box images are shared by all
 * items.
 */
#include "msgwin/ChoiceItems.h"

#include <cstring>

#include "scene/TaskMessage.h"
#include "vcp/VCPCore.h"

namespace {

constexpr std::int32_t kOpaque = 0xFF0000;
constexpr int kStepBudget = 1 << 16;

struct Box {
    int slot = 0;
    int cut = 0;
};

// The index is not checked here, so callers must pass 0 or 1; both accessors below test it first.
Box& BoxImage(int i) {
    static Box boxes[2];
    return boxes[i];
}

}  // namespace

void SetChoiceBoxImage(int i, int slot, int cut) {
    if (i == 0 || i == 1) {
        BoxImage(i) = Box{slot, cut};
    }
}

void GetChoiceBoxImage(int i, int* slot, int* cut) {
    const Box box = i == 0 || i == 1 ? BoxImage(i) : Box{};
    *slot = box.slot;
    *cut = box.cut;
}

TextChoiceItem::TextChoiceItem(Task* owner) : Task(owner) {
    UseHandlers(ClassHandlers());
    // A new item starts with the appear command; StateAppear then asks for command 4, which leaves
    // it idle.
    command_ = 2;
}

// The table is built once, on top of the base one. Entries that name virtual methods still
// dispatch virtually, so an override such as ImageChoiceItem::CmdAppear is reached without an
// entry of its own.
const Task::Handlers& TextChoiceItem::ClassHandlers() {
    static const Handlers table =
        Handlers(BaseHandlers())
            .Command(2, &TextChoiceItem::CmdAppear)
            .Command(3, &TextChoiceItem::CmdDismiss)
            .Command(4, &TextChoiceItem::CmdIdle)
            .Command(5, &TextChoiceItem::CmdChosen)
            .Command(6, &TextChoiceItem::CmdHide)
            .State(2, &TextChoiceItem::StateAppear)
            .State(3, &TextChoiceItem::StateDismissed)
            .State(5, &TextChoiceItem::StateChosen)
            .Message(kTaskMessageWindowControl, &TextChoiceItem::OnWindowMessage)
            .Message(kTaskMessageChoiceControl, &TextChoiceItem::OnChoiceMessage);
    return table;
}

void TextChoiceItem::SetContent(int index, int plane) {
    index_ = index;
    plane_ = plane;
}

void TextChoiceItem::Draw() {
    if (visible_ == 0) {
        return;
    }
    int x = 0;
    int y = 0;
    GetPos(x, y);
    int slot = 0;
    int cut = 0;
    GetChoiceBoxImage(selected_ != 0 ? 0 : 1, &slot, &cut);
    DrawSprite(x, y, slot, cut, 255, 0.8125f);
    DrawSprite(x + 2, y + 3, 0, plane_, selected_ != 0 ? 255 : 128, 0.75f);
}

int TextChoiceItem::OnWindowMessage(const void* record, std::uint16_t size) {
    if (size != sizeof(WindowControlRecord) || record == nullptr) {
        return 0;
    }
    WindowControlRecord control;
    std::memcpy(&control, record, sizeof(control));
    if (control.values[0] == 4) {
        command_ = 6;
    } else if (control.values[0] == 5) {
        // Showing goes to idle rather than to appear, so an image item does not restart its
        // animation.
        command_ = 4;
    }
    return 0;
}

int TextChoiceItem::OnChoiceMessage(const void* record, std::uint16_t size) {
    if (size != sizeof(ChoiceControlRecord) || record == nullptr) {
        return 0;
    }
    ChoiceControlRecord choice;
    std::memcpy(&choice, record, sizeof(choice));
    if (choice.values[0] == 0) {
        // The decision ends the whole menu: the selected item leaves through command 5, the others
        // through 3.
        command_ = selected_ == 1 ? 5 : 3;
    } else if (choice.values[0] == 1) {
        // Every item compares the index with its own, so {1, 2} selects item 2 and deselects the
        // rest, and an index that no item has deselects them all.
        Select(choice.values[1] == index_ ? 1 : 0);
    }
    return 0;
}

void TextChoiceItem::CmdAppear() {
    visible_ = 1;
    state_ = 2;
}

void TextChoiceItem::CmdDismiss() {
    visible_ = 1;
    state_ = 3;
}

void TextChoiceItem::CmdIdle() {
    visible_ = 1;
    state_ = 4;
}

void TextChoiceItem::CmdChosen() {
    visible_ = 1;
    state_ = 5;
}

void TextChoiceItem::CmdHide() {
    visible_ = 0;
    state_ = 6;
}

void TextChoiceItem::StateEnd() {
    Kill();
}

ImageChoiceItem::ImageChoiceItem(Task* owner) : TextChoiceItem(owner) {
    // Replaces the table that the base constructor has just installed.
    UseHandlers(ImageHandlers());
}

const Task::Handlers& ImageChoiceItem::ImageHandlers() {
    // State 2 no longer reaches StateAppear, so the item keeps animating there until a message
    // gives it another command. States 3 and 5 wait for the program to finish before the item
    // ends.
    static const Handlers table = Handlers(ClassHandlers())
                                      .State(2, &ImageChoiceItem::StateAnimate)
                                      .State(3, &ImageChoiceItem::StateAnimateThenEnd)
                                      .State(4, &ImageChoiceItem::StateAnimate)
                                      .State(5, &ImageChoiceItem::StateAnimateThenEnd);
    return table;
}

void ImageChoiceItem::SetProgram(const VCPCore& vcp) {
    const std::uint32_t count = vcp.CodeWordsFrom(0);
    const std::uint32_t* words = count != 0 ? vcp.CodePtr(0) : nullptr;
    // Without code both pointers are null, which empties code_; StepAnimation then returns 0 at
    // once.
    code_.assign(words, words != nullptr ? words + count : nullptr);
}

void ImageChoiceItem::SetAnimations(int a0, int a1, int a2, int a3) {
    const int starts[4] = {a0, a1, a2, a3};
    for (int k = 0; k < 4; ++k) {
        // The offsets are in bytes while code_ is indexed in words: offset 8 becomes word 2.
        starts_[k] = static_cast<std::uint32_t>(starts[k]) / 4;
    }
}

// An animation starts only when the selection changes, so repeated hovers do not restart it. Once
// locked, the item still records the selection but keeps its chosen animation running.
void ImageChoiceItem::Select(int on) {
    if (locked_ == 0) {
        if (on == 1 && selected_ == 0) {
            StartAnimation(1);
        } else if (on == 0 && selected_ != 0) {
            StartAnimation(0);
        }
    }
    selected_ = on;
}

// Start 0 serves appearing and deselection, 1 selection, 2 the choice and 3 dismissal. The cut,
// value and alpha carry over from the previous animation.
void ImageChoiceItem::StartAnimation(int k) {
    pc_ = starts_[k & 3];
    loopCount_ = 0;
    wait_ = 0;
}

// Past the end of the program reads 0, which stops it.
std::uint32_t ImageChoiceItem::Word() {
    return pc_ < code_.size() ? code_[pc_++] : 0;
}

// Executes words until a 0 word ends the step; pc_ then stands behind that 0, and the next step
// continues there. An operation does not end the step by setting a wait. A wait of 3 makes the
// next two calls return 0 and the third resume the program.
int ImageChoiceItem::StepAnimation() {
    if (wait_ > 0) {
        wait_ -= 1;
        if (wait_ > 0) {
            return 0;
        }
    }
    if (code_.empty()) {
        return 0;
    }
    int result = 0;
    // A program that jumps in a circle without a 0 word yields after the budget.
    for (int budget = kStepBudget; budget > 0; --budget) {
        const std::uint32_t op = Word();
        switch (op) {
            case 0:
                return result;
            case 1:
                cut_ = static_cast<int>(Word());
                break;
            case 2:
                value_ = static_cast<int>(Word());
                break;
            case 3:
                wait_ = static_cast<int>(Word());
                break;
            case 4:
                // Jump targets are byte offsets too; one beyond the end makes Word return 0, which
                // ends the step.
                pc_ = Word() / 4;
                break;
            case 5:
                result = static_cast<int>(Word());
                break;
            case 6:
                // The count covers the first pass: 3 stores 2, so operation 7 jumps back twice and
                // the body runs three times. One start and one counter are kept, so loops cannot
                // nest.
                loopCount_ = static_cast<int>(Word() - 1u);
                loopStart_ = pc_;
                break;
            case 7:
                if (loopCount_ > 0) {
                    pc_ = loopStart_;
                    loopCount_ -= 1;
                }
                break;
            case 8:
                // Alpha is 16.16 fixed point: 255 becomes 0xFF0000, the upper limit in Animate.
                alpha_ = static_cast<std::int32_t>(Word() << 16);
                break;
            case 9:
                alphaStep_ = static_cast<std::int32_t>(Word());
                break;
            default:
                break;
        }
    }
    return result;
}

int ImageChoiceItem::Animate() {
    const int result = StepAnimation();
    // Added as unsigned, because signed overflow is undefined. The result is held between 0 and
    // kOpaque, and passing a limit stops the fade: from 0 with a step of 0x100000, the sixteenth
    // frame would reach 0x1000000 and is cut to 0xFF0000.
    const auto v = static_cast<std::int32_t>(static_cast<std::uint32_t>(alpha_) +
                                             static_cast<std::uint32_t>(alphaStep_));
    if (v < 0) {
        alpha_ = 0;
        alphaStep_ = 0;
    } else if (v > kOpaque) {
        alpha_ = kOpaque;
        alphaStep_ = 0;
    } else {
        alpha_ = v;
    }
    return result;
}

void ImageChoiceItem::CmdAppear() {
    StartAnimation(0);
    TextChoiceItem::CmdAppear();
}

void ImageChoiceItem::CmdDismiss() {
    StartAnimation(3);
    TextChoiceItem::CmdDismiss();
}

void ImageChoiceItem::CmdChosen() {
    // Locked first, so that a later hover cannot replace the chosen animation.
    locked_ = 1;
    StartAnimation(2);
    TextChoiceItem::CmdChosen();
}

void ImageChoiceItem::StateAnimateThenEnd() {
    // The program must deliver a result of 1 through operation 5; until then the item stays alive.
    if (Animate() == 1) {
        StateEnd();
    }
}

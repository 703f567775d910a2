// The items of a choice menu, children of the message window: a text choice draws a box and
// its text plane; an image choice runs a small animation program from the message script's
// code. Message 11 hovers ({1, index}) and decides ({0, 0}); message 10 hides ({4}) and shows
// ({5}) them.
#pragma once

#include <cstdint>
#include <vector>

#include "draw2d/ScreenPart.h"
#include "scene/Task.h"

class VCPCore;

// Box i (0 the selected box, 1 the others) := the texture slot's cut; i outside 0 and 1 sets
// nothing.
void SetChoiceBoxImage(int i, int slot, int cut);
void GetChoiceBoxImage(int i, int* slot, int* cut);

class TextChoiceItem : public Task, public ScreenPart {
public:
    explicit TextChoiceItem(Task* owner);

    void SetContent(int index, int plane);
    void Draw() override;
    virtual void Select(int on) { selected_ = on; }
    int Selected() const { return selected_; }
    int Visible() const { return visible_; }

protected:
    static const Handlers& ClassHandlers();

    virtual int OnWindowMessage(const void* record, std::uint16_t size);
    virtual int OnChoiceMessage(const void* record, std::uint16_t size);
    virtual void CmdAppear();
    virtual void CmdDismiss();
    virtual void CmdIdle();
    virtual void CmdChosen();
    virtual void CmdHide();
    virtual void StateAppear() { command_ = 4; }
    virtual void StateEnd();
    virtual void StateDismissed() { StateEnd(); }
    virtual void StateChosen() { StateEnd(); }

    int visible_ = 0;
    int index_ = 0;
    int plane_ = -1;
    int selected_ = 0;
    int locked_ = 0;
};

class ImageChoiceItem : public TextChoiceItem {
public:
    explicit ImageChoiceItem(Task* owner);

    // The program words are copied, so that the item outlives a change of the running file.
    void SetProgram(const VCPCore& vcp);
    void SetAnimations(int a0, int a1, int a2, int a3);
    void SetExtra(int p, int q) {
        p_ = p;
        q_ = q;
    }
    void Select(int on) override;
    void Draw() override {}
    void StartAnimation(int k);
    int StepAnimation();
    int Animate();

    int Cut() const { return cut_; }
    int Value() const { return value_; }
    std::int32_t Alpha() const { return alpha_; }

protected:
    static const Handlers& ImageHandlers();

    void CmdAppear() override;
    void CmdDismiss() override;
    void CmdChosen() override;
    virtual void StateAnimate() { Animate(); }
    virtual void StateAnimateThenEnd();

private:
    std::uint32_t Word();

    std::vector<std::uint32_t> code_;
    std::uint32_t starts_[4] = {};
    std::uint32_t pc_ = 0;
    int value_ = 0;
    int cut_ = 0;
    int wait_ = 0;
    std::uint32_t loopStart_ = 0;
    int loopCount_ = 0;
    std::int32_t alpha_ = 0;
    std::int32_t alphaStep_ = 0;
    int p_ = 0;
    int q_ = 0;
};

// One of the message window's buttons: a script task, a child of the window, whose script
// builds its menu parts and answers their clicks with window-control messages to the window.
// The window hides, shows and slides its buttons with message 10 and commands them with
// message 13. Work words: 0 the frame counter of a slide, 1 and 2 the slide target (16.16),
// 3 the run-once flag.
#pragma once

#include <cstdint>

#include "scene/ScriptTask.h"

class MessageButton : public ScriptTask {
public:
    explicit MessageButton(Task* owner);

    void SetId(int id) { id_ = id; }
    int Id() const { return id_; }
    void SetEnableMask(int mask) { enableMask_ = mask; }
    // Rests slid out; the positions slide it when the scene state has none for its id.
    void SetHome(int homeX, int homeY, int outX, int outY);
    int SlideFlags() const { return slideFlags_; }

    // Message 10 to the window instead.
    void SendWindowControl(int a, int b, int c, int d, int e) override;

protected:
    static const Handlers& ClassHandlers();

    virtual int OnWindowMessage(const void* record, std::uint16_t size);
    virtual int OnButtonMessage(const void* record, std::uint16_t size);
    virtual void CmdSlideIn();
    virtual void CmdSlideOut();
    virtual void StateSliding();
    virtual void StateSlidingOut();

    // Without part commands, and without a cancel label.
    void CmdRun() override { state_ = 2; }
    void CmdWaitClick() override { state_ = 3; }
    void StateWaitCancel() override {}

private:
    static constexpr int kSlideFrames = 8;

    void PartCommand(int command) { BroadcastPartCommand(-1, command, 0, 0, 0, 0); }
    // The slide from one rest to the other over eight frames.
    void StartSlide(bool in);
    // Step of a slide; true in the frame it ends.
    bool Slide();

    int id_ = 0;
    int slideFlags_ = 0;  // 1 out, ready to slide in; 2 in, ready to slide out; 0 sliding
    int enableMask_ = 0;
    int home_[4] = {};  // home x, y, out x, y
};

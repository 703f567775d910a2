// The novel text window: at most one exists, a child of the script task that runs the first
// scene script. It runs the message script of the current file stack, types its pages into
// text plane 0 of text surface 0, waits, skips and runs in auto mode, plays the pages' voices,
// pages through the backlog, drives its buttons with messages 10 and 13, and draws the scene
// background of the current scene state (background image with fades, two tints, four layers,
// the shake).
//
// Input becomes a pending action (ReadInput, or message 10); the action table turns it, by the
// mode, into a button action. Work words: 0 the frame counter (waits, typing delay), 1 and 2
// the opening fade's value and step (16.16), 3 the kept reopen mode, 6 the script-call
// countdown.
#pragma once

#include <cstdint>
#include <string>

#include "draw2d/ModalLayer.h"
#include "draw2d/ScreenPart.h"
#include "draw2d/ScreenVertex.h"
#include "input/HitRectList.h"
#include "input/MouseListener.h"
#include "msgwin/MessageWindowTypes.h"
#include "scene/Task.h"
#include "scene/WindowSettings.h"

class MessageWindow : public Task, public ModalLayer, public MouseListener, public ScreenPart {
public:
    static constexpr int kChoicePlaneCount = 8;
    static constexpr int kAllButtons = -1;
    // Every button but skip and auto while choices are shown; every button but the first six
    // at a point choice.
    static constexpr int kChoiceButtons = ~0x6;
    static constexpr int kPointChoiceButtons = ~0x3F;

    explicit MessageWindow(Task* owner);
    ~MessageWindow() override;

    // The open window, or null.
    static MessageWindow* Current();

    int Update() override;
    void Draw() override;
    int OnMouse(int x, int y) override;

    void Begin(int windowFlags, int buttonMask);
    // Reopens the scene of a loaded game in its kept mode.
    void BeginScripted();
    // Tells the owner, dies, stops music and voice; the window no longer takes the mouse.
    void Close();

    virtual int OnControlMessage(const void* record, std::uint16_t size);
    virtual int OnCloseMessage(const void* record, std::uint16_t size);
    virtual void PlayVoice(int number);

    // One frame's run of the message script; the wait code it left (1 when no file runs).
    std::uint32_t RunNovelScript();
    void ReadInput();
    virtual void DoButtonAction(int type);

    // Pages, typing, auto and skip, backlog.
    // The text planes, then one button per declaration.
    void CreatePlanes();
    // A button that loads its script; none otherwise, and the later ones keep their indexes.
    void CreateButton(int index, const WindowButtonDef& def);
    void LoadPage(int index);
    void DrawText();
    void DrawTextAlt();
    void ShowWholePage();
    // 1 with a delay from the speed table; 0 when the page shows whole (delay untouched).
    int GetCharDelay(int flags, std::int32_t& delay);
    int GetPlayMode() const;
    void EndAutoSkip();
    void ReplayPageVoice();
    void BacklogPrev();
    void BacklogNext();

    // Buttons and children.
    void SetButtonMask(int mask);
    void SendToButtons(int a, int b, int c, int d, int e);
    void SendButtonCommand(int id, int type, int a, int b, int c, int d);
    void SetWaitVar(int value);
    void KeepWindowMode(int mode);
    // The background slot not showing: 1 while image 0 shows, else 0.
    int OtherBackground() const;

    // What the message-script commands reach.
    int Mode() const { return mode_; }
    int PendingAction() const { return pendingAction_; }
    void SetPendingAction(int action) { pendingAction_ = action; }
    std::int32_t& FrameCounter() { return work_[0]; }
    int TextPlane() const { return textPlane_; }
    int NamePlane() const { return namePlane_; }
    // The speaker's name of that string of the running file.
    void SetPageNameId(int id);
    int PageIndex() const { return pageIndex_; }
    int PageVoice() const { return pageVoice_; }
    const std::string& PageText() const { return pageText_; }
    const std::string& ShownText() const { return shownText_; }
    void SetVoicePlaying(int playing) { voicePlaying_ = playing; }
    int VoicePlaying() const { return voicePlaying_; }
    void SetAuxText(const std::string& text) { auxText_ = text; }
    const std::string& AuxText() const { return auxText_; }
    void SetAllowedActions(int mask) { allowedActions_ = mask; }
    int RequestedPlayMode() const { return requestedPlayMode_; }
    void SetMoveMouseToChoices(int on) { moveMouse_ = on; }
    void SetSingleChoice(int on) { singleChoice_ = on; }
    int TintOverlaysOn() const { return tintOverlaysOn_; }
    int SceneDrawingOn() const { return sceneDrawingOn_; }

protected:
    static const Handlers& ClassHandlers();

    virtual void CmdRun();
    virtual void CmdWaitInput();
    virtual void CmdTimedWait();
    virtual void CmdShowChoices();
    virtual void CmdPointChoice();
    virtual void CmdSuspend();
    virtual void CmdOpen();
    virtual void CmdSkipPage();
    virtual void CmdAutoWaitVoice();
    virtual void CmdAutoWaitFrames();
    virtual void CmdCallScript();
    virtual void CmdStartTyping();

    virtual void StateRun();
    virtual void StateWaitInput();
    virtual void StateWaitFrames();
    virtual void StateChoiceHover();
    virtual void StatePointHover();
    virtual void StateSuspended() {}
    virtual void StateFade();
    virtual void StateSkipPage();
    virtual void StateAutoWaitVoice();
    virtual void StateAutoWaitFrames();
    virtual void StateCallScript();
    virtual void StateTyping();

private:
    // The mode and state a command enters, and the wait variable it writes.
    void Enter(int mode, std::uint8_t state, int waiting);
    // The frame counter goes down by one; true once it is down to 0, at once for a counter at 0
    // or below (the lowest one must not wrap around to the highest).
    bool CountDownFrames();
    void BeginCallScript();
    void DecideChoice();
    void TakeHovered();
    void CallAuxScript();
    void Suspend();
    void StartPlayMode(int bit, std::uint8_t command);
    void Resume();
    void UpdateShake();
    void UpdateTints();
    void UpdateBackgroundFade();
    void DrawBackground(int image, int alpha, float z, float dx, float dy);
    void NewPage();
    // The buttons and the voice after the backlog moved to another page.
    void BacklogMoved();
    void SetTextPlanes(const std::string& text, int colour, int nameColour);

    int waiting_ = 0;
    int savedButtonMask_ = 0;
    int requestedPlayMode_ = 0;  // bit 0 skip, bit 1 auto
    int allowedActions_ = 0;
    int advanceRequest_ = 0;
    int typingFinish_ = 0;
    HitRectList hitRects_;
    int choicePlanes_[kChoicePlaneCount] = {-1, -1, -1, -1, -1, -1, -1, -1};
    std::string auxText_;
    int tintOverlaysOn_ = 0;
    int textPlane_ = -1;
    int namePlane_ = -1;
    int pageIndex_ = -1;
    int pageTextId_ = -1;
    int pageVoice_ = -1;
    int pageNameId_ = -1;
    std::string pageName_;  // the name plane's text
    std::string pageText_;
    std::string shownText_;
    std::uint32_t typingPos_ = 0;
    std::uint8_t colours_[12] = {};
    int moveMouse_ = 0;
    int singleChoice_ = 0;
    ScreenVertex backgroundQuad_[4];
    int sceneDrawingOn_ = 1;
    int mode_ = kModeNone;
    int pendingAction_ = kActionNone;
    int hovered_ = 0;
    int savedMode_ = kModeNone;
    std::uint32_t voiceStart_ = 0;
    std::uint32_t voiceLength_ = 0;
    int voicePlaying_ = 0;
    bool listening_ = false;
};

// 1 when the player may skip here: everywhere by the skip-all setting, else on a read passage
// the scene does not block.
int IsSkipAllowed();
// Skipping allowed and a Control key held.
int IsSkipHeld();
// The line width of the page text and the choice boxes from the system variables.
void ApplyWindowSystemVars();

// The hooks through which the script task opens this window, installed at start-up.
void InstallMessageWindow();

// A task that runs one scene script on its own machine. Each frame its state decides: run the
// script to its next 0 word (game commands 52 to 125 go to the scene command table), then act
// on the wait code left in the result register; or wait for a click, frames, a fade or a child.
// It also draws a full-screen overlay image with a cross-fade and two full-screen tint layers,
// and turns part clicks (message 15) into jumps to labels of its script.
//
// Work words: 0 the frame count of wait code 10, 1 the fade length in frames, 2 the fade
// target (16.16), 3 the tint layer of a tint fade.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "draw2d/ModalLayer.h"
#include "draw2d/ScreenPart.h"
#include "draw2d/ScreenVertex.h"
#include "scene/Task.h"
#include "vcp/VCPCore.h"

enum ScriptWaitCode : std::uint32_t {
    kScriptWaitNone = 0,
    kScriptWaitEnd = 1,
    kScriptWaitCloseWindows = 2,
    kScriptWaitQuit = 3,
    kScriptWaitClick = 4,
    kScriptWaitIdle = 5,
    kScriptWaitOverlayFade = 6,
    kScriptWaitTintFade = 7,
    kScriptWaitResumeLoaded = 8,
    kScriptWaitLeftClick = 9,
    kScriptWaitFrames = 10,
};

// The overlay image and the two tint layers; alphas and values are 16.16, 0 to 255.
struct ScriptScreen {
    static constexpr std::int32_t kOpaque = 0xFF0000;

    int overlayOn = 0;
    int overlayImage = 0;  // texture slot 13 + this
    std::int32_t overlayAlpha = 0;
    std::int32_t overlayStep = 0;
    int nextImage = -1;  // what a cross-fade brings in; -1 none
    std::int32_t tintValue[2] = {};
    std::int32_t tintStep[2] = {};
    std::uint8_t tintColour[2][3] = {};
};

class ScriptTask : public Task, public ModalLayer, public ScreenPart {
public:
    // A step runs at most this many instructions and commands; a script looping without a 0
    // word then yields as if one was read.
#ifdef ENGINE_FUZZING_BUILD
    static constexpr std::uint32_t kWordBudget = 1u << 10;
#else
    static constexpr std::uint32_t kWordBudget = 1u << 20;
#endif
    static constexpr int kOverlayFirstSlot = 13;
    // Overlay image n (0 to 2) is texture slot kOverlayFirstSlot + n.
    static constexpr int kOverlayImageCount = 3;
    static bool IsOverlayImage(int image) { return image >= 0 && image < kOverlayImageCount; }

    explicit ScriptTask(Task* owner);
    ~ScriptTask() override = default;

    void Draw() override;

    // 1 loaded, 0 not (the machine is empty and every step ends at once).
    int LoadScript(std::string_view name) { return vcp_.Load(name); }
    // The code and flags message 7 reports to the parent when the script ends.
    void SetReturnInfo(int code, int flags);
    // Only the task the system task starts may open the message window and resume loads.
    void EnableMessageWindow() { windowEnabled_ = 1; }
    int IsMessageWindowEnabled() const { return windowEnabled_; }

    // One step: up to the next 0 word; gives the result register (the wait code).
    std::uint32_t RunScript();
    // The task and its subtree die, it is hidden, and the parent gets message 7.
    void Finish();
    // A child script task on top of the modal stack. Flags bit 0 pauses, bit 1 hides the tasks
    // below this one; code 1 makes this script continue when the child ends.
    void CallScript(const std::string& name, int code, int flags);
    // A message window (when enabled and none is open) whose message script name becomes the
    // first file of the current set's file stack.
    void OpenMessageWindow(const std::string& name, int windowFlags, int buttonMask);

    // A menu part from the record at the byte address in this script's code, attached as the
    // newest child at (x, y) relative to this task; nothing for a record that names no part.
    void CreatePart(int id, int x, int y, std::uint32_t recordAddress);
    // Message 14 {id, command, a, b, c, d} to every task below; parts act on their id or -1.
    virtual void BroadcastPartCommand(int id, int command, int a, int b, int c, int d);
    // Message 10 {a, b, c, d, e} to the message window.
    virtual void SendWindowControl(int a, int b, int c, int d, int e);
    // The system variables that configure other subsystems take effect.
    virtual void ApplySystemVars();

    // Operands of game commands: the next code word, a popped value, a string operand.
    std::uint32_t FetchOperand() { return vcp_.FetchWord(vcp_.Main()); }
    std::uint32_t PopOperand() { return vcp_.Pop(vcp_.Main()); }
    const std::string& FetchStringOperand() { return vcp_.GetString(FetchOperand()); }

    VCPCore& Machine() { return vcp_; }
    ScriptScreen& Screen() { return screen_; }
    std::int32_t& WorkWord(int index) { return work_[static_cast<std::size_t>(index & 15)]; }
    void SetCancelLabel(int label) { cancelLabel_ = label; }
    int CancelLabel() const { return cancelLabel_; }

protected:
    static const Handlers& ClassHandlers();

    virtual int OnPartNotify(const void* record, std::uint16_t size);
    virtual int OnCallScript(const void* record, std::uint16_t size);
    virtual int OnChildFinished(const void* record, std::uint16_t size);
    virtual int OnResumeLoaded(const void* record, std::uint16_t size);
    virtual int OnRestart(const void* record, std::uint16_t size);

    virtual void CmdRun();
    virtual void CmdWaitClick();
    virtual void CmdIdle();
    virtual void CmdOverlayFade();
    virtual void CmdTintFade();
    virtual void CmdResumeLoaded();
    virtual void CmdWaitLeftClick();
    virtual void CmdWaitFrames();

    virtual void StateRun();
    virtual void StateWaitCancel();
    virtual void StateIdle() {}
    virtual void StateOverlayFade();
    virtual void StateTintFade();
    virtual void StateWaitLeftClick();
    virtual void StateWaitFrames();

private:
    // Fade length of at least 1 and a target inside 0..255 (16.16), written back.
    std::int32_t FadeFrames();
    std::int32_t FadeTarget();

    VCPCore vcp_;
    int windowEnabled_ = 0;
    int cancelLabel_ = -1;
    int returnCode_ = 0;
    int returnFlags_ = 0;
    ScriptScreen screen_;
    ScreenVertex overlayQuad_[4];
};

// Type 0, the push button: its normal, hover and pressed cuts; a click notifies and shows the
// pressed cut for 8 frames, during which the button takes no clicks.
#pragma once

#include "parts/MenuPart.h"
#include "parts/PartRecord.h"

class ButtonPart : public MenuPart {
public:
    static constexpr int kPressedFrames = 8;

    ButtonPart(Task* owner, int id);

    // normal cut, hover cut, pressed cut, notify value
    static std::int64_t ParamWords(PartParams) { return 4; }
    void LoadParams(std::span<const std::uint32_t> params) override;
    void UpdateNormal() override;
    void UpdateHover() override;
    void CmdPress() override;
    void StatePress() override;

    int CurrentCut() const { return currentCut_; }

protected:
    void DrawVisible() override;

private:
    int normalCut_ = 0;
    int hoverCut_ = 0;
    int pressedCut_ = 0;
    int notifyValue_ = 0;
    int currentCut_ = -1;
    int pressCounter_ = 0;
};

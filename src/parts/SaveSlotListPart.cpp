/*
 * Shows save slots as scrolled rows and lets one be picked. LoadParams reads the layout and scans
 * the slots once; the update handlers then copy the bound variable into top_, the slot of row 0.
 * Clicking and drawing both go through SlotOfRow, which adds the row to top_ to find the summary.
 * An accepted click fills the two result variables, notifies and sets command_.
 */
#include "parts/SaveSlotListPart.h"

#include "input/InputState.h"
#include "scene/ScriptVariables.h"

namespace {

constexpr std::size_t kRowsWord = 3;
constexpr std::size_t kRowCutsWord = 10;
constexpr std::size_t kDigitCutsWord = 14;
// The 16 places take two words each, filling words 24 to 55, so the field count follows at 56.
constexpr std::size_t kPlacesWord = 24;
constexpr std::size_t kFieldCountWord = 56;
constexpr std::size_t kFixedWords = 57;

// The first place of each digit group and its number of digits.
constexpr int kGroupFirst[] = {0, 2, 6, 8, 10, 12, 14};
// The counts add up to 16, the size of digitPlaces_, and each group starts where the one before
// ends: month at 2 + 4 = 6.
constexpr int kGroupDigits[] = {2, 4, 2, 2, 2, 2, 2};

constexpr float kDigitsInFront = 0.01f;

}  // namespace

SaveSlotListPart::SaveSlotListPart(Task* owner, int id) : MenuPart(owner, id) {
    UseHandlers(PressHandlers());
    clickable_ = 1;
}

std::int64_t SaveSlotListPart::ParamWords(PartParams params) {
    const std::int32_t rows = ParamInt(params, kRowsWord);
    // Rows add no words to the record, so the length check would not catch a huge row count; it is
    // bounded here instead.
    if (rows < 0 || rows > kMaxRows) {
        return -1;
    }
    return CountedParamWords(params, kFixedWords, kFieldCountWord, kDescriptorWords);
}

void SaveSlotListPart::LoadParams(std::span<const std::uint32_t> params) {
    // This binds the scroll position, which GetValue returns to the update handlers.
    BindVariable(kVariableGame, ParamInt(params, 0));
    chosen_ = VarPtr(kVariableGame, ParamInt(params, 1));
    chosenExists_ = VarPtr(kVariableGame, ParamInt(params, 2));
    rows_ = ParamInt(params, kRowsWord);
    notifyValue_ = ParamInt(params, 4);
    flags_ = ParamInt(params, 5);
    rowW_ = ParamInt(params, 6);
    rowH_ = ParamInt(params, 7);
    stepX_ = ParamInt(params, 8);
    stepY_ = ParamInt(params, 9);
    for (std::size_t i = 0; i < rowCuts_.size(); ++i) {
        rowCuts_[i] = ParamInt(params, kRowCutsWord + i);
    }
    for (std::size_t i = 0; i < digitCuts_.size(); ++i) {
        digitCuts_[i] = ParamInt(params, kDigitCutsWord + i);
    }
    for (std::size_t i = 0; i < digitPlaces_.size(); ++i) {
        digitPlaces_[i] = {ParamInt(params, kPlacesWord + 2 * i),
                           ParamInt(params, kPlacesWord + 2 * i + 1)};
    }
    const auto fields = static_cast<std::size_t>(ParamInt(params, kFieldCountWord));
    descriptors_.assign(fields, Descriptor{});
    for (std::size_t k = 0; k < fields; ++k) {
        // Descriptor 1 starts at word 57 + 12 = 69 and its places at 71.
        const std::size_t at = kFixedWords + k * kDescriptorWords;
        Descriptor& descriptor = descriptors_[k];
        descriptor.unread = ParamInt(params, at);
        const std::int32_t places = ParamInt(params, at + 1);
        // Kept within 0 to 5, because DrawDigits walks this many entries of the five in at.
        descriptor.places = places < 0 ? 0 : places > kMaxPlaces ? kMaxPlaces : places;
        for (std::size_t p = 0; p < descriptor.at.size(); ++p) {
            descriptor.at[p] = {ParamInt(params, at + 2 + 2 * p), ParamInt(params, at + 3 + 2 * p)};
        }
    }
    // Each slot gets as many values as there are descriptors, so DrawVisible can index both with
    // the same k.
    slots_ = ScanSaveSlots(GetSystemVar(0), fields);
}

PartRect SaveSlotListPart::RowRect(int row, int px, int py) const {
    return PartRect{WrapAdd(px, WrapMul(row, stepX_)), WrapAdd(py, WrapMul(row, stepY_)), rowW_,
                    rowH_};
}

int SaveSlotListPart::HitTest(int x, int y) {
    return HitItems(
        x, y, rows_, [this](int row, int px, int py) { return RowRect(row, px, py); }, hoveredRow_);
}

// With top_ 5, row 2 is slot 7. The sum is 64-bit so that a scroll value near the int limit cannot
// overflow; callers must handle null for a slot outside the scan.
const SaveSlotSummary* SaveSlotListPart::SlotOfRow(int row) const {
    const std::int64_t slot = std::int64_t{top_} + row;
    return slot >= 0 && slot < static_cast<std::int64_t>(slots_.size())
               ? &slots_[static_cast<std::size_t>(slot)]
               : nullptr;
}

void SaveSlotListPart::UpdateNormal() {
    top_ = GetValue();
    hoveredRow_ = -1;
}

void SaveSlotListPart::UpdateHover() {
    top_ = GetValue();
    if (visible_ != 1) {
        return;
    }
    int mx = 0, my = 0;
    GetMousePosition(&mx, &my);
    // The row is looked up again at the current mouse position; a negative result means no row and
    // ends the update below.
    hoveredRow_ =
        FindItem(mx, my, rows_, [this](int row, int px, int py) { return RowRect(row, px, py); });
    if (!LeftClicked() || hoveredRow_ < 0) {
        return;
    }
    const SaveSlotSummary* slot = SlotOfRow(hoveredRow_);
    // Flag bit 0 refuses clicks on empty slots. Without it such a click counts, and chosenExists_
    // receives 0.
    if (slot == nullptr || ((flags_ & 1) != 0 && slot->exists == 0)) {
        return;
    }
    if (chosen_ != nullptr) {
        *chosen_ = top_ + hoveredRow_;
    }
    if (chosenExists_ != nullptr) {
        *chosenExists_ = slot->exists != 0 ? 1 : 0;
    }
    // Both variables are written before this, so they already hold the choice when the
    // notification goes out.
    Notify(0, notifyValue_, 0, 0, 0);
    command_ = 3;
}

void SaveSlotListPart::DrawDigits(int value, const Place* places, int n, int rowX, int rowY,
                                  float z) {
    // A negative value would make value % 10 negative and index outside digitCuts_.
    if (value < 0) {
        return;
    }
    // The value 7 over two places draws 7 and then 0; digits beyond n are dropped.
    for (int i = 0; i < n; ++i) {
        DrawSprite(WrapAdd(rowX, places[i].x), WrapAdd(rowY, places[i].y), textureSlot_,
                   digitCuts_[static_cast<std::size_t>(value % 10)], 255, z);
        value /= 10;
    }
}

void SaveSlotListPart::DrawVisible() {
    int x = 0, y = 0;
    GetDrawPos(&x, &y);
    const float z = GetDepth();
    // Digits are drawn before their row's cut, so they get a slightly smaller depth to lie in
    // front of it.
    const float digitZ = z - kDigitsInFront;
    for (int row = 0; row < rows_; ++row) {
        if (const SaveSlotSummary* slot = SlotOfRow(row)) {
            const bool hovered = row == hoveredRow_;
            const int cut = slot->exists != 0 ? rowCuts_[hovered ? kRowHovered : kRowNormal]
                                              : rowCuts_[hovered ? kRowEmptyHovered : kRowEmpty];
            if (slot->exists != 0) {
                const int fields[] = {slot->year, slot->month,  slot->day,
                                      slot->hour, slot->minute, slot->second};
                for (int group = kYear; group < kGroupCount; ++group) {
                    // Groups count from the slot number but fields from the year, hence the shift:
                    // kMonth is 2 and reads fields[1].
                    DrawDigits(fields[group - kYear], &digitPlaces_[kGroupFirst[group]],
                               kGroupDigits[group], x, y, digitZ);
                }
                for (std::size_t k = 0; k < descriptors_.size(); ++k) {
                    const Descriptor& descriptor = descriptors_[k];
                    DrawDigits(slot->values[k], descriptor.at.data(), descriptor.places, x, y,
                               digitZ);
                }
            }
            DrawDigits(top_ + row, &digitPlaces_[kGroupFirst[kSlotNumber]],
                       kGroupDigits[kSlotNumber], x, y, digitZ);
            DrawSprite(x, y, textureSlot_, cut, 255, z);
        }
        // Moves on even when the row has no slot, keeping later rows at the offsets RowRect
        // computes by multiplying.
        x = WrapAdd(x, stepX_);
        y = WrapAdd(y, stepY_);
    }
}

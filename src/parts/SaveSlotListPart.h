// Type 6, the list behind the save and load screens: rows from the slot the scroll variable
// names, each showing its slot number and, for a saved slot, the file's date and time and the
// save's summary values, all in digit cuts. A click on a row writes the slot number and
// whether it holds a save into two game variables and notifies; the list then takes no more
// clicks. The save files are looked at once, when the list is made.
//
// Summary-field descriptors stand 12 words apart in the record, {unread word, n, 5 places},
// whatever their n (at most 5 places are shown). A row whose slot is outside the scanned
// slots is neither drawn nor chosen.
#pragma once

#include <array>
#include <vector>

#include "parts/MenuPart.h"
#include "parts/PartRecord.h"
#include "parts/SaveSlotScan.h"

class SaveSlotListPart : public MenuPart {
public:
    static constexpr std::size_t kDescriptorWords = 12;
    static constexpr int kMaxPlaces = 5;
    static constexpr int kMaxRows = kMaxSaveSlots;

    struct Place {
        int x = 0, y = 0;
    };
    struct Descriptor {
        int unread = 0;
        int places = 0;
        std::array<Place, kMaxPlaces> at{};
    };

    SaveSlotListPart(Task* owner, int id);

    // p0 to p56 (m at p56), then m descriptors of 12 words; rows (p3) from 0 to kMaxRows
    static std::int64_t ParamWords(PartParams params);
    // Ends with the scan of slots 0 to system variable 0 - 1.
    void LoadParams(std::span<const std::uint32_t> params) override;
    // The rows, from row 0 on; the first holding the point is hovered.
    int HitTest(int x, int y) override;
    void UpdateNormal() override;
    void UpdateHover() override;
    void CmdPress() override { state_ = 3; }
    void StatePress() override {}

    int HoveredRow() const { return hoveredRow_; }
    int Top() const { return top_; }
    const std::vector<SaveSlotSummary>& Slots() const { return slots_; }
    const std::vector<Descriptor>& Descriptors() const { return descriptors_; }

protected:
    void DrawVisible() override;

private:
    enum RowCut { kRowNormal, kRowHovered, kRowEmpty, kRowEmptyHovered };
    // Places of the slot number, year, month, day, hour, minute and second, lowest digit first.
    enum DigitGroup { kSlotNumber, kYear, kMonth, kDay, kHour, kMinute, kSecond, kGroupCount };

    // Row i's hit rectangle from the part's position.
    PartRect RowRect(int row, int px, int py) const;
    const SaveSlotSummary* SlotOfRow(int row) const;
    // All n digits, leading zeros included; a negative value shows nothing.
    void DrawDigits(int value, const Place* places, int n, int rowX, int rowY, float z);

    int top_ = 0;
    int hoveredRow_ = -1;
    int notifyValue_ = 0;
    int rows_ = 0;
    int flags_ = 0;
    int rowW_ = 0, rowH_ = 0;
    int stepX_ = 0, stepY_ = 0;
    std::array<int, 4> rowCuts_{};
    std::array<int, 10> digitCuts_{};
    std::array<Place, 16> digitPlaces_{};
    int* chosen_ = nullptr;
    int* chosenExists_ = nullptr;
    std::vector<Descriptor> descriptors_;
    std::vector<SaveSlotSummary> slots_;
};

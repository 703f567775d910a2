// The save list: the scan of the save files (saved, missing, unreadable), the digits of each
// row's slot number, time stamp and summary values, the scroll variable, and choosing a row.
#include "parts/SaveSlotListPart.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "parts/PartsFixture.h"
#include "platform/LocalTime.h"
#include "save/BlockFile.h"
#include "save/BlockFileKey.h"
#include "save/SaveFileName.h"

namespace parts_test {
namespace {

// Game variables that the record binds: the tests scroll through 20, and after a click read the
// chosen slot from 21 and whether that slot holds a save from 22.
constexpr int kScroll = 20, kChosen = 21, kExists = 22;
// Digit d is cut 10 + d, so the digits take cuts 10 to 19 and lie apart from the row cuts at 50
// and up; the depth check relies on that gap to tell a digit from a row.
constexpr int kFirstDigitCut = 10;
constexpr int kRowNormal = 50, kRowHovered = 51, kRowEmpty = 52, kRowEmptyHovered = 53;
// These must agree with the part's position in Make (50, 20) and the step of 40 in ListRecord,
// because Rows uses them to turn screen positions back into rows and places.
constexpr int kListX = 50, kListY = 20, kRowStep = 40;

// Rows 200 x 30, every 40 pixels down; digit place i of the slot number and time stamp at
// (10 i, 1) in the row, summary field k's place j at (200 + 100 k + 10 j, 2).
std::string ListRecord(int rows, int flags) {
    // The order of the words is the record's layout, so a word added or dropped here shifts the
    // meaning of all that follow. The label picked has to exist in the script the record is
    // assembled with.
    std::string words = "6, 10, 4, 300, 400,   " + std::to_string(kScroll) + ", " +
                        std::to_string(kChosen) + ", " + std::to_string(kExists) + ", " +
                        std::to_string(rows) + ", picked, " + std::to_string(flags) +
                        ", 200, 30, 0, 40,   50, 51, 52, 53";
    for (int digit = 0; digit < 10; ++digit) {
        words += ", " + std::to_string(kFirstDigitCut + digit);
    }
    // Two places for the slot number, four for the year and two each for month, day, hour, minute
    // and second make 16. The lowest digit comes first: the year 2005 has its 5 at x 20 and its 2
    // at x 50.
    for (int place = 0; place < 16; ++place) {
        words += ", " + std::to_string(10 * place) + ", 1";
    }
    // Two fields of 3 and 2 places, each descriptor 12 words.
    words += ",   2,   77, 3, 200, 2, 210, 2, 220, 2, 0, 0, 0, 0,   77, 2, 300, 2, 310, 2";
    // Six zeros fill the three unused places of the second field: 2 words, 2 used pairs and 3
    // empty pairs make its 12.
    words += ", 0, 0, 0, 0, 0, 0";
    return words;
}

// A row's drawing: its cut and the digit shown at each place, by the place's x in the row.
struct Row {
    // Stays -1 when digits were drawn at this row's height but no row image.
    int cut = -1;
    std::map<int, int> digits;
};

class SaveSlotListPartTest : public PartsFixture {
protected:
    // Slots 2, 3 and 7 get real saves, 5 and 6 files that cannot be read as saves, and the other
    // slots no file at all. The clock is installed first, and the files are there before a test
    // makes its list.
    void SetUp() override {
        PartsFixture::SetUp();
        platform::InstallLocalTime(&clock_);
        // System variable 0 is the number of slots to scan, here slots 0 to 9.
        const std::uint32_t systemVars[] = {10};
        InitSystemVars(1, systemVars);
        WriteSave(2, {1, -2, 3});  // a summary longer than the two fields
        WriteSave(3, {9});         // and a shorter one
        WriteSave(7, {123, 45});
        engine_.Folder().WriteHostFile("save_005.sav", std::string("not a save file at all"));
        engine_.Folder().WriteHostFile("save_006.sav", std::string());
    }
    // The installed pointer refers to a member of this object, so it is withdrawn before the
    // object goes away.
    void TearDown() override {
        platform::InstallLocalTime(nullptr);
        PartsFixture::TearDown();
    }

    // Writes a save file whose summary is the given values as consecutive 32-bit words, with one
    // small block after it. ASSERT_EQ leaves only this helper on failure; the calling SetUp goes
    // on.
    void WriteSave(int slot, const std::vector<std::int32_t>& summary) {
        BlockFile file;
        file.SetKey(SharedKeyBlob());
        std::memcpy(file.AllocSummary(static_cast<std::uint32_t>(4 * summary.size())),
                    summary.data(), 4 * summary.size());
        file.AllocBlock("state", 4);
        ASSERT_EQ(file.SaveFile(SaveFilePath(slot).c_str()), kBlockFileDone);
    }

    // Starts a script that makes one list with slot `top` in its first row. The result variables
    // start at -1, which is neither a slot nor an exists value, so a test can tell that nothing
    // was chosen. Two frames pass before the list is looked up and its first drawing read.
    SaveSlotListPart& Make(int top, int rows = 4, int flags = 0) {
        GameVar(kScroll) = top;
        GameVar(kChosen) = -1;
        GameVar(kExists) = -1;
        task_ = &Start(
            WaitingScript("part 1, 50, 20, record", "record:\n.word " + ListRecord(rows, flags)));
        Frames(2);
        auto* list = Parts().empty() ? nullptr : dynamic_cast<SaveSlotListPart*>(Parts().front());
        EXPECT_NE(list, nullptr);
        return *list;
    }

    // The rows of the last frame, by row index.
    static std::map<int, Row> Rows() {
        // Sorts sprites by height alone. A row image lies exactly on a multiple of 40 below the
        // list's top, a digit 1 or 2 pixels lower: y 61 gives offset 41, so row 1 and a digit. A
        // row that was not drawn gets no entry, which lets tests count rows by the map's size.
        std::map<int, Row> rows;
        for (const Sprite& sprite : Sprites()) {
            const int offset = static_cast<int>(sprite.y) - kListY;
            Row& row = rows[offset / kRowStep];
            const int place = static_cast<int>(sprite.x) - kListX;
            if (offset % kRowStep == 0) {
                row.cut = sprite.cut;
            } else {
                row.digits[place] = sprite.cut - kFirstDigitCut;
            }
        }
        return rows;
    }

    // The digits at the places from x, lowest first, as a number.
    static int Number(const Row& row, int firstX, int places) {
        int value = 0;
        // Goes from the highest place down: for 2005 the digits 2, 0, 0, 5 build 2, 20, 200, 2005.
        // One undrawn place makes the result -1, so a match also proves that the leading zeros
        // were drawn.
        for (int i = places - 1; i >= 0; --i) {
            const auto it = row.digits.find(firstX + 10 * i);
            if (it == row.digits.end()) {
                return -1;
            }
            value = value * 10 + it->second;
        }
        return value;
    }

    // The script adds one to r3 each time it resumes at picked, so this counts notifications, not
    // mouse presses. Needs Make to have set task_.
    std::uint32_t Clicks() { return task_->Machine().GetRegisterMain(3); }

    // The row checks expect 2005, 3, 8, 21, 5, 9 from this; the third value, 2, and the last, 0,
    // are not among the numbers shown.
    platform::FixedLocalTime clock_{platform::DateTime{2005, 3, 2, 8, 21, 5, 9, 0}};
    ScriptTask* task_ = nullptr;
};

TEST_F(SaveSlotListPartTest, TheScanFindsTheReadableSavesWithTheirTimesAndSummaries) {
    const std::vector<SaveSlotSummary>& slots = Make(0).Slots();
    ASSERT_EQ(slots.size(), 10u);
    for (int slot = 0; slot < 10; ++slot) {
        const bool saved = slot == 2 || slot == 3 || slot == 7;
        EXPECT_EQ(slots[slot].exists, saved ? 1 : 0) << slot;
        // Each slot has as many values as the record has fields, saved or not. Slot 2's third
        // value is dropped and slot 3's missing second one reads 0.
        EXPECT_EQ(slots[slot].values.size(), 2u) << slot;
    }
    const SaveSlotSummary& seven = slots[7];
    EXPECT_EQ(std::vector<int>(
                  {seven.year, seven.month, seven.day, seven.hour, seven.minute, seven.second}),
              std::vector<int>({2005, 3, 8, 21, 5, 9}));
    EXPECT_EQ(seven.values, (std::vector<std::int32_t>{123, 45}));
    EXPECT_EQ(slots[2].values, (std::vector<std::int32_t>{1, -2}));
    EXPECT_EQ(slots[3].values, (std::vector<std::int32_t>{9, 0}));
}

TEST_F(SaveSlotListPartTest, ASavedRowShowsItsNumberTimeStampAndSummaryDigits) {
    Make(6);
    std::map<int, Row> rows = Rows();
    ASSERT_EQ(rows.size(), 4u);
    const Row& empty = rows[0];  // slot 6: an empty file
    EXPECT_EQ(empty.cut, kRowEmpty);
    // An empty slot shows only its number, lowest digit first: 6 at x 0 and the leading 0 at x 10.
    EXPECT_EQ(empty.digits, (std::map<int, int>{{0, 6}, {10, 0}}));
    const Row& seven = rows[1];
    EXPECT_EQ(seven.cut, kRowNormal);
    EXPECT_EQ(Number(seven, 0, 2), 7);
    EXPECT_EQ(Number(seven, 20, 4), 2005);
    EXPECT_EQ(Number(seven, 60, 2), 3);
    EXPECT_EQ(Number(seven, 80, 2), 8);
    EXPECT_EQ(Number(seven, 100, 2), 21);
    EXPECT_EQ(Number(seven, 120, 2), 5);
    EXPECT_EQ(Number(seven, 140, 2), 9);
    EXPECT_EQ(Number(seven, 200, 3), 123);
    EXPECT_EQ(Number(seven, 300, 2), 45);
    // All places are filled: slot number, time stamp, then the fields of three and two places.
    EXPECT_EQ(seven.digits.size(), 2u + 14u + 3u + 2u);
    EXPECT_EQ(rows[2].cut, kRowEmpty);
    EXPECT_EQ(Number(rows[3], 0, 2), 9);

    // Digits lie in front of their row.
    for (const Sprite& sprite : Sprites()) {
        // The 10 is the priority in the record's second word; a smaller z is nearer, and digits
        // are drawn 0.01 nearer than their row.
        const float rowZ = (0x100000 - 10) / 1048576.0f;
        EXPECT_FLOAT_EQ(sprite.z, sprite.cut >= kRowNormal ? rowZ : rowZ - 0.01f);
    }
}

// Without the fixed clock the row shows the file's modification time in the host's time
// zone, here nine hours east of UTC.
TEST_F(SaveSlotListPartTest, TheTimeStampIsTheFilesModificationTimeInLocalTime) {
    platform::InstallLocalTime(nullptr);
    const char* previous = std::getenv("TZ");
    // Copied because the pointer from getenv may no longer be valid once setenv changes the
    // variable.
    const std::string previousZone = previous != nullptr ? previous : "";
    // In a POSIX zone string the sign is what must be added to local time to reach UTC, so -9
    // means nine hours ahead: 12:05:09 UTC becomes 21:05:09.
    setenv("TZ", "JST-9", 1);
    tzset();
    // 2005-03-08 12:05:09 UTC.
    const std::chrono::sys_seconds utc{std::chrono::seconds{1110283509}};
    std::filesystem::last_write_time(engine_.Folder().HostPath("save_007.sav"),
                                     std::chrono::file_clock::from_sys(utc));
    Make(6);
    std::map<int, Row> rows = Rows();
    // The zone is put back before the checks, so a failed one cannot leave it changed for later
    // tests.
    if (previous != nullptr) {
        setenv("TZ", previousZone.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
    const Row& seven = rows[1];
    EXPECT_EQ(Number(seven, 0, 2), 7);
    EXPECT_EQ(Number(seven, 20, 4), 2005);
    EXPECT_EQ(Number(seven, 60, 2), 3);
    EXPECT_EQ(Number(seven, 80, 2), 8);
    EXPECT_EQ(Number(seven, 100, 2), 21);
    EXPECT_EQ(Number(seven, 120, 2), 5);
    EXPECT_EQ(Number(seven, 140, 2), 9);
}

TEST_F(SaveSlotListPartTest, ValuesShowTheirLowestDigitsAndNegativeOnesNothing) {
    // Rows 0 to 3 show slots 1 to 4, so slot 2 with the values 1 and -2 is in row 1.
    Make(1);
    std::map<int, Row> rows = Rows();
    const Row& two = rows[1];
    EXPECT_EQ(Number(two, 200, 3), 1);
    EXPECT_EQ(two.digits.count(300), 0u);
    EXPECT_EQ(two.digits.count(310), 0u);
    EXPECT_EQ(Number(rows[2], 300, 2), 0);  // slot 3's missing second value

    GameVar(kScroll) = 7;
    Frame();
    EXPECT_EQ(Number(Rows()[0], 200, 3), 123);
}

TEST_F(SaveSlotListPartTest, TheScrollVariableMovesTheRowsAndSlotsPastTheScanAreNotDrawn) {
    Make(0);
    // Rows 2 and 3 would be slots 10 and 11, past the ten scanned. With -2 below, rows 0 and 1
    // fall before slot 0, and the slots keep their place lower down instead of moving up.
    GameVar(kScroll) = 8;
    Frame();
    std::map<int, Row> rows = Rows();
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_EQ(Number(rows[0], 0, 2), 8);
    EXPECT_EQ(Number(rows[1], 0, 2), 9);
    GameVar(kScroll) = -2;
    Frame();
    rows = Rows();
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_EQ(Number(rows[2], 0, 2), 0);
    EXPECT_EQ(Number(rows[3], 0, 2), 1);
}

TEST_F(SaveSlotListPartTest, AClickOnARowChoosesItsSlotOnceAndNotifies) {
    SaveSlotListPart& list = Make(3);
    MoveTo(100, 75);  // row 1: slot 4, empty
    EXPECT_EQ(list.HoveredRow(), 1);
    EXPECT_EQ(Rows()[1].cut, kRowEmptyHovered);
    MoveTo(100, 35);
    EXPECT_EQ(Rows()[0].cut, kRowHovered);
    ClickAt(100, 75);
    EXPECT_EQ(GameVar(kChosen), 4);
    EXPECT_EQ(GameVar(kExists), 0);
    Frames(3);
    EXPECT_EQ(Clicks(), 1u);
    EXPECT_EQ(list.GetState(), 3);
    // The script waits for clicks again; the list takes no more.
    ClickAt(100, 35);
    Frames(2);
    EXPECT_EQ(GameVar(kChosen), 4);
    EXPECT_EQ(Clicks(), 1u);
}

TEST_F(SaveSlotListPartTest, RowEdgesAreOutsideAndMissRowsChooseNothing) {
    const struct {
        // Both edges are excluded: the rows span x 50 to 250, so 51 to 249 hit, and row 0 spans y
        // 20 to 50. Row 3 starts at 20 + 3 * 40 = 140 and ends before 170.
        int x, y, row;
    } cases[] = {{50, 40, -1}, {51, 40, 0},   {249, 40, 0}, {250, 40, -1}, {100, 20, -1},
                 {100, 49, 0}, {100, 50, -1}, {100, 61, 1}, {100, 169, 3}, {100, 170, -1}};
    SaveSlotListPart& list = Make(0);
    for (const auto& c : cases) {
        MoveTo(c.x, c.y);
        EXPECT_EQ(list.HoveredRow(), c.row) << c.x << ", " << c.y;
    }
    // y 55 lies in the gap between row 0, which ends at 50, and row 1, which starts at 60.
    ClickAt(100, 55);
    Frame();
    EXPECT_EQ(GameVar(kChosen), -1);
    EXPECT_EQ(Clicks(), 0u);
}

TEST_F(SaveSlotListPartTest, WithFlagBitZeroOnlySavedSlotsCanBeChosen) {
    Make(2, 4, 1);
    // The refused click must leave the list active, since the same list takes the next one.
    ClickAt(100, 115);  // row 2: slot 4, empty
    Frames(2);
    EXPECT_EQ(GameVar(kChosen), -1);
    EXPECT_EQ(Clicks(), 0u);
    ClickAt(100, 75);  // row 1: slot 3
    Frames(2);
    EXPECT_EQ(GameVar(kChosen), 3);
    EXPECT_EQ(GameVar(kExists), 1);
    EXPECT_EQ(Clicks(), 1u);
}

TEST_F(SaveSlotListPartTest, ASlotCountOutsideTheFileNamesScansNothing) {
    // The first count is -1 when read as signed, the second is above the limit of 1000.
    for (std::uint32_t count : {0xFFFFFFFFu, 1001u}) {
        // SetUp has already set up the system variables, so they are freed before each new count.
        FreeSystemVars();
        InitSystemVars(1, &count);
        EXPECT_TRUE(Make(0).Slots().empty()) << count;
        EXPECT_TRUE(Sprites().empty());
        DeleteAllTasks();
    }
}

TEST_F(SaveSlotListPartTest, RowCountsAboveTheSlotLimitOrBelowZeroMakeNoList) {
    for (int rows : {-1, 1001}) {
        // The record refers to picked, so the script defines that label although no click is sent.
        Start("part 1, 50, 20, record\npicked:\nresult 5\n.word 0\nrecord:\n.word " +
              ListRecord(rows, 0) + "\n");
        Frame();
        EXPECT_TRUE(Parts().empty()) << rows;
        DeleteAllTasks();
    }
}

}  // namespace
}  // namespace parts_test

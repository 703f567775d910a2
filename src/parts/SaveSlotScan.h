// What the save list knows of each numbered save file without loading it: whether a readable
// save is there, the file's local last-write time, and the save's summary values.
#pragma once

#include <cstdint>
#include <vector>

struct SaveSlotSummary {
    int exists = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::vector<std::int32_t> values;  // one per summary field shown
};

// The largest slot count the list scans: the file names hold three digits.
inline constexpr int kMaxSaveSlots = 1000;

// Slots 0 to count - 1, each with fieldCount values (those the save does not hold are 0). A
// slot whose file is missing, or whose header and summary do not read, is empty. A count
// below 0 or above kMaxSaveSlots scans nothing.
std::vector<SaveSlotSummary> ScanSaveSlots(int count, std::size_t fieldCount);

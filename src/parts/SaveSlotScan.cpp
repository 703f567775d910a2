/*
 * Builds the save list's summaries by looking up each numbered file and peeking at its header and
 * summary with the list key. ScanSaveSlots prepares a zeroed entry per slot, and ScanSlot fills it
 * in.
 */
#include "parts/SaveSlotScan.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/FileSystem.h"
#include "platform/LocalTime.h"
#include "platform/Platform.h"
#include "save/BlockFile.h"
#include "save/BlockFileKey.h"
#include "save/SaveFileName.h"

namespace {

void ScanSlot(int number, SaveSlotSummary& slot) {
    platform::FileSystem* files = platform::Current().files;
    const std::string path = SaveFilePath(number);
    platform::FileInfo info;
    if (files == nullptr || !files->Stat(path, info)) {
        return;
    }
    BlockFile file;
    file.SetKey(SaveListKeyBlob());
    if (file.PeekFile(path.c_str()) != kBlockFileDone) {
        return;
    }
    // Reached after both Stat and PeekFile succeed; an earlier return leaves the slot marked empty
    // with its zeros.
    slot.exists = 1;
    const platform::DateTime time = platform::LocalTimeFromUtc(info.modified);
    slot.year = time.year;
    slot.month = time.month;
    slot.day = time.day;
    slot.hour = time.hour;
    slot.minute = time.minute;
    slot.second = time.second;
    // A longer summary than the fields shown keeps only what fits; a shorter one leaves the
    // rest 0.
    const std::size_t bytes =
        std::min<std::size_t>(file.SummarySize(), slot.values.size() * sizeof(std::int32_t));
    // With 3 fields, a 20-byte summary copies min(20, 12) = 12 bytes; with no fields, nothing is
    // copied.
    if (bytes != 0 && file.Summary() != nullptr) {
        std::memcpy(slot.values.data(), file.Summary(), bytes);
    }
}

}  // namespace

std::vector<SaveSlotSummary> ScanSaveSlots(int count, std::size_t fieldCount) {
    std::vector<SaveSlotSummary> slots;
    if (count < 0 || count > kMaxSaveSlots) {
        return slots;
    }
    slots.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        SaveSlotSummary& slot = slots[static_cast<std::size_t>(i)];
        // Must precede ScanSlot, which takes its copy limit from the size of values.
        slot.values.assign(fieldCount, 0);
        ScanSlot(i, slot);
    }
    return slots;
}

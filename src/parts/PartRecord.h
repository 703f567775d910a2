// Part records: among a scene script's code words, the 5-word header (type, priority, texture
// slot, width, height) and then the type's parameter words. A record must hold every word its
// type reads; counts inside it are checked before anything is sized by them.
#pragma once

#include <cstdint>
#include <span>

enum PartType : std::uint32_t {
    kPartButton = 0,
    kPartSwitchImage = 1,
    kPartNumber = 2,
    kPartImage = 3,
    kPartIconRow = 4,
    kPartGauge = 5,
    kPartSaveSlotList = 6,
    kPartTaggedImage = 7,
    kPartAnimButton = 8,
    kPartOptionList = 9,
};
inline constexpr std::uint32_t kPartTypeCount = 10;

struct PartHeader {
    std::uint32_t type;
    std::int32_t priority;
    std::int32_t textureSlot;
    std::int32_t w;
    std::int32_t h;
};

// The largest item count a record may give (table entries, list items, summary fields, icons):
// bigger ones are refused, as are negative ones.
inline constexpr std::int32_t kMaxPartItems = 4096;

using PartParams = std::span<const std::uint32_t>;

inline std::int32_t ParamInt(PartParams params, std::size_t index) {
    return index < params.size() ? static_cast<std::int32_t>(params[index]) : 0;
}

// Only for a record of at least 5 words.
PartHeader ReadPartHeader(std::span<const std::uint32_t> record);
PartParams PartParamsOf(std::span<const std::uint32_t> record);

// The parameter words of a type with fixed words followed by count items of perItem words,
// the count standing at countIndex; -1 for a count below 0 or above maxCount.
std::int64_t CountedParamWords(PartParams params, std::int64_t fixedWords, std::size_t countIndex,
                               std::int64_t perItem, std::int32_t maxCount = kMaxPartItems);

/*
 * Splits a part record into header and parameter words, and works out how many parameter words a
 * counted type needs.
 */
#include "parts/PartRecord.h"

#include "scene/PartFactoryHooks.h"

PartHeader ReadPartHeader(std::span<const std::uint32_t> record) {
    return PartHeader{record[0], static_cast<std::int32_t>(record[1]),
                      static_cast<std::int32_t>(record[2]), static_cast<std::int32_t>(record[3]),
                      static_cast<std::int32_t>(record[4])};
}

PartParams PartParamsOf(std::span<const std::uint32_t> record) {
    return record.subspan(kPartHeaderWords);
}

std::int64_t CountedParamWords(PartParams params, std::int64_t fixedWords, std::size_t countIndex,
                               std::int64_t perItem, std::int32_t maxCount) {
    // The count is itself one of the fixed words, so returning their number makes the caller's
    // length check refuse a record that ends before it.
    if (countIndex >= params.size()) {
        return fixedWords;
    }
    const std::int32_t count = ParamInt(params, countIndex);
    if (count < 0 || count > maxCount) {
        return -1;
    }
    return fixedWords + std::int64_t{count} * perItem;
}

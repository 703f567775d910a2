// The stack and flag rules that the machine's public operations and its run loop share.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "vcp/VCPContext.h"

// A depth restored from a save file may exceed the stack; it then counts as a full stack.
inline std::uint32_t VCPUsableDepth(std::uint32_t depth) {
    return std::min(depth, VCPContext::kStackSize);
}

inline void VCPPushOn(VCPContext& context, std::size_t stack, std::size_t depthWord,
                      std::uint32_t value) {
    const std::uint32_t depth = context[depthWord];
    if (depth >= VCPContext::kStackSize) {
        context[VCPContext::kStatus] = kVCPStatusStackOverflow;
        return;
    }
    context[stack + depth] = value;
    context[depthWord] = depth + 1;
}

inline std::uint32_t VCPPopFrom(VCPContext& context, std::size_t stack, std::size_t depthWord) {
    const std::uint32_t depth = VCPUsableDepth(context[depthWord]);
    if (depth == 0) {
        context[VCPContext::kStatus] = kVCPStatusStackUnderflow;
        return 0;
    }
    context[depthWord] = depth - 1;
    return context[stack + depth - 1];
}

inline std::uint32_t VCPFlagsOf(std::uint32_t value, std::uint32_t carryBits) {
    return (value & kVCPFlagSign) | carryBits | (value == 0 ? kVCPFlagZero : 0u);
}

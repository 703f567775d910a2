/*
 * Turns the context's IP and operand kinds into words of the code, data, global or register areas.
 * DecodeOperand gathers the buffers, lets the shared inline decoder work on a local copy of the IP
 * and stores the result back; the decoder hands its rarer kinds to VCPDecodeOther. Decoding an
 * operand may consume an extra word, so operands must be decoded in the order in which their extra
 * words lie in the code.
 */
#include <algorithm>

#include "vcp/VCPCore.h"
#include "vcp/VCPGlobals.h"
#include "vcp/VCPOperandDecoder.h"

// The length held in the context can exceed the buffer, so the smaller wins: length 100 with 64
// words allocated gives 64.
std::uint32_t VCPCore::FetchLimit(const VCPContext& context) const {
    return std::min(context[VCPContext::kCodeLength], codeWords_);
}

std::uint32_t VCPCore::PeekWord(const VCPContext& context) const {
    const std::uint32_t ip = context[VCPContext::kIP];
    return ip < FetchLimit(context) ? code_[ip] : 0;
}

// At the limit the IP stays put and the result is 0, which a caller cannot tell from a stored 0.
std::uint32_t VCPCore::FetchWord(VCPContext& context) {
    const std::uint32_t ip = context[VCPContext::kIP];
    if (ip >= FetchLimit(context)) {
        return 0;
    }
    context[VCPContext::kIP] = ip + 1;
    return code_[ip];
}

// The low half is the first kind: 0x00210005 gives kinds 5 and 33. A null pointer skips its
// operand without consuming an extra word.
void VCPCore::DecodeOperands(VCPContext& context, std::uint32_t typeWord, std::uint32_t** first,
                             std::uint32_t** second) {
    if (first != nullptr) {
        *first = DecodeOperand(context, typeWord & 0xFFFF);
    }
    if (second != nullptr) {
        *second = DecodeOperand(context, typeWord >> 16);
    }
}

// An extra word cut off by the end of the code designates nothing: read as 0 it would address
// word 0 of the code, the data area or the global area.
[[gnu::noinline]] VCPDecoded VCPDecodeOther(VCPBuffers buffers, VCPContext& context,
                                            std::uint32_t kind, std::uint32_t ip) {
    if (kind == kVCPOperandHigh) {
        return {&context[VCPContext::kHigh], ip};
    }
    if (kind == kVCPOperandLow) {
        return {&context[VCPContext::kLow], ip};
    }
    if (!VCPOperandHasExtraWord(kind) || ip >= buffers.fetchLimit) {
        return {nullptr, ip};
    }
    const std::uint32_t extra = buffers.code[ip];
    std::uint32_t* operand = nullptr;
    if (kind == kVCPOperandCodeAtAddress) {
        // The extra word is a byte address here, so 0x0B selects word 2; a global's extra word is
        // already an index.
        operand = extra >> 2 < buffers.codeWords ? &buffers.code[extra >> 2] : nullptr;
    } else if (kind == kVCPOperandGlobal) {
        operand = extra < buffers.globalWords
                      ? reinterpret_cast<std::uint32_t*>(&buffers.globals[extra])
                      : nullptr;
    } else if (kind == kVCPOperandDataAtAddress) {
        operand = extra >> 2 < buffers.dataWords ? &buffers.data[extra >> 2] : nullptr;
    }
    // The extra word is consumed even when its address is out of range and the operand is null.
    return {operand, ip + 1};
}

VCPBuffers VCPCore::Buffers(const VCPContext& context) {
    return {code_.get(),
            codeWords_,
            FetchLimit(context),
            data_.get(),
            dataWords_,
            VCPGetGlobalArea(),
            VCPGetGlobalAreaSize() / sizeof(std::int32_t),
            &decoded_};
}

std::uint32_t* VCPCore::DecodeOperand(VCPContext& context, std::uint32_t kind) {
    std::uint32_t ip = context[VCPContext::kIP];
    const VCPBuffers buffers = Buffers(context);
    std::uint32_t* operand = VCPDecode(buffers, context, kind, ip);
    context[VCPContext::kIP] = ip;
    // The caller may write through the operand.
    VCPForgetCodeWord(buffers, operand);
    return operand;
}

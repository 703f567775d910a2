/*
 * Keeps the machine's loaded code, data area and strings, and does the small state changes on the
 * contexts that run against them. Code and data belong to the machine and are shared, while the
 * IP, registers, flags and both stacks live in each context, so most methods take the context to
 * act on and the main variants pass the machine's own. Callers give code addresses in bytes, but
 * the IP counts words, so addresses are converted on the way in and out.
 */
#include "vcp/VCPCore.h"

#include <algorithm>
#include <new>

#include "engine_settings.h"
#include "vcp/VCPStacks.h"

VCPCore::VCPCore() = default;

VCPCore::~VCPCore() {
    Unload();
}

void VCPCore::Reset() {
    InitContext(main_);
}

// Setting the depths to 0 empties both stacks without wiping their words. Flags, status, result
// and code length keep their values.
void VCPCore::InitContext(VCPContext& context) {
    context[VCPContext::kIP] = 0;
    context[VCPContext::kDataDepth] = 0;
    context[VCPContext::kCallDepth] = 0;
    std::fill_n(&context[VCPContext::kRegisters], VCPContext::kRegisterCount, 0u);
}

void VCPCore::ClearContext(VCPContext& context) {
    context[VCPContext::kCodeLength] = 0;
}

// Copies just the two sizes; IP, registers and stack depths stay as they were, so a fresh run
// needs InitContext too. The contexts must differ, because the length is cleared before it is
// read.
int VCPCore::CloneContext(VCPContext& destination, const VCPContext& source) {
    ClearContext(destination);
    destination[VCPContext::kCodeLength] = source[VCPContext::kCodeLength];
    destination[VCPContext::kDataAreaSize] = source[VCPContext::kDataAreaSize];
    destination[VCPContext::kLoadedMark] = 0;
    return 1;
}

void VCPCore::CloneIntoMain(const VCPContext& source) {
    CloneContext(main_, source);
}
void VCPCore::CloneMain(VCPContext& destination) {
    CloneContext(destination, main_);
}
void VCPCore::CloneMainForCall(VCPContext& destination) {
    CloneContext(destination, main_);
}

void VCPCore::Unload() {
    ClearContext(main_);
    code_.reset();
    codeWords_ = 0;
    decoded_.Clear();
    data_.reset();
    dataWords_ = 0;
    strings_.Clear();
}

const std::string& VCPCore::GetString(std::uint32_t index) const {
    return strings_.Get(index);
}

std::uint32_t* VCPCore::AllocData(std::uint32_t words) {
    // The old area goes first, so pointers into it die even when the request is refused.
    data_.reset();
    dataWords_ = 0;
    if (words == 0 || words > settings::kScriptDataAreaLimit) {
        return nullptr;
    }
    data_.reset(new (std::nothrow) std::uint32_t[words]());
    if (data_ != nullptr) {
        dataWords_ = words;
    }
    return data_.get();
}

void VCPCore::Jump(VCPContext& context, std::uint32_t address) {
    context[VCPContext::kIP] = address >> 2;
}

void VCPCore::JumpMain(std::uint32_t address) {
    Jump(main_, address);
}

void VCPCore::CallSub(VCPContext& context, std::uint32_t address) {
    // The return address is taken before the IP is overwritten: with IP 5, 20 is pushed, and a
    // target of 64 sets IP 16.
    PushReturn(context, context[VCPContext::kIP] * 4u);
    context[VCPContext::kIP] = address >> 2;
}

void VCPCore::SetRegister(VCPContext& context, int index, std::uint32_t value) {
    // Just the low byte counts: 259 selects register 3, while -1 becomes 255 and is ignored.
    const auto slot = static_cast<std::uint8_t>(index);
    if (slot < VCPContext::kRegisterCount) {
        context[VCPContext::kRegisters + slot] = value;
    }
}

std::uint32_t VCPCore::GetRegister(const VCPContext& context, int index) const {
    const auto slot = static_cast<std::uint8_t>(index);
    return slot < VCPContext::kRegisterCount ? context[VCPContext::kRegisters + slot] : 0;
}

void VCPCore::SetRegisterMain(int index, std::uint32_t value) {
    SetRegister(main_, index, value);
}

std::uint32_t VCPCore::GetRegisterMain(int index) const {
    return GetRegister(main_, index);
}

const std::uint32_t* VCPCore::CodePtr(std::uint32_t address) const {
    const std::uint32_t word = address >> 2;
    return word < codeWords_ ? &code_[word] : nullptr;
}

std::uint32_t VCPCore::CodeWordsFrom(std::uint32_t address) const {
    const std::uint32_t word = address >> 2;
    // With 10 words of code, address 12 is word 3 and leaves 7.
    return word < codeWords_ ? codeWords_ - word : 0;
}

void VCPCore::Push(VCPContext& context, std::uint32_t value) {
    VCPPushOn(context, VCPContext::kDataStack, VCPContext::kDataDepth, value);
}

std::uint32_t VCPCore::Pop(VCPContext& context) {
    return VCPPopFrom(context, VCPContext::kDataStack, VCPContext::kDataDepth);
}

void VCPCore::PushReturn(VCPContext& context, std::uint32_t address) {
    VCPPushOn(context, VCPContext::kCallStack, VCPContext::kCallDepth, address);
}

std::uint32_t VCPCore::PopReturn(VCPContext& context) {
    return VCPPopFrom(context, VCPContext::kCallStack, VCPContext::kCallDepth);
}

void VCPCore::SetFlags(VCPContext& context, std::uint32_t value, std::uint32_t carryBits) {
    context[VCPContext::kFlags] = VCPFlagsOf(value, carryBits);
}

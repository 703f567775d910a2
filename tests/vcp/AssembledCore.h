// Test helpers: a machine loaded from assembler source.
#pragma once

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

#include "Assembler.h"
#include "vcp/VCPCore.h"
#include "vcp/VCPGlobals.h"

// Assembles source and loads it; the assembly (labels, strings) goes to assembled when given.
inline testing::AssertionResult LoadSource(VCPCore& core, std::string_view source,
                                           vcpasm::Assembly* assembled = nullptr,
                                           const vcpasm::AssemblyOptions& options = {}) {
    vcpasm::Assembly assembly = vcpasm::Assemble(source, options);
    if (!assembly.Ok()) {
        return testing::AssertionFailure() << assembly.ErrorText();
    }
    if (core.LoadFromMemory(assembly.file) != 1) {
        return testing::AssertionFailure() << "the machine refused the assembled file";
    }
    if (assembled != nullptr) {
        *assembled = std::move(assembly);
    }
    return testing::AssertionSuccess();
}

inline std::uint32_t Reg(const VCPCore& core, int index) {
    return core.GetRegisterMain(index);
}

// Every test starts from the start-up state of the process-wide values.
class VCPTest : public testing::Test {
protected:
    void SetUp() override { VCPResetGlobals(); }
    void TearDown() override { VCPResetGlobals(); }
};

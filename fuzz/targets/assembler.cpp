// Assembler source: whatever assembles must load in the engine's machine.
#include <string_view>

#include "Assembler.h"
#include "FuzzTarget.h"
#include "vcp/VCPCore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::Input input = fuzz::Bounded(data, size);
    const vcpasm::Assembly assembly = vcpasm::Assemble(
        std::string_view(reinterpret_cast<const char*>(input.data()), input.size()));
    if (assembly.Ok()) {
        VCPCore core;
        FUZZ_CHECK(core.LoadFromMemory(assembly.file) == 1);
        FUZZ_CHECK(core.CodeWordCount() == assembly.code.size());
    }
    return 0;
}

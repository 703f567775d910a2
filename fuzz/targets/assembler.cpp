// Assembler source, with the machine's instructions alone and with the game commands of scene
// and of message scripts: whatever assembles must load in the engine's machine.
#include <string_view>

#include "Assembler.h"
#include "FuzzTarget.h"
#include "GameCommands.h"
#include "vcp/VCPCore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::Input input = fuzz::Bounded(data, size);
    const std::string_view source(reinterpret_cast<const char*>(input.data()), input.size());
    for (const vcpasm::MnemonicTable* mnemonics :
         {static_cast<const vcpasm::MnemonicTable*>(nullptr), &vcpasm::SceneMnemonics(),
          &vcpasm::MessageMnemonics()}) {
        vcpasm::AssemblyOptions options;
        options.mnemonics = mnemonics;
        const vcpasm::Assembly assembly = vcpasm::Assemble(source, options);
        if (assembly.Ok()) {
            VCPCore core;
            FUZZ_CHECK(core.LoadFromMemory(assembly.file) == 1);
            FUZZ_CHECK(core.CodeWordCount() == assembly.code.size());
        }
    }
    return 0;
}

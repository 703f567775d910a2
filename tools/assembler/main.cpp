// vcpasm: assembles a script source file into a code file.
//   vcpasm [--key N] [--commands scene|message] -o output.bin source.vcs
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "Assembler.h"
#include "CommandLine.h"
#include "GameCommands.h"

namespace {

int Usage() {
    std::cerr << "usage: vcpasm [--key N] [--commands scene|message] -o output source\n"
                 "  --key N     string key of the code file (default "
              << static_cast<int>(settings::kScriptStringKey)
              << ")\n"
                 "  --commands  also the game commands of scene or of message scripts\n";
    return 2;
}

}  // namespace

// An option counts only when a value follows it, so a trailing "-o" falls through to the usage
// message. A repeated option overrides the earlier one, while a second source path is refused.
// Command line mistakes return 2; failures to read, assemble or write return 1.
int main(int argc, char** argv) {
    std::string output;
    std::string input;
    vcpasm::AssemblyOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "-o" && i + 1 < argc) {
            output = argv[++i];
        } else if (argument == "--key" && i + 1 < argc) {
            const char* text = argv[++i];
            char* end = nullptr;
            // Base 0 also accepts hexadecimal and octal, so "0x1F" gives 31 and "010" gives 8.
            // Text without digits leaves end at text, "12x" stops at the x, and "-1" wraps to a
            // huge value that the range check refuses.
            const unsigned long key = std::strtoul(text, &end, 0);
            if (end == text || *end != '\0' || key > 0xFF) {
                std::cerr << "vcpasm: the key must be a number from 0 to 255\n";
                return 2;
            }
            options.stringKey = static_cast<std::uint8_t>(key);
        } else if (argument == "--commands" && i + 1 < argc) {
            const std::string kind = argv[++i];
            if (kind != "scene" && kind != "message") {
                return Usage();
            }
            options.mnemonics =
                kind == "scene" ? &vcpasm::SceneMnemonics() : &vcpasm::MessageMnemonics();
        } else if (input.empty() && !argument.empty() && argument[0] != '-') {
            input = argument;
        } else {
            return Usage();
        }
    }
    if (input.empty() || output.empty()) {
        return Usage();
    }

    std::string source;
    std::string error;
    if (!vcpasm::ReadSourceFile(input, source, error)) {
        std::cerr << "vcpasm: " << error << "\n";
        return 1;
    }
    const vcpasm::Assembly assembly = vcpasm::Assemble(source, options);
    std::cerr << vcpasm::ErrorReport(input, assembly.errors);
    if (!assembly.Ok()) {
        return 1;
    }
    // Opened only after assembly succeeded, because truncating earlier would destroy an existing
    // output file when the source has errors.
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(assembly.file.data()),
              static_cast<std::streamsize>(assembly.file.size()));
    // Flushing pushes the buffered bytes out so that a write error shows here; a failed open also
    // ends up in this branch.
    if (!out.flush()) {
        std::cerr << "vcpasm: cannot write " << output << "\n";
        return 1;
    }
    return 0;
}

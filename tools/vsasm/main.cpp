// vsasm: assembles a vertex shader 1.1 source file into a ".vso" token file.
//   vsasm -o output.vso source.vsh
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "ShaderAssembler.h"

// Exits with 2 for a bad command line, 1 when reading, assembling or writing fails, and 0 on
// success. The output is opened only after assembly succeeds, so a source with errors leaves an
// earlier output file as it was.
int main(int argc, char** argv) {
    if (argc != 4 || std::string(argv[1]) != "-o") {
        std::cerr << "usage: vsasm -o output.vso source.vsh\n";
        return 2;
    }
    const std::string output = argv[2];
    const std::string input = argv[3];
    // A folder opens as a stream and then fails its first read.
    std::error_code failure;
    const char* problem = nullptr;
    // With an error_code these queries return false instead of throwing, so a path whose status
    // can't be read ends as "no such file".
    if (std::filesystem::is_directory(input, failure)) {
        problem = ": it is a folder";
    } else if (!std::filesystem::exists(input, failure)) {
        problem = ": no such file";
    } else if (!std::filesystem::is_regular_file(input, failure)) {
        problem = ": not a regular file";
    }
    std::ifstream in;
    if (problem == nullptr) {
        in.open(input, std::ios::binary);
    }
    if (problem != nullptr || !in) {
        std::cerr << "vsasm: cannot read " << input << (problem ? problem : "") << "\n";
        return 1;
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::string source((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    const vsasm::ShaderAssembly assembly = vsasm::AssembleShader(source);
    for (const vsasm::ShaderError& error : assembly.errors) {
        std::cerr << input << ":" << error.line << ": " << error.message << "\n";
    }
    if (!assembly.Ok()) {
        return 1;
    }
    const std::vector<std::uint8_t> bytes = assembly.Bytes();
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // A failed open or write leaves the stream in a failed state, so this one test covers both,
    // along with buffered bytes that can't be written out.
    if (!out.flush()) {
        std::cerr << "vsasm: cannot write " << output << "\n";
        return 1;
    }
    return 0;
}

// The tools as a user runs them: what each says and the code it exits with when given a folder,
// a missing file, a binary file, an option it does not know or a damaged archive.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The default exitCode of -1 is replaced in Start by the tool's exit code, or by 128 plus the
// signal number when a signal ended it.
struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// A file that is missing or cannot be opened gives the empty string, so a caller that needs the
// file to exist must check its contents or size.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An existing file is replaced, not added to. The stream closes on return, so a tool started
// afterwards can read the bytes.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A fresh working folder per test; the tools run inside it.
class ToolTest : public ::testing::Test {
protected:
    ToolTest() {
        // mkdtemp writes the chosen name over the X's in place. It therefore needs the string's
        // own writable buffer, and pattern holds the real folder name afterwards.
        std::string pattern = (fs::temp_directory_path() / "engine-tools-XXXXXX").string();
        EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        // This empty subfolder is the tests' example of a folder given where a file is expected,
        // and it is also the packer's input. Tests that compare Entries() count on its being
        // there.
        fs::create_directory(folder_ / "folder");
    }
    ~ToolTest() override {
        // The overload taking an error code reports a failed removal without throwing, which
        // matters because an exception leaving a destructor ends the program.
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // Forks, and in the child enters folder_, sends both output streams to files and becomes the
    // tool. The parent waits before it reads those files. Since they are files and not pipes, a
    // tool that prints a lot cannot block on a full pipe while the parent is waiting for it.
    ToolRun Start(const char* program, const std::vector<std::string>& arguments) {
        const fs::path out = folder_ / ".out";
        const fs::path err = folder_ / ".err";
        const pid_t pid = fork();
        if (pid == 0) {
            if (::chdir(folder_.c_str()) != 0) {
                // The child must leave through _exit here and after a failed execv: a plain return
                // would run the rest of the test a second time in the copied process. The codes
                // 126 and 127 differ from the 0, 1 and 2 the tests expect, so a failed start shows
                // up as a wrong exit code.
                _exit(126);
            }
            ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
            ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
            // By convention the first argument is the program itself. execv takes pointers to
            // non-const char but leaves the text unchanged, which is why the casts are acceptable.
            std::vector<char*> argv{const_cast<char*>(program)};
            for (const std::string& argument : arguments) {
                argv.push_back(const_cast<char*>(argument.c_str()));
            }
            // execv finds the end of the argument list by this null pointer.
            argv.push_back(nullptr);
            ::execv(program, argv.data());
            _exit(127);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ToolRun run;
        // A tool that calls exit(2) gives 2, while one ended by signal 6 gives 134, so a crash
        // cannot pass for an expected failure code of 1 or 2.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        run.out = ReadFile(out);
        run.err = ReadFile(err);
        // The capture files lie in the working folder, so they must go before a test calls
        // Entries() to see what the tool left behind.
        fs::remove(out);
        fs::remove(err);
        return run;
    }

    // Lists the top level of the working folder by name, without descending into subfolders. The
    // order of a directory_iterator is unspecified, so the names are sorted to make them
    // comparable with a fixed list.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder_;
};

// The arguments must not be empty, because the failure messages in the loop below call back() on
// them.
struct Case {
    const char* program;
    std::vector<std::string> arguments;
    int exitCode;
    std::string message;  // the whole of standard error
};

TEST_F(ToolTest, FoldersMissingFilesAndUnknownOptionsAreNamedForWhatTheyAre) {
    const std::string usage = "usage: demoassets <output folder>\n";
    const Case cases[] = {
        {VSASM_PROGRAM,
         {"-o", "x.vso", "folder"},
         1,
         "vsasm: cannot read folder: it is a folder\n"},
        {VSASM_PROGRAM,
         {"-o", "x.vso", "missing.vsh"},
         1,
         "vsasm: cannot read missing.vsh: no such file\n"},
        {VCPASM_PROGRAM,
         {"-o", "x.bin", "missing.asm"},
         1,
         "vcpasm: cannot read missing.asm: no such file\n"},
        {VCPASM_PROGRAM,
         {"-o", "x.bin", "folder"},
         1,
         "vcpasm: cannot read folder: it is a folder\n"},
        {ADFPACK_PROGRAM,
         {"list", "folder"},
         1,
         "adfpack: cannot open folder: it is a folder, not an archive\n"},
        {ADFPACK_PROGRAM,
         {"extract", "folder", "out"},
         1,
         "adfpack: cannot open folder: it is a folder, not an archive\n"},
        {ADFPACK_PROGRAM,
         {"list", "missing.adf"},
         1,
         "adfpack: cannot open missing.adf: no such file (result 1)\n"},
        {DEMOASSETS_PROGRAM, {"--help"}, 2, usage},
        {DEMOASSETS_PROGRAM, {"-o"}, 2, usage},
        {DEMOASSETS_PROGRAM, {"out", "more"}, 2, usage},
    };
    for (const Case& c : cases) {
        // The cases share one working folder, so a file left behind by one would also fail the
        // Entries() check of those after it.
        const ToolRun run = Start(c.program, c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.program << " " << c.arguments.back();
        EXPECT_EQ(run.err, c.message) << c.program << " " << c.arguments.back();
        // Nothing is made of a folder, a missing file or an option.
        EXPECT_EQ(Entries(), std::vector<std::string>{"folder"}) << c.arguments.back();
    }
}

TEST_F(ToolTest, DemoAssetsNamesAFileInTheWayOnce) {
    WriteFile(folder_ / "taken", "a file");
    const ToolRun run = Start(DEMOASSETS_PROGRAM, {"taken"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "demoassets: cannot make the folder taken: a file is in the way\n");
    // The refusal must leave the file in the way with its old contents.
    EXPECT_EQ(ReadFile(folder_ / "taken"), "a file");
}

TEST_F(ToolTest, AssemblerEscapesTheBytesOfABinaryFile) {
    // The literal is split after \x7f because E is a hex digit and would otherwise join the
    // escape. The length is passed explicitly since the text contains zero bytes; 19 covers the 18
    // bytes written out and the literal's closing zero.
    WriteFile(folder_ / "binary.asm", std::string("\x7f"
                                                  "ELF\x02\x01\n\x01\x00\x00 \xff\xfe\x1b[2J\n",
                                                  19));
    const ToolRun run = Start(VCPASM_PROGRAM, {"-o", "x.bin", "binary.asm"});
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_FALSE(run.err.empty());
    for (const char c : run.err) {
        // Where char is signed, bytes from 0x80 up are negative and fail the first comparison;
        // where it is unsigned, they fail the second. The mask prints such a byte as 128 to 255
        // either way.
        EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << "byte " << int(c & 0xFF);
    }
    // The doubled backslash makes this a search for the four characters \x7f, the escaped form,
    // and not for the byte itself.
    EXPECT_NE(run.err.find("\\x7f"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(folder_ / "x.bin"));
}

TEST_F(ToolTest, AssemblerSaysWhichCommandsKnowAGameCommand) {
    struct Named {
        const char* line;
        std::vector<std::string> options;
        std::string hint;  // after "unknown mnemonic '<name>'"
    } cases[] = {
        {"page 1, 2", {}, "; a game command with --commands message"},
        {"openwindow 1, 2, 3", {}, "; a game command with --commands scene"},
        {"setread 4", {}, "; a game command with --commands scene or --commands message"},
        {"page 1, 2", {"--commands", "scene"}, "; a game command with --commands message"},
        {"openwindow 1, 2, 3", {"--commands", "message"}, "; a game command with --commands scene"},
        {"nosuchthing 1", {}, ""},
    };
    for (const Named& c : cases) {
        WriteFile(folder_ / "game.asm", std::string(c.line) + "\n");
        // The case's own options go in front of the common ones, giving for example --commands
        // scene -o x.bin game.asm.
        std::vector<std::string> arguments = c.options;
        arguments.insert(arguments.end(), {"-o", "x.bin", "game.asm"});
        const ToolRun run = Start(VCPASM_PROGRAM, arguments);
        // Takes the characters before the first space, so "page 1, 2" gives "page". A case line
        // without a space would make the constructor throw, as the length would be npos.
        const std::string name(c.line, std::string(c.line).find(' '));
        EXPECT_EQ(run.exitCode, 1) << c.line;
        EXPECT_EQ(run.err, "game.asm:1: unknown mnemonic '" + name + "'" + c.hint + "\n");
    }
}

TEST_F(ToolTest, PackerWarnsOfAnEmptyArchiveAndOfEntriesPastTheEnd) {
    // The folder made by the fixture is still empty at this point. Packing it succeeds with a
    // warning, and the resulting archive can be listed without error.
    ToolRun run = Start(ADFPACK_PROGRAM, {"pack", "empty.adf", "folder"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "adfpack: warning: no files to pack; the archive has no entries\n");
    run = Start(ADFPACK_PROGRAM, {"list", "empty.adf"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "");

    // Noise, which the packer stores as it is.
    std::uint32_t state = 12345;
    // The state is captured by reference and carries on between calls, so the two files differ
    // from each other, yet the fixed seed gives the same bytes on each run. The top byte of the
    // state is used, and the unsigned multiplication wraps harmlessly.
    const auto noise = [&](std::size_t size) {
        std::string bytes(size, '\0');
        for (char& c : bytes) {
            state = state * 1103515245u + 12345u;
            c = static_cast<char>(state >> 24);
        }
        return bytes;
    };
    const std::string first = noise(3000);
    const std::string second = noise(2000);
    WriteFile(folder_ / "folder" / "a.bin", first);
    WriteFile(folder_ / "folder" / "b.bin", second);
    ASSERT_EQ(Start(ADFPACK_PROGRAM, {"pack", "cut.adf", "folder"}).exitCode, 0);
    const std::string whole = ReadFile(folder_ / "cut.adf");
    // The second file's bytes close the archive; 1500 of them are cut off.
    ASSERT_GE(whole.size(), first.size() + second.size());
    // The cut below damages b.bin alone only if its 2000 bytes really stand last, so this is
    // checked first.
    ASSERT_EQ(whole.substr(whole.size() - second.size()), second);
    const std::size_t start = whole.size() - second.size();
    // In an archive of 5100 bytes, b.bin would run from 3100 to 5099 and the cut would leave 3600
    // bytes: a.bin whole and 500 bytes of b.bin. The message names the last byte itself, hence the
    // size minus 1.
    WriteFile(folder_ / "cut.adf", whole.substr(0, whole.size() - 1500));
    const std::string why =
        "its bytes " + std::to_string(start) + " to " + std::to_string(whole.size() - 1) +
        " lie past the end of the archive (" + std::to_string(whole.size() - 1500) + " bytes)";

    run = Start(ADFPACK_PROGRAM, {"list", "cut.adf"});
    EXPECT_EQ(run.exitCode, 1);
    // The listing still shows both entries with their full sizes; the damage appears in the exit
    // code and on standard error.
    EXPECT_EQ(run.out, "      3000       3000 raw  a.bin\n      2000       2000 raw  b.bin\n");
    EXPECT_EQ(run.err, "adfpack: warning: b.bin cannot be loaded: " + why + "\n");
    run = Start(ADFPACK_PROGRAM, {"extract", "cut.adf", "out"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "adfpack: cannot load b.bin: " + why + "\n");
}

}  // namespace

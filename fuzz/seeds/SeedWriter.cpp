// Writes the seed corpus of every fuzz target, each into <output>/<target>/, with the
// project's own writers: the packer, the two assemblers, the block-file writer, the demo's
// cut-file writer, the test image, RIFF and Ogg writers.
//   fuzz_seeds <output folder> <the demo's source folder>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "Assembler.h"
#include "MessageScriptInput.h"
#include "MouseListenerProgram.h"
#include "RunAndStepInput.h"
#include "SavedStateFiles.h"
#include "ShaderAssembler.h"
#include "app/ByteReader.h"
#include "app/ByteWriter.h"
#include "archive/LzssCodec.h"
#include "demoassets/AssetFiles.h"
#include "gfx/AlphaFiles.h"
#include "model3d/AnimationFileWriter.h"
#include "packer/ArchiveBuilder.h"
#include "platform_graphics/writers/ImageWriters.h"
#include "platform_sound/RiffFixtures.h"
#include "save/BlockFile.h"
#include "save/BlockFileKey.h"
#include "save/DataBlock.h"
#include "save/ImageWriter.h"
#include "scene/AVGVCPManager.h"
#include "scene/NovelFileMgrInfo.h"
#include "sound/OggEncoder.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Copies the text byte for byte. A string literal arrives as a string_view that ends at its first
// zero byte, while a std::string keeps its whole length.
Bytes BytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// Reads in binary mode, so line ends reach the assemblers as they stand on disk. A file that
// cannot be opened yields an empty string, not an error.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Places seeds under root/target/name and remembers whether a write has failed. Seeds that differ
// only in content need different names, because Add truncates a file that is already there.
class Corpus {
public:
    explicit Corpus(fs::path root) : root_(std::move(root)) {}

    void Add(const std::string& target, const std::string& name, const Bytes& bytes) {
        const fs::path folder = root_ / target;
        // Does nothing when the folder exists. This overload throws when the folder cannot be
        // made, so that failure does not pass through ok_.
        fs::create_directories(folder);
        std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // A file that failed to open counts as well, since the write leaves its stream in the
        // failed state. Once false, ok_ stays false, yet later seeds are still written.
        ok_ = ok_ && out.good();
    }
    bool Ok() const { return ok_; }

private:
    fs::path root_;
    bool ok_ = true;
};

// Shared by ScriptSeeds and RunAndStepSeeds, which both name their seeds program_0, program_1 and
// so on by position here. Inserting a program in the middle renames those behind it, so new ones
// belong at the end.
const char* const kPrograms[] = {
    "start:\n  mov r0, 5\n  add r0, 3\n  ret\n",
    ".data 16\nloop:\n  add r1, 1\n  mov data[4], r1\n  cmp r1, 100\n  jnz loop\n  ret\n",
    ("  push \"text\"\n  push 7\n  pop r2\n  pop r3\n  call sub\n  ret\nsub:\n  mov r4, [r2]\n"
     "  ret\n"),
    ".word 52, 7, 0x10\n  mov global[3], 9\n  mul r0, r0\n  div r0, 2\n  ret\n",
};

// Covers an archive of many files, one of a single file and one of none.
void ArchiveSeeds(Corpus& corpus) {
    std::vector<packer::PackedFile> files;
    for (int i = 0; i < 12; ++i) {
        // Each file is one letter repeated: 40 times 'a' for the first, then 13 bytes more each
        // time, up to 183 times 'l' for the twelfth. The names carry a folder part with a
        // backslash.
        files.push_back({"scene\\part_" + std::to_string(i) + ".bin",
                         BytesOf(std::string(40 + i * 13, static_cast<char>('a' + i)))});
    }
    files.push_back({"raw.bin", Bytes{1, 2, 3, 4, 5}});
    corpus.Add("archive", "many", packer::BuildArchive(files));
    corpus.Add("archive", "one", packer::BuildArchive({{"a.txt", BytesOf("first")}}));
    corpus.Add("archive", "empty", packer::BuildArchive({}));
}

// A seed is the decoded length as a u32, followed by the encoded stream.
void LzssSeeds(Corpus& corpus) {
    std::string text;
    for (int i = 0; i < 20; ++i) {
        // The sentence repeats while its number changes (0, 1, 4, up to 361), so the encoder meets
        // long matches broken by new characters.
        text += "the ring window starts zeroed " + std::to_string(i * i) + "; ";
    }
    LzssCodec codec;
    std::uint8_t* encoded = nullptr;
    std::uint32_t length = 0;
    // Encode returns 0 on success and hands over a buffer in encoded, which must be released with
    // delete[]. On failure the seed is left out without a message.
    if (codec.Encode(reinterpret_cast<const std::uint8_t*>(text.data()),
                     static_cast<std::uint32_t>(text.size()), encoded, length, true) == 0) {
        ByteWriter w;
        w.U32(static_cast<std::uint32_t>(text.size()));
        w.Append(encoded, length);
        corpus.Add("lzss", "text", w.Bytes());
        delete[] encoded;
    }
    ByteWriter zeros;
    // Not made by the encoder: the seed declares 300 decoded bytes and gives 64 zero bytes as the
    // stream.
    zeros.U32(300);
    zeros.Append(Bytes(64, 0));
    corpus.Add("lzss", "zeros", zeros.Bytes());
}

// Stores each program twice under one name: its source text for the assembler target, its
// assembled file for the code_file target.
void ScriptSeeds(Corpus& corpus) {
    int n = 0;
    for (const char* program : kPrograms) {
        const std::string name = "program_" + std::to_string(n++);
        // The source is stored before it is assembled, so a program the assembler rejects would
        // still be a seed for the assembler itself.
        corpus.Add("assembler", name, BytesOf(program));
        const vcpasm::Assembly assembly = vcpasm::Assemble(program);
        if (assembly.Ok()) {
            corpus.Add("code_file", name, assembly.file);
        } else {
            // The message is the only sign of this failure; it does not change the exit code.
            std::fprintf(stderr, "fuzz_seeds: %s: %s", name.c_str(), assembly.ErrorText().c_str());
        }
    }
}

// Programs that rewrite their own code while they loop, so that words run before are run
// again changed: through every operand form that writes, into immediates, type words, opcodes
// and jump targets, and by jumping into freshly written words.
struct RunAndStepSeed {
    const char* name;
    const char* program;
    // The main context's starting flags word; a seed may set bits that no compare would leave
    // together, as 0xFFFFFFFF does.
    std::uint32_t flags;
    // 0 means the size the assembler found for the program, so a seed cannot ask for an empty area
    // when its program declares one.
    std::uint8_t dataWords;
    // How many words the shorter code length lacks. It matters only in stretches whose plan has
    // kStretchShort set.
    std::uint8_t shortBy;
    // One byte for each stretch. RunAndStepInput pads a short list with 0 and ignores entries past
    // the tenth.
    std::vector<std::uint8_t> plans;
};

// Assembles each program and puts the 16-byte header in front of its raw code words. The plans
// matter as much as the programs: going back to the start makes a later stretch execute words that
// an earlier one has changed.
void RunAndStepSeeds(Corpus& corpus) {
    using fuzz::kStretchRun;
    using fuzz::kStretchShort;
    using fuzz::StretchJumpTo;
    // No bit set: both machines step at the full code length, from where the last stretch left
    // them.
    constexpr std::uint8_t kStep = 0;
    // The value is 5. The bits above the jump flag are 0, so the jump goes to code word 0 (5 >>
    // 3).
    constexpr std::uint8_t kRunFromStart = kStretchRun | fuzz::kStretchJump;
    // Alternates running and stepping, some stretches going on and others starting over, so code
    // rewritten under one way of executing is met again under the other.
    const std::vector<std::uint8_t> mixed = {
        kStretchRun,   kStep, kRunFromStart, kStretchRun,      StretchJumpTo(0),
        kRunFromStart, kStep, kRunFromStart, StretchJumpTo(0), kStretchRun};
    // All ten stretches run from word 0, which repeats the self-changing code without any stepping
    // between.
    const std::vector<std::uint8_t> runs(fuzz::kRunAndStepStretches, kRunFromStart);
    // Switches back and forth between the full and the shorter code length, so words near the end
    // are inside the code in one stretch and outside it in the next.
    const std::vector<std::uint8_t> shortened = {kRunFromStart,
                                                 kRunFromStart | kStretchShort,
                                                 kRunFromStart,
                                                 kStretchShort,
                                                 kRunFromStart | kStretchShort,
                                                 kStretchRun,
                                                 StretchJumpTo(0) | kStretchShort,
                                                 kRunFromStart,
                                                 kRunFromStart | kStretchShort,
                                                 kRunFromStart};
    // Labels are byte addresses and words have four bytes: label + 4 is an instruction's type
    // word, label + 8 its first operand word. Plans count in words instead. In
    // commands_store_into_decoded_code the mov and the add take three words each, result two and
    // the zero word one, so the command 55 stands at word 9, 59 at word 13 and 63 at word 16, the
    // places its plan jumps to. Adding an instruction before them means changing those jumps. A
    // plan byte has five bits for the target, so word 31 is the last it can reach.
    const RunAndStepSeed seeds[] = {
        {"writes_at_register",
         ("  mov r9, 3\nagain:\n  mov r2, t1 + 8\n  add [r2], 1\n  mov r3, t2 + 8\n"
          "  sub [r3], 2\n  mov r4, t3 + 8\n  xor [r4], 0x55\n  mov r5, t4 + 8\n"
          "  shl [r5], 1\n  rol [r5], 3\n  mov r6, t5 + 8\n  neg [r6]\n  sar [r6], 1\n"
          "  mov r7, t6 + 8\n  not [r7]\n  shr [r7], 2\n  push r9\n  mov r8, t7 + 8\n"
          "  pop [r8]\n  mov r10, t8 + 8\n  mov [r10], r9\n  mov r11, t9 + 8\n"
          "  mov [r11], 7\n  or [r11], r9\n  and [r2], 0xFF\n  ror [r3], 5\n"
          "t1: add r0, 1\nt2: add r0, 2\nt3: xor r1, 3\nt4: add r1, 4\nt5: add r12, 5\n"
          "t6: sub r13, 6\nt7: mov r14, 0\nt8: add r15, 0\nt9: cmp r0, 0\n  add r9, -1\n"
          "  jnz again\n  result r0\n  ret\n"),
         0, 0, 0, mixed},
        {"writes_at_address",
         ("  mov r9, 3\nagain:\n  add [t1 + 8], 1\n  sub [t2 + 8], r9\n  xor [t3 + 8], 0x55\n"
          "  shl [t4 + 8], 1\n  neg [t5 + 8]\n  not [t6 + 8]\n  push r9\n  pop [t7 + 8]\n"
          "  mov [t8 + 8], r9\n  ror [t9 + 8], 1\nt1: add r0, 1\nt2: sub r0, 2\n"
          "t3: and r1, 3\nt4: or r1, 4\nt5: shl r12, 5\nt6: add r13, 6\nt7: mov r14, 0\n"
          "t8: add r15, 0\nt9: xor r0, 1\n  add r9, -1\n  jnz again\n  result r15\n  .word 0\n"),
         0, 0, 0, mixed},
        {"own_immediates",
         ("  mov r9, 3\nagain:\nn: neg 5\nm: not 7\n  push r9\np: pop 0\n  mov 3, r9\n"
          "  add 4, r9\n  add r0, [n + 8]\n  add r0, [m + 8]\n  add r0, [p + 8]\n"
          "  add r9, -1\n  jnz again\n  result r0\n  .word 0\n"),
         0, 0, 0, runs},
        {"jump_into_a_popped_opcode",
         ("  mov r6, 17\nagain:\n  push r6\nspot: pop 0\n  .word 0x00220001, 77\n"
          "  cmp r5, r6\n  jz next\n  mov r5, r6\n  jmp spot + 8\nnext:\n  add r6, 1\n"
          "  cmp r6, 19\n  jnz again\n  result r0\n  .word 0\n"),
         0, 0, 0, runs},
        {"jump_into_written_words",
         ("  mov r9, 2\nagain:\n  mov r2, fresh\n  mov [r2], 17\n  mov [fresh + 4], 0x00220001\n"
          "  mov r3, r9\n  mov [fresh + 8], r3\n  jmp fresh\n  .word 0\nfresh: .word 0, 0, 0\n"
          "  add r4, r0\n  xor [fresh], 9\n  add r9, -1\n  jnz again\n  result r4\n  .word 0\n"),
         0, 0, 0, mixed},
        {"type_words_and_opcodes",
         ("  mov r9, 4\nloop:\n  xor [t + 4], 0x00200000\nt: add r0, r1\n  .word 60\n"
          "  xor [u], 17\n  add r1, 1\n  add r9, -1\n  jz out\nu: .word 0, 0x00220002, 5\n"
          "  jmp loop\nout:\n  xor [t], 0x2A\n  result r0\n  .word 0\n"),
         0, 0, 0, mixed},
        {"jump_and_call_targets",
         ("  mov r9, 6\n  mov r2, below\n  xor r2, above\nloop:\n  cmp r9, 3\nc1: callc below\n"
          "c2: callnc above\n  xor [c1 + 8], r2\n  xor [c2 + 8], r2\n  add r9, -1\n"
          "  mov r3, r9\n  and r3, 1\n  mov [j + 8], r3\n  shl [j + 8], 2\n  add [j + 8], loop\n"
          "j: jmp loop\n  jns loop\n  result r0\n  .word 0\nbelow: add r0, 1\n  ret\n"
          "above: add r0, 100\n  shl r0, 1\n  ret\n"),
         0, 0, 0, mixed},
        {"commands_store_into_code",
         ("  mov r0, t + 8\n  push 3\nagain:\n  .word 55, 0x21, t + 8\n  .word 59, 0x11\n"
          "  .word 63, 0x22, 0\n  .word 53, 9\n  push r1\n  .word 54\n"
          "t: add r1, 1\n  cmp r1, 0x40000000\n  jc again\n  result r1\n  .word 0\n"),
         0,
         0,
         0,
         {kStep, kRunFromStart, StretchJumpTo(0), kStretchRun, kRunFromStart, kStep, kRunFromStart,
          StretchJumpTo(0), kRunFromStart, kStep}},
        {"commands_store_into_decoded_code",
         ("  mov r0, t + 8\nt: add r1, 1\n  result r1\n  .word 0\n  .word 55, 0x21, t + 8\n"
          "  .word 0\n  .word 59, 0x11\n  .word 0\n  .word 63, 0x22, 0\n  .word 0\n"),
         0,
         0,
         0,
         {kRunFromStart, kStep, kRunFromStart, StretchJumpTo(13), kRunFromStart, StretchJumpTo(16),
          kRunFromStart, StretchJumpTo(9), kRunFromStart, kStep}},
        {"shorter_code_length",
         ("  mov r1, 2\nloop: add r0, r1\n  add [loop + 8], 1\n  add r1, -1\n  jnz loop\n"
          "  mov r3, tail\n  mov [r3], r0\n  add r2, 5\ntail: add r2, r0\n  result r0\n"),
         0, 0, 5, shortened},
        {"shorter_inside_an_instruction",
         (".data 4\n  mov r1, 3\nloop: add data[4], r1\n  mov [w + 8], r1\n  add r1, -1\n"
          "  jnz loop\n  mov r2, data[4]\nw: mov global[2], 0x1234\n"),
         0, 4, 2, shortened},
        {"flags_a_save_holds",
         ("  jz z\n  add r0, 1\nz: jc c\n  add r0, 2\nc: js s\n  add r0, 4\ns: callnz f\n"
          "  mov [z + 8], s\n  result r0\n  .word 0\nf: add r0, 8\n  ret\n"),
         0xFFFFFFFFu, 0, 0, mixed},
        {"stack_errors_and_halts",
         ("  push 1\n  sadd\n  pop r0\n  div r0, 0\n  ssub\n  push 0\n  push 0\n  sdiv\n"
          "  mov [h], 1\nh: .word 0\n  ret\n  add r0, 1\n  .word 0\n"),
         0x80000002u, 0, 0, mixed},
    };
    for (const RunAndStepSeed& seed : seeds) {
        const vcpasm::Assembly assembly = vcpasm::Assemble(seed.program);
        // A program that does not assemble is reported and skipped; the remaining seeds are still
        // written and the exit code stays as it was.
        if (!assembly.Ok()) {
            std::fprintf(stderr, "fuzz_seeds: %s: %s", seed.name, assembly.ErrorText().c_str());
            continue;
        }
        // The header has a single byte for this size, hence the narrowing of the assembler's
        // figure.
        const std::uint8_t dataWords = seed.dataWords != 0
                                           ? seed.dataWords
                                           : static_cast<std::uint8_t>(assembly.dataAreaWords);
        corpus.Add(
            "run_and_step", seed.name,
            fuzz::RunAndStepInput(seed.flags, dataWords, seed.shortBy, seed.plans, assembly.code));
    }
    // Counts the position in kPrograms, not the seeds written, so a name always matches the one
    // ScriptSeeds gives the same program. It also fills the shorter-length byte: program_2
    // declares a length two words shorter.
    int n = 0;
    for (const char* program : kPrograms) {
        const vcpasm::Assembly assembly = vcpasm::Assemble(program);
        if (assembly.Ok()) {
            corpus.Add("run_and_step", "program_" + std::to_string(n),
                       fuzz::RunAndStepInput(0, static_cast<std::uint8_t>(assembly.dataAreaWords),
                                             static_cast<std::uint8_t>(n), mixed, assembly.code));
        }
        ++n;
    }
}

// Makes one image with the engine's BlockFile and one with the test writer, which can be told to
// compress.
void BlockFileSeeds(Corpus& corpus) {
    BlockFile settings;
    settings.SetKey(SharedKeyBlob());
    for (const char* name : {"MsgSpeed", "BGMVolume", "SEVolume"}) {
        std::uint8_t* value = settings.AllocBlock(name, 4);
        // A block that could not be allocated is passed over; the image is then built from the
        // others.
        if (value != nullptr) {
            value[0] = 7;
        }
    }
    Bytes image;
    // Only a completely built image becomes a seed. Any other result leaves it out without a
    // message.
    if (settings.BuildImage(image) == kBlockFileDone) {
        corpus.Add("block_file", "settings", image);
    }
    ByteWriter payload;
    // The 96 equal letters give the compression a long run to work on, and the four-byte block
    // behind it a short one.
    save_test::PutBlock(payload, "Scene", std::string(96, 's'));
    save_test::PutBlock(payload, "MsgSpeed", std::string(4, '\x03'));
    save_test::ImageParts parts{payload.Bytes(), 2};
    parts.compress = true;
    corpus.Add("block_file", "compressed", save_test::WriteImage(parts));
}

// The same small picture goes through many formats, so most seeds differ in encoding, not in
// content.
void ImageSeeds(Corpus& corpus) {
    using namespace test_images;
    Pixels p;
    for (std::uint32_t i = 0; i < 12; ++i) {
        // Packed as alpha, red, green, blue from the top byte down. Pixel 0 is 0x4000FF00 and
        // pixel 1 is 0x5014F61F; alpha climbs to 0xF0, so no pixel is fully opaque and a reader's
        // handling of alpha shows.
        p.push_back((0x40 + i * 16) << 24 | (i * 20) << 16 | (255 - i * 9) << 8 | (i * 31));
    }
    // The same colours at full alpha, for the palette bitmaps. There are twelve of them, which
    // fits even the 16 entries of a 4-bit palette.
    Pixels opaque = p;
    for (std::uint32_t& c : opaque) {
        c |= 0xFF000000u;
    }
    corpus.Add("image", "rgba.png", WritePng(4, 3, p, PngKind::kRgba));
    corpus.Add("image", "palette.png", WritePng(4, 3, p, PngKind::kPalette));
    corpus.Add("image", "grey16.png", WritePng(4, 3, p, PngKind::kGrey, 16));
    // 8 x 8 is the size of one JPEG sample block, here in a single colour.
    corpus.Add("image", "colour.jpg", WriteJpeg(8, 8, Pixels(64, 0xFF3366CCu), false, 90));
    corpus.Add("image", "8.bmp", WriteBmp(4, 3, opaque, 8));
    corpus.Add("image", "24.bmp", WriteBmp(4, 3, p, 24, true));
    corpus.Add("image", "32.bmp", WriteBmp(4, 3, p, 32));
    corpus.Add("image", "rle8.bmp", WriteBmpRunLength(4, 3, opaque, 8));
    corpus.Add("image", "rle4.bmp", WriteBmpRunLength(4, 3, opaque, 4));
    corpus.Add("image", "24.tga", WriteTga(4, 3, p, 24, false));
    corpus.Add("image", "rle32.tga", WriteTga(4, 3, p, 32, true));
    corpus.Add("image", "8.ppm", WritePpm(4, 3, p));
    // In a PPM a greatest sample value above 255 means two bytes per sample.
    corpus.Add("image", "16.ppm", WritePpm(4, 3, p, 65535));
    // Also two bytes per sample, but 1000 is not a full binary range, so a reader has to scale the
    // samples instead of dropping the low byte.
    corpus.Add("image", "1000.ppm", WritePpm(4, 3, p, 1000));
    corpus.Add("image", "argb.dds", WriteDdsArgb(4, 3, p));
    // One DXT5 block covers 4 x 4 pixels in 16 bytes, so this is exactly one block.
    corpus.Add("image", "dxt5.dds", WriteDdsBlocks(4, 4, "DXT5", Bytes(16, 0x5A)));
}

// The smallest program, and the demo's skinning shaders assembled from their sources.
void VertexShaderSeeds(Corpus& corpus, const fs::path& shaderSources) {
    // Just a first and a last word, with no instruction between them.
    ByteWriter smallest;
    smallest.U32(0xFFFE0101u);
    smallest.U32(0x0000FFFFu);
    corpus.Add("vertex_shader", "smallest", smallest.Bytes());
    std::error_code failure;
    // With the error code given, a folder that cannot be opened yields an empty range, so only the
    // smallest seed is written.
    for (const auto& entry : fs::directory_iterator(shaderSources, failure)) {
        const vsasm::ShaderAssembly shader = vsasm::AssembleShader(ReadText(entry.path()));
        // An entry that does not assemble is left out without a message.
        if (shader.Ok()) {
            // The name drops the extension, so two sources that differ only there would write to
            // the same seed.
            corpus.Add("vertex_shader", entry.path().stem().string(), shader.Bytes());
        }
    }
}

// WriteCutFile takes a path and writes the file itself, so these seeds go round Corpus: the folder
// is made here and success is reported through ok.
void CutFileSeeds(const fs::path& root, bool& ok) {
    const fs::path folder = root / "cut_file";
    fs::create_directories(folder);
    // ok stands last so that an earlier failure does not keep the files from being written. A
    // failure of the first file does skip the second.
    ok = demoassets::WriteCutFile(
             (folder / "three").string(),
             {{0, 0, 64, 32, 0, 0}, {64, 0, 16, 16, -8, 4}, {0, 32, 1, 1, 0, 0}}) &&
         demoassets::WriteCutFile((folder / "none").string(), {}) && ok;
}

void SoundSeeds(Corpus& corpus) {
    corpus.Add("sound", "stereo.wav",
               fixtures::Wav(fixtures::PcmShape{}, fixtures::BytesOf(fixtures::Pattern(800, 3))));
    // Only channels and bits are changed; the other fields keep the defaults that the stereo seed
    // uses.
    fixtures::PcmShape mono8;
    mono8.channels = 1;
    mono8.bits = 8;
    // 0x80 is the middle of unsigned 8-bit samples, so these 400 frames are silence.
    corpus.Add("sound", "mono8.wav", fixtures::Wav(mono8, Bytes(400, 0x80)));
    // 2000 frames at 8000 Hz last a quarter of a second.
    corpus.Add("sound", "tone.ogg", fixtures::EncodeOgg(fixtures::Tone(2000, 2, 8000), 2, 8000));
}

void EnginePathSeeds(Corpus& corpus) {
    // Covers files in the game folder and below it, the folder itself with and without an ending
    // backslash, and paths that lead elsewhere. C:\GAMEplus shares only the first letters with
    // C:\GAME, and the last path climbs two levels from sub and arrives at C:\secret.txt.
    const char* const paths[] = {
        "C:\\GAME\\Data.bin",       "C:\\GAME\\sub\\A.TXT",
        "C:\\GAME\\sub\\",          "C:\\GAME",
        "C:\\GAME\\new.sav",        "C:\\GAME\\..\\secret.txt",
        "C:\\GAMEplus\\secret.txt", "C:\\GAME\\sub\\..\\..\\secret.txt",
    };
    int n = 0;
    for (const char* path : paths) {
        corpus.Add("engine_path", "path_" + std::to_string(n++), BytesOf(path));
    }
    // A Shift-JIS name whose trail byte is a backslash.
    corpus.Add("engine_path", "sjis", Bytes{'C', ':', '\\', 'G', 'A', 'M', 'E', '\\', 0x95, 0x5C});
}

// A plane larger than the textures, a smaller one, an empty one and one short of its data.
void AlphaFileSeeds(Corpus& corpus) {
    using gfx_test::AlphaFile;
    corpus.Add("alpha_file", "large", AlphaFile(70, 40, 70 * 40));
    corpus.Add("alpha_file", "small", AlphaFile(3, 2, 6));
    corpus.Add("alpha_file", "empty", AlphaFile(0, 0, 0));
    // A 4 x 4 plane needs 16 bytes and gets 15.
    corpus.Add("alpha_file", "short", AlphaFile(4, 4, 15));
}

// Message scripts with the player's actions: pages read with Return, voiced pages skipped with
// Control, a text choice taken with the mouse, and the demo's story played with clicks, the
// wheel and a right click.
void MessageScriptSeeds(Corpus& corpus, const fs::path& demo, bool& ok) {
    using fuzz::ActionByte;
    using fuzz::PlayerAction;
    // One action is used per frame, so a 0 is a frame that passes without input. Key 5 gives the
    // bytes 0x51 for down and 0x52 for up: the kind in the low four bits, the key in the high
    // four.
    const Bytes readOn = {ActionByte(PlayerAction::KeyDown, 5), ActionByte(PlayerAction::KeyUp, 5),
                          0, 0};
    Bytes returns;
    for (int i = 0; i < 6; ++i) {
        returns.insert(returns.end(), readOn.begin(), readOn.end());
    }
    // The key stays down through five idle frames before it is let go.
    const Bytes skip = {ActionByte(PlayerAction::KeyDown, 2), 0, 0, 0, 0, 0,
                        ActionByte(PlayerAction::KeyUp, 2)};
    // The cursor has to be on the row before the button goes down, so the move takes the first
    // frame.
    const Bytes choose = {ActionByte(PlayerAction::Cursor, 1), ActionByte(PlayerAction::ButtonDown),
                          ActionByte(PlayerAction::ButtonUp)};
    Bytes story;
    // Ten clicks, one every four frames: down, up, then two idle frames.
    for (int i = 0; i < 40; ++i) {
        story.push_back(i % 4 == 0   ? ActionByte(PlayerAction::ButtonDown)
                        : i % 4 == 1 ? ActionByte(PlayerAction::ButtonUp)
                                     : 0);
    }
    // Values below 8 turn the wheel away from the player and the rest towards, so 0 and 8 give one
    // turn each way.
    story.push_back(ActionByte(PlayerAction::Wheel, 0));
    story.push_back(ActionByte(PlayerAction::Wheel, 8));
    story.push_back(ActionByte(PlayerAction::ButtonDown, 1));
    story.push_back(ActionByte(PlayerAction::ButtonUp, 1));
    story.push_back(ActionByte(PlayerAction::FocusLost));
    story.push_back(ActionByte(PlayerAction::FocusGained));

    // The scripts here keep one pattern: result 7 and a zero word after a page, result 4 and a
    // zero word after the choices, result 2 and a zero word at the end.
    const std::string pages = R"(
        allowedactions 3
        passage 2
        page "一行目の文章です。", ""
        result 7
        .word 0
        page "二", "名"
        result 7
        .word 0
        result 2
        .word 0
)";
    const std::string voiced = R"(
        voicefolder "v"
        allowedactions 3
        allowaction 1
        allowaction 3
        allowaction 4
        passage 5
        setread 5
        voicepage "一", "甲", 1
        result 7
        .word 0
        voicepage "二", "乙", 2
        result 7
        .word 0
        result 2
        .word 0
)";
    // Each branch passes its own number to setread, 10 or 11, so the choice taken leaves a
    // difference behind.
    const std::string choice = R"(
        beginchoices
        textchoice "左", left
        textchoice "右", right
        result 4
        .word 0
left:   setread 10
        result 2
        .word 0
right:  setread 11
        result 2
        .word 0
)";
    // The action lists are held by pointer, so the vectors above must live until the loop below
    // ends; the script texts are copied.
    const std::pair<const char*, std::pair<std::string, const Bytes*>> seeds[] = {
        {"pages", {pages, &returns}},
        {"voiced", {voiced, &skip}},
        {"choice", {choice, &choose}},
        {"story", {ReadText(demo / "story.msg.asm"), &story}},
    };
    vcpasm::AssemblyOptions options;
    // These scripts are written with the message mnemonics, which ScriptSeeds does without.
    options.mnemonics = &vcpasm::MessageMnemonics();
    for (const auto& [name, seed] : seeds) {
        const vcpasm::Assembly assembly = vcpasm::Assemble(seed.first, options);
        if (!assembly.Ok()) {
            std::fprintf(stderr, "fuzz_seeds: %s: %s", name, assembly.ErrorText().c_str());
            // Here a script that does not assemble makes the whole program report failure, though
            // the other scripts are still written.
            ok = false;
            continue;
        }
        // The pages seed, for example, starts with the count 24 and its 24 action bytes, and the
        // code file follows. The joiner keeps at most 255 actions, as the count is one byte.
        corpus.Add("message_script", name,
                   fuzz::JoinMessageScriptInput(*seed.second, assembly.file));
    }
}

// Two layers of a 5 x 3 grid, and a grid without layers.
void MapAttributeSeeds(Corpus& corpus) {
    // 5 * 3 * 2 gives 30 cells. Each value is the index times 37 cut to a byte, so cell 7 holds
    // 259 - 256 = 3.
    corpus.Add("map_attributes", "two_layers", fuzz::MapAttributeBytes(5, 3, 2));
    // No layers means no cells: the file is the 16-byte mark and three sizes, 28 bytes in all.
    corpus.Add("map_attributes", "no_layers", fuzz::MapAttributeBytes(4, 4, 0));
}

// One bone over two frames, and a tree of three bones (one without a skin) over three.
void AnimationSeeds(Corpus& corpus) {
    using namespace model3d_test;
    corpus.Add("animation", "one_bone", Write(OneBoneFile()));
    AnimationFile tree;
    tree.frames = 3;
    tree.bones = 3;
    tree.skins = 2;
    // One offset matrix for each of the two skins, not for each bone.
    tree.offsets = {Identity(), Identity()};
    // The first number is the bone and the second its skin; -1 marks the bone without one.
    tree.root = Node(0, 0, "hip", {Node(1, 1, "leg"), Node(2, -1, "tip")});
    // Keys go frame by frame and bone by bone within a frame, so the key of bone b in frame f is
    // number f * 3 + b, nine in all.
    for (int f = 0; f < 3; ++f) {
        for (int b = 0; b < 3; ++b) {
            AnimKey key = Key(static_cast<float>(f), static_cast<float>(b), 1);
            // A quaternion of length 1, as 0.6 * 0.6 + 0.8 * 0.8 = 1, so it is a pure rotation.
            key.rotation = {0, 0.6f, 0, 0.8f};
            tree.keys.push_back(key);
        }
    }
    corpus.Add("animation", "three_bones", Write(tree));
}

// The states a game saves: the start's (no file, no resource), and one in the middle of a
// script call with images, a map, layers, backlog and a choice on screen.
void SavedStateSeeds(Corpus& corpus, bool& ok) {
    // Must stay alive to the end of the function, because the scripts and images named below are
    // files in this folder.
    test_support::TempProgramFolder folder;
    ok = fuzz::WriteSavedSceneFiles(folder) && ok;
    // Set before the AllocVariables calls below, and large enough for the variable 100 written
    // later. It is not held by any object here, so the last line sets it back to 0.
    SetNovelVariableCount(512);
    auto add = [&](const char* name, const NovelFileMgrInfo& messageScript, AVGVCPManager& scene,
                   bool withTexts) {
        // The blocks' data, without the header each writes before it.
        auto dataOf = [&](const NamedBlock& block) {
            ByteWriter out;
            block.Write(out);
            const Bytes written = out.Bytes();
            ByteReader in(written);
            DataBlock read;
            ok = read.Read(in) && ok;
            // Copies the data out while read, which holds it, still exists.
            return Bytes(read.GetData(), read.GetData() + read.GetDataSize());
        };
        // The first two parts get a length in front, the texts take the rest. Without texts the
        // last part is empty, which stands for a save that lacks that block.
        corpus.Add("saved_state", name,
                   fuzz::JoinSavedState(dataOf(messageScript), dataOf(scene),
                                        withTexts ? dataOf(scene.TextsBlock()) : Bytes()));
    };
    {
        // In a scope of its own, so these objects are gone before the second state is built.
        NovelFileMgrInfo messageScript;
        messageScript.AllocVariables();
        AVGVCPManager scene;
        add("start", messageScript, scene, false);
    }
    NovelFileMgrInfo messageScript;
    messageScript.AllocVariables();
    messageScript.GetVariables()[100] = 1234;
    NovelFile* file = messageScript.PushFile();
    // PushFile may return null, so that is tested before Open, which returns 1 on success.
    ok = file != nullptr && file->Open("a.bin") == 1 && ok;
    // Executes until a zero word is fetched. a.bin calls b.bin, which stores into its data, pushes
    // 44 and meets its zero word before returnfile, so the script stops inside the call with the
    // value still pushed.
    for (std::uint32_t word = messageScript.FetchWord(); word != 0;
         word = messageScript.FetchWord()) {
        messageScript.ExecCommand(word);
    }
    // Two files deep, a.bin and the b.bin it called. Any other depth means the script did not stop
    // where this seed needs it.
    ok = messageScript.Depth() == 2 && ok;
    AVGVCPManager scene;
    scene.RecordResource(BackgroundImage, 0, "blue.png");
    scene.RecordResource(MapAttributeFile, 0, "map.atb");
    // Uses layers 1 and 3 and leaves 2 without an image, so the saved layers have a gap. Each gets
    // its own position, x 51 and 53, and its own depth.
    for (int layer : {1, 3}) {
        scene.RecordResource(LayerImage, layer, "red.png");
        scene.ShowLayer(layer);
        scene.SetLayerPos(layer, 50 + layer, 60);
        scene.SetLayerFade(layer, 160, 1 << 16);
        scene.SetLayerDepth(layer, layer);
    }
    scene.AddBacklogEntry(1, 2, 3);
    scene.SetChoicePos(100, 120);
    add("in_a_call", messageScript, scene, true);
    SetNovelVariableCount(0);
}

// A triangle of each vertex kind the triangles target draws, inside the view and across its
// edges, sampled by point and linearly.
void TriangleSeeds(Corpus& corpus) {
    // Writes as many position floats as it is given, with no count. The list must therefore fit
    // the vertex kind in the seed's first byte: four floats for kinds 0 and 2, six for kind 1.
    const auto vertex = [](ByteWriter& out, std::initializer_list<float> position,
                           std::uint32_t colour, float u, float v) {
        for (float f : position) {
            out.F32(f);
        }
        out.U32(colour);
        out.F32(u);
        out.F32(v);
    };
    ByteWriter screen;
    // The first byte chooses the vertex kind. With four floats, a colour and two texture
    // coordinates a vertex takes 28 bytes, so this seed has 2 + 3 * 28 = 86.
    screen.U8(0);
    screen.U8(0);
    vertex(screen, {10, 10, 0.5f, 1}, 0xFFFF0000u, 0, 0);
    vertex(screen, {200, 20, 0.5f, 0.5f}, 0x8000FF00u, 2, 0);
    vertex(screen, {30, 300, 0.5f, 0.25f}, 0xFF0000FFu, 0, 3);
    corpus.Add("triangles", "screen", screen.Bytes());
    ByteWriter world;
    world.U8(1);
    world.U8(0x27);
    vertex(world, {-2, -1, 4, 0, 0, -1}, 0xFFFFFFFFu, -1, 0);
    vertex(world, {2, -1, 6, 0, 0.7f, -0.7f}, 0xFF808080u, 2, 0);
    // The only vertex with a negative z, so the triangle reaches across z = 0.
    vertex(world, {0, 3, -1, 1, 0, 0}, 0xFF202020u, 0, 2);
    corpus.Add("triangles", "world", world.Bytes());
    ByteWriter clip;
    clip.U8(2);
    clip.U8(0x4B);
    // Read as x, y, z, w, each vertex leaves the view on another side: here x = -1.5 is below -w,
    // in the second y = 1.5 is above w = 1, and in the third z = 2 is above w = 1.5.
    vertex(clip, {-1.5f, -0.5f, 0.5f, 1}, 0xFFFFFF00u, 0, 0);
    vertex(clip, {0.5f, 1.5f, 0.25f, 1}, 0xFF00FFFFu, 1, -1);
    vertex(clip, {0.5f, -0.5f, 2, 1.5f}, 0xFFFF00FFu, 3, 1);
    corpus.Add("triangles", "clip", clip.Bytes());
}

}  // namespace

// Listeners of three priorities; one that deletes another, one that registers a newcomer, one
// that unregisters another and one that takes the mouse.
void MouseListenerSeeds(Corpus& corpus) {
    using fuzz::ListenerAction;
    using fuzz::ListenerOp;
    std::vector<std::uint8_t> program;
    // Appends one 4-byte command. For Dispatch the slot argument carries the mouse position
    // instead: 0x1020 splits into x 16 and y 32.
    const auto add = [&](ListenerOp op, int slot, int c) {
        const std::vector<std::uint8_t> command = fuzz::ListenerCommand(op, slot, c);
        program.insert(program.end(), command.begin(), command.end());
    };
    for (int slot = 0; slot < 6; ++slot) {
        // Priorities run -1, 0, 1 and again -1, 0, 1. The -1 travels as the byte 0xFF and is read
        // back as a signed value.
        add(ListenerOp::Register, slot, slot % 3 - 1);
    }
    add(ListenerOp::Dispatch, 0x1020, 0);
    // A target is the listener's own slot + 1 + step, so slot 1 deletes slot 2.
    add(ListenerOp::Program, 1, fuzz::ListenerActionByte(ListenerAction::Destroy, 0, false));
    // Slot 4 registers slot 4 + 1 + 20 = 25. The step also gives the priority, 20 - 16 = 4.
    add(ListenerOp::Program, 4, fuzz::ListenerActionByte(ListenerAction::Register, 20, false));
    // Slot 2 unregisters slot 2 + 1 + 1 = 4, the one that brings in the newcomer.
    add(ListenerOp::Program, 2, fuzz::ListenerActionByte(ListenerAction::Unregister, 1, false));
    add(ListenerOp::Program, 5, fuzz::ListenerActionByte(ListenerAction::None, 0, true));
    add(ListenerOp::Dispatch, 0x3040, 0);
    // Slot 1 is registered already, so this registers it a second time, with another priority.
    add(ListenerOp::Register, 1, 7);
    add(ListenerOp::Dispatch, 0x5060, 0);
    corpus.Add("mouse_listeners", "meddlers", program);
    // The id of a listener deleted during the offer is given to a newcomer while the offer
    // has still to reach the place where the deleted one stood.
    program.clear();
    add(ListenerOp::Register, 2, 5);
    add(ListenerOp::Register, 5, 4);
    add(ListenerOp::Register, 3, 1);
    // Slot 2 deletes slot 3, the listener with the lowest priority of the three.
    add(ListenerOp::Program, 2, fuzz::ListenerActionByte(ListenerAction::Destroy, 0, false));
    // Slot 5 brings in slot 5 + 1 + 3 = 9, with priority 3 - 16 = -13.
    add(ListenerOp::Program, 5, fuzz::ListenerActionByte(ListenerAction::Register, 3, false));
    add(ListenerOp::Dispatch, 0, 0);
    // The second offer starts with slot 3 already deleted and slot 9 already registered.
    add(ListenerOp::Dispatch, 0, 0);
    corpus.Add("mouse_listeners", "id_given_again_during_the_offer", program);
    program.clear();
    // The high byte of the slot is also the priority here: 0x0100 starts at slot 256 with priority
    // 1, and 16 * 2 listeners fill slots 256 to 287.
    add(ListenerOp::RegisterRun, 0x0100, 2);
    // Slot 261 lies inside the run, so the offer has to pass a gap.
    add(ListenerOp::Unregister, 0x0105, 0);
    add(ListenerOp::Dispatch, 0, 0);
    corpus.Add("mouse_listeners", "a_run_of_32", program);
}

// Exits with 2 on wrong arguments, 1 on a recorded failure and 0 otherwise. Programs that
// ScriptSeeds or RunAndStepSeeds cannot assemble are only printed, so stderr is worth reading
// after a 0 as well.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: fuzz_seeds <output folder> <the demo's source folder>\n", stderr);
        return 2;
    }
    Corpus corpus{fs::path(argv[1])};
    ArchiveSeeds(corpus);
    LzssSeeds(corpus);
    ScriptSeeds(corpus);
    RunAndStepSeeds(corpus);
    BlockFileSeeds(corpus);
    ImageSeeds(corpus);
    // Needs the folder shaders and the file story.msg.asm inside it.
    const fs::path demo(argv[2]);
    VertexShaderSeeds(corpus, demo / "shaders");
    SoundSeeds(corpus);
    EnginePathSeeds(corpus);
    MapAttributeSeeds(corpus);
    AnimationSeeds(corpus);
    AlphaFileSeeds(corpus);
    TriangleSeeds(corpus);
    MouseListenerSeeds(corpus);
    bool ok = true;
    MessageScriptSeeds(corpus, demo, ok);
    // Corpus.Ok() is called first, but both values are plain flags, so the order only keeps an
    // earlier failure from being lost.
    ok = corpus.Ok() && ok;
    CutFileSeeds(fs::path(argv[1]), ok);
    SavedStateSeeds(corpus, ok);
    return ok ? 0 : 1;
}

// Every instruction's effect, flags and status, one table row per behaviour. Each program
// runs once from its start; rows check only the words they name.
#include <optional>

#include "AssembledCore.h"

namespace {

// Masks that rows join with |. The whole flag word is compared, so a flag that a row leaves out
// must be clear.
constexpr std::uint32_t Z = kVCPFlagZero;
constexpr std::uint32_t C = kVCPFlagCarry;
constexpr std::uint32_t S = kVCPFlagSign;

// One program and what it should leave behind. An unset field is not checked, with two exceptions:
// status then has to be ok and result has to be 0. Designated initializers must follow the
// declaration order, so a new field's position matters to the rows.
struct InstructionCase {
    const char* name;
    const char* source;
    // MUL and DIV do not write their first operand: after -2 * 3, r0 still holds 0xFFFFFFFE, and
    // the answer is in high and low.
    std::optional<std::uint32_t> r0 = std::nullopt;
    // CMP sets carry when a < b unsigned and sign from bit 31 of the difference: -1 against 1
    // gives 0xFFFFFFFE, so sign without carry. ADD differs: -3 + 1 expects carry although
    // 0xFFFFFFFD + 1 stays within 32 bits. To show that SUB writes no flags, its row sets zero
    // with a CMP beforehand and expects it to remain.
    std::optional<std::uint32_t> flags = std::nullopt;
    // Dividing the minimum by -1 is expected to be ok and to wrap to 0x80000000, a quotient that
    // 32-bit signed division in C++ could not represent.
    std::optional<std::uint32_t> status = std::nullopt;
    // Upper half of the signed 64-bit product after MUL, quotient after DIV. -7 / 2 gives -3,
    // stored as 0xFFFFFFFD.
    std::optional<std::uint32_t> high = std::nullopt;
    // Lower half of the product, or the remainder, which takes the dividend's sign: -1 for -7 / 2,
    // but 1 for 7 / -2. Rows where DIV must change nothing run 3 * 3 first, so that the 9 left
    // here proves it.
    std::optional<std::uint32_t> low = std::nullopt;
    // Two-operand stack instructions turn two entries into one. When they fail, through a zero
    // divisor or a missing entry, the stack keeps its entries.
    std::optional<std::uint32_t> depth = std::nullopt;  // data stack
    // The deeper entry is the left operand, so pushing 10 and then 3 gives 7 for SSUB. SDIV and
    // SMOD are unsigned: -1 modulo 10 is 4294967295 modulo 10, which is 5. SGT and SLE compare
    // signed, so -1 is not greater than 1.
    std::optional<std::uint32_t> top = std::nullopt;    // data stack entry on top
    std::optional<std::uint32_t> result = std::nullopt;
};

const InstructionCase kCases[] = {
    {.name = "mov", .source = "mov r0, 7", .r0 = 7},
    {.name = "mov between registers", .source = "mov r1, 9\nmov r0, r1", .r0 = 9},
    {.name = "result", .source = "mov r3, 42\nresult r3", .result = 42},
    {.name = "add", .source = "mov r0, 1\nadd r0, 2", .r0 = 3, .flags = 0},
    {.name = "add to zero", .source = "mov r0, 5\nadd r0, -5", .r0 = 0, .flags = Z | C},
    {.name = "add overflowing to negative",
     .source = "mov r0, 0x7FFFFFFF\nadd r0, 1",
     .r0 = 0x80000000,
     .flags = S},
    {.name = "add to negative",
     .source = "mov r0, -3\nadd r0, 1",
     .r0 = 0xFFFFFFFE,
     .flags = S | C},
    {.name = "add wrapping to zero",
     .source = "mov r0, 0xFFFFFFFF\nadd r0, 1",
     .r0 = 0,
     .flags = Z | C},
    {.name = "add of two minimums",
     .source = "mov r0, 0x80000000\nadd r0, 0x80000000",
     .r0 = 0,
     .flags = Z | C},
    {.name = "sub wraps", .source = "mov r0, 3\nsub r0, 5", .r0 = 0xFFFFFFFE},
    {.name = "sub writes no flags",
     .source = "cmp r0, r0\nmov r0, 3\nsub r0, 5",
     .r0 = 0xFFFFFFFE,
     .flags = Z},
    {.name = "mul signed",
     .source = "mov r0, -2\nmul r0, 3",
     .r0 = 0xFFFFFFFE,
     .high = 0xFFFFFFFF,
     .low = 0xFFFFFFFA},
    {.name = "mul into the high word",
     .source = "mov r0, 0x10000\nmul r0, 0x10000",
     .high = 1,
     .low = 0},
    {.name = "mul of two minimums",
     .source = "mov r0, 0x80000000\nmul r0, r0",
     .high = 0x40000000,
     .low = 0},
    {.name = "div rounds toward zero",
     .source = "mov r0, -7\ndiv r0, 2",
     .r0 = 0xFFFFFFF9,
     .high = 0xFFFFFFFD,
     .low = 0xFFFFFFFF},
    {.name = "div remainder follows the dividend",
     .source = "mov r0, 7\ndiv r0, -2",
     .high = 0xFFFFFFFD,
     .low = 1},
    {.name = "div of the minimum by -1",
     .source = "mov r0, 0x80000000\ndiv r0, -1",
     .status = kVCPStatusOk,
     .high = 0x80000000,
     .low = 0},
    {.name = "div by zero",
     .source = "mov r0, 7\nmov r1, 3\nmul r1, r1\ndiv r0, 0",
     .r0 = 7,
     .status = kVCPStatusDivideByZero,
     .high = 0,
     .low = 9},
    {.name = "div by zero into an immediate still fails",
     .source = "div 7, 0",
     .status = kVCPStatusDivideByZero},
    {.name = "div into an immediate does nothing",
     .source = "mov r1, 3\nmul r1, r1\ndiv 7, 2",
     .status = kVCPStatusOk,
     .high = 0,
     .low = 9},
    {.name = "div without a divisor does nothing",
     .source = "mov r0, 7\ndiv r0, none",
     .status = kVCPStatusOk,
     .high = 0,
     .low = 0},
    {.name = "and", .source = "mov r0, 0b1100\nand r0, 0b1010", .r0 = 0b1000},
    {.name = "or", .source = "mov r0, 0b1100\nor r0, 0b1010", .r0 = 0b1110},
    {.name = "xor", .source = "mov r0, 0b1100\nxor r0, 0b1010", .r0 = 0b0110},
    {.name = "neg", .source = "mov r0, 5\nneg r0", .r0 = 0xFFFFFFFB},
    {.name = "neg of the minimum wraps", .source = "mov r0, 0x80000000\nneg r0", .r0 = 0x80000000},
    {.name = "not", .source = "not r0", .r0 = 0xFFFFFFFF},
    {.name = "cmp below", .source = "mov r0, 1\ncmp r0, 2", .r0 = 1, .flags = S | C},
    {.name = "cmp above", .source = "mov r0, 2\ncmp r0, 1", .flags = 0},
    {.name = "cmp equal", .source = "mov r0, 4\ncmp r0, 4", .flags = Z},
    {.name = "cmp unsigned carry", .source = "mov r0, -1\ncmp r0, 1", .flags = S},
    {.name = "cmp carry without sign", .source = "cmp r0, 0x90000000", .flags = C},
    {.name = "shl masks the count", .source = "mov r0, 1\nshl r0, 33", .r0 = 2},
    {.name = "shr fills zeros", .source = "mov r0, 0x80000000\nshr r0, 31", .r0 = 1},
    {.name = "sar copies the sign", .source = "mov r0, 0x80000000\nsar r0, 31", .r0 = 0xFFFFFFFF},
    {.name = "sar of a positive", .source = "mov r0, 0x40000000\nsar r0, 30", .r0 = 1},
    {.name = "rol", .source = "mov r0, 0x80000001\nrol r0, 1", .r0 = 3},
    {.name = "rol by zero", .source = "mov r0, 0x12345678\nrol r0, 0", .r0 = 0x12345678},
    {.name = "ror", .source = "mov r0, 1\nror r0, 1", .r0 = 0x80000000},
    {.name = "ror by 32 is by 0", .source = "mov r0, 0x12345678\nror r0, 32", .r0 = 0x12345678},
    {.name = "push and pop", .source = "push 5\npush 6\npop r0", .r0 = 6, .depth = 1, .top = 5},
    {.name = "pop from empty",
     .source = "mov r0, 3\npop r0",
     .r0 = 3,
     .status = kVCPStatusStackUnderflow,
     .depth = 0},
    {.name = "pop without operand pops nothing", .source = "push 5\npop none", .depth = 1},
    {.name = "sadd", .source = "push 10\npush 3\nsadd", .depth = 1, .top = 13},
    {.name = "ssub", .source = "push 10\npush 3\nssub", .depth = 1, .top = 7},
    {.name = "smul keeps the low word",
     .source = "push 0x10001\npush 0x10001\nsmul",
     .depth = 1,
     .top = 0x20001},
    {.name = "sdiv is unsigned", .source = "push -1\npush 2\nsdiv", .depth = 1, .top = 0x7FFFFFFF},
    {.name = "smod is unsigned", .source = "push -1\npush 10\nsmod", .depth = 1, .top = 5},
    {.name = "sdiv by zero keeps both",
     .source = "push 8\npush 0\nsdiv",
     .status = kVCPStatusDivideByZero,
     .depth = 2,
     .top = 0},
    {.name = "smod by zero keeps both",
     .source = "push 8\npush 0\nsmod",
     .status = kVCPStatusDivideByZero,
     .depth = 2},
    {.name = "sand", .source = "push 0b1100\npush 0b1010\nsand", .depth = 1, .top = 0b1000},
    {.name = "sor", .source = "push 0b1100\npush 0b1010\nsor", .depth = 1, .top = 0b1110},
    {.name = "sxor", .source = "push 0b1100\npush 0b1010\nsxor", .depth = 1, .top = 0b0110},
    {.name = "sneg", .source = "push 2\npush 5\nsneg", .depth = 2, .top = 0xFFFFFFFB},
    {.name = "snot", .source = "push 0\nsnot", .depth = 1, .top = 0xFFFFFFFF},
    {.name = "slnot of zero", .source = "push 0\nslnot", .depth = 1, .top = 1},
    {.name = "slnot of nonzero", .source = "push 7\nslnot", .depth = 1, .top = 0},
    {.name = "seq", .source = "push 4\npush 4\nseq", .depth = 1, .top = 1},
    {.name = "sne", .source = "push 4\npush 4\nsne", .depth = 1, .top = 0},
    {.name = "sgt is signed", .source = "push -1\npush 1\nsgt", .depth = 1, .top = 0},
    {.name = "sgt equal", .source = "push 3\npush 3\nsgt", .depth = 1, .top = 0},
    {.name = "sge equal", .source = "push 3\npush 3\nsge", .depth = 1, .top = 1},
    {.name = "sle is signed", .source = "push -5\npush 2\nsle", .depth = 1, .top = 1},
    {.name = "sle equal", .source = "push 3\npush 3\nsle", .depth = 1, .top = 1},
    {.name = "slt equal", .source = "push 3\npush 3\nslt", .depth = 1, .top = 0},
    {.name = "slt", .source = "push 1\npush 2\nslt", .depth = 1, .top = 1},
    {.name = "slt false", .source = "push 2\npush 1\nslt", .depth = 1, .top = 0},
    {.name = "sadd with one entry",
     .source = "push 9\nsadd",
     .status = kVCPStatusStackUnderflow,
     .depth = 1,
     .top = 9},
    {.name = "sneg on empty", .source = "sneg", .status = kVCPStatusStackUnderflow, .depth = 0},
    {.name = "slt with one entry",
     .source = "push 1\nslt",
     .status = kVCPStatusStackUnderflow,
     .depth = 1},
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside the struct.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const InstructionCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds GetParam to a fixture that already has its own base class.
class Instruction : public VCPTest, public testing::WithParamInterface<InstructionCase> {};

TEST_P(Instruction, HasItsEffect) {
    const InstructionCase& c = GetParam();
    VCPCore core;
    // The appended word 0 ends each program, so rows do not write it themselves.
    ASSERT_TRUE(LoadSource(core, std::string(c.source) + "\n.word 0\n"));
    // The preset value shows that RunMain writes the result even when the program has no RESULT
    // instruction: those rows expect 0.
    std::uint32_t result = 0xDEAD;
    const std::uint32_t status = core.RunMain(&result);
    const VCPContext& context = core.Main();
    if (c.r0) {
        EXPECT_EQ(Reg(core, 0), *c.r0);
    }
    if (c.flags) {
        EXPECT_EQ(context[VCPContext::kFlags], *c.flags);
    }
    EXPECT_EQ(status, c.status.value_or(kVCPStatusOk));
    // The status returned by the run and the one kept in the context must agree, for failing
    // programs too.
    EXPECT_EQ(context[VCPContext::kStatus], status);
    if (c.high) {
        EXPECT_EQ(context[VCPContext::kHigh], *c.high);
    }
    if (c.low) {
        EXPECT_EQ(context[VCPContext::kLow], *c.low);
    }
    if (c.depth) {
        EXPECT_EQ(context[VCPContext::kDataDepth], *c.depth);
    }
    if (c.top) {
        // With an empty stack, depth - 1 would point at the word before the stack, so the test
        // stops here instead of comparing an unrelated word.
        ASSERT_GT(context[VCPContext::kDataDepth], 0u);
        EXPECT_EQ(context[VCPContext::kDataStack + context[VCPContext::kDataDepth] - 1], *c.top);
    }
    EXPECT_EQ(result, c.result.value_or(0));
}

// Test names may hold only letters, digits and underscores, so "add to zero" becomes
// "add_to_zero".
std::string CaseName(const testing::TestParamInfo<InstructionCase>& info) {
    std::string name;
    for (const char* p = info.param.name; *p != '\0'; ++p) {
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // can have.
        name.push_back(std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
    }
    return name;
}

// A row's full name reads like Table/Instruction.HasItsEffect/add_to_zero, so a filter can run a
// single row.
INSTANTIATE_TEST_SUITE_P(Table, Instruction, testing::ValuesIn(kCases), CaseName);

}  // namespace

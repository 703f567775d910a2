#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <utility>

#include "vcp/VCPCore.h"
#include "vcp/VCPGlobals.h"
#include "vcp/VCPInstructionSet.h"

namespace {

using Word = std::uint32_t;

constexpr Word kLowHalf = 0xFFFF;

struct Operands {
    Word* a = nullptr;
    Word* b = nullptr;
    bool firstImmediate = false;  // the first operand is a word of the code
};

Operands DecodeOne(VCPCore& core, VCPContext& context) {
    Operands operands;
    core.DecodeOperands(context, core.FetchWord(context), &operands.a, nullptr);
    return operands;
}

Operands DecodeTwo(VCPCore& core, VCPContext& context) {
    Operands operands;
    const Word type = core.FetchWord(context);
    core.DecodeOperands(context, type, &operands.a, &operands.b);
    operands.firstImmediate = (type & kLowHalf) == kVCPOperandImmediate;
    return operands;
}

bool Writable(const Operands& operands) {
    return operands.a != nullptr && operands.b != nullptr && !operands.firstImmediate;
}

std::int64_t Signed(Word value) {
    return static_cast<std::int32_t>(value);
}

using Handler = int (*)(VCPCore&, VCPContext&);

int Ret(VCPCore& core, VCPContext& context) {
    const Word address = core.PopReturn(context);
    // The status is the run's cumulative one: any earlier error also ends the run here.
    if (context[VCPContext::kStatus] != kVCPStatusOk) {
        context[VCPContext::kStatus] = kVCPStatusOk;
        context[VCPContext::kHalt] = 1;
    } else {
        context[VCPContext::kIP] = address >> 2;
    }
    return 1;
}

int Result(VCPCore& core, VCPContext& context) {
    if (const Operands o = DecodeOne(core, context); o.a != nullptr) {
        context[VCPContext::kResult] = *o.a;
    }
    return 1;
}

// Conditional jumps and calls decode their operand whether or not they are taken.
template <Word kMask, bool kWhenSet, bool kCall>
int Branch(VCPCore& core, VCPContext& context) {
    const Operands o = DecodeOne(core, context);
    const bool set = (context[VCPContext::kFlags] & kMask) != 0;
    if (o.a == nullptr || (kMask != 0 && set != kWhenSet)) {
        return 1;
    }
    if (kCall) {
        core.CallSub(context, *o.a);
    } else {
        core.Jump(context, *o.a);
    }
    return 1;
}

template <Word (*kOperation)(Word, Word)>
int Binary(VCPCore& core, VCPContext& context) {
    if (const Operands o = DecodeTwo(core, context); Writable(o)) {
        *o.a = kOperation(*o.a, *o.b);
    }
    return 1;
}

Word Move(Word, Word b) {
    return b;
}
Word Subtract(Word a, Word b) {
    return a - b;
}
Word BitAnd(Word a, Word b) {
    return a & b;
}
Word BitOr(Word a, Word b) {
    return a | b;
}
Word BitXor(Word a, Word b) {
    return a ^ b;
}
Word ShiftLeft(Word a, Word b) {
    return a << (b & 31);
}
Word ShiftRight(Word a, Word b) {
    return a >> (b & 31);
}
Word ShiftArithmetic(Word a, Word b) {
    return static_cast<Word>(static_cast<std::int32_t>(a) >> (b & 31));
}
Word RotateLeft(Word a, Word b) {
    return std::rotl(a, static_cast<int>(b & 31));
}
Word RotateRight(Word a, Word b) {
    return std::rotr(a, static_cast<int>(b & 31));
}

int Add(VCPCore& core, VCPContext& context) {
    if (const Operands o = DecodeTwo(core, context); Writable(o)) {
        const Word a = *o.a;
        const Word b = *o.b;
        const Word sum = a + b;
        *o.a = sum;
        core.SetFlags(context, sum, Signed(a) + Signed(b) <= 0 ? kVCPFlagCarry : 0);
    }
    return 1;
}

int Multiply(VCPCore& core, VCPContext& context) {
    if (const Operands o = DecodeTwo(core, context); Writable(o)) {
        const auto product = static_cast<std::uint64_t>(Signed(*o.a) * Signed(*o.b));
        context[VCPContext::kHigh] = static_cast<Word>(product >> 32);
        context[VCPContext::kLow] = static_cast<Word>(product);
    }
    return 1;
}

int Divide(VCPCore& core, VCPContext& context) {
    const Operands o = DecodeTwo(core, context);
    if (o.b == nullptr) {
        return 1;
    }
    if (*o.b == 0) {
        context[VCPContext::kStatus] = kVCPStatusDivideByZero;
        return 1;
    }
    if (o.a == nullptr || o.firstImmediate) {
        return 1;
    }
    const auto a = static_cast<std::int32_t>(*o.a);
    const auto b = static_cast<std::int32_t>(*o.b);
    if (a == INT_MIN && b == -1) {
        context[VCPContext::kHigh] = 0x80000000u;
        context[VCPContext::kLow] = 0;
    } else {
        context[VCPContext::kHigh] = static_cast<Word>(a / b);
        context[VCPContext::kLow] = static_cast<Word>(a % b);
    }
    return 1;
}

int Compare(VCPCore& core, VCPContext& context) {
    if (const Operands o = DecodeTwo(core, context); Writable(o)) {
        core.SetFlags(context, *o.a - *o.b, *o.a < *o.b ? kVCPFlagCarry : 0);
    }
    return 1;
}

template <Word (*kOperation)(Word)>
int Unary(VCPCore& core, VCPContext& context) {
    if (const Operands o = DecodeOne(core, context); o.a != nullptr) {
        *o.a = kOperation(*o.a);
    }
    return 1;
}

Word Negate(Word a) {
    return 0u - a;
}
Word Complement(Word a) {
    return ~a;
}
Word LogicalNot(Word a) {
    return a == 0 ? 1 : 0;
}

int PushOperand(VCPCore& core, VCPContext& context) {
    if (const Operands o = DecodeOne(core, context); o.a != nullptr) {
        core.Push(context, *o.a);
    }
    return 1;
}

int PopOperand(VCPCore& core, VCPContext& context) {
    if (const Operands o = DecodeOne(core, context); o.a != nullptr) {
        const Word value = core.Pop(context);
        if (context[VCPContext::kStatus] == kVCPStatusOk) {
            *o.a = value;
        }
    }
    return 1;
}

// The entries of the data stack as the stack instructions see them, or null with status 3
// when fewer than needed are there.
Word* StackTop(VCPContext& context, Word needed) {
    const Word depth = std::min(context[VCPContext::kDataDepth], VCPContext::kStackSize);
    if (depth < needed) {
        context[VCPContext::kStatus] = kVCPStatusStackUnderflow;
        return nullptr;
    }
    return &context[VCPContext::kDataStack + depth - 1];
}

template <Word (*kOperation)(Word, Word)>
int StackBinary(VCPCore&, VCPContext& context) {
    Word* top = StackTop(context, 2);
    if (top == nullptr) {
        return 0;
    }
    top[-1] = kOperation(top[-1], top[0]);
    context[VCPContext::kDataDepth] = static_cast<Word>(top - &context[VCPContext::kDataStack]);
    return 1;
}

template <Word (*kOperation)(Word, Word)>
int StackDivide(VCPCore& core, VCPContext& context) {
    Word* top = StackTop(context, 2);
    if (top == nullptr) {
        return 0;
    }
    if (*top == 0) {
        context[VCPContext::kStatus] = kVCPStatusDivideByZero;
        return 1;
    }
    return StackBinary<kOperation>(core, context);
}

template <Word (*kOperation)(Word)>
int StackUnary(VCPCore&, VCPContext& context) {
    Word* top = StackTop(context, 1);
    if (top == nullptr) {
        return 0;
    }
    *top = kOperation(*top);
    return 1;
}

Word Sum(Word a, Word b) {
    return a + b;
}
Word Product(Word a, Word b) {
    return a * b;
}
Word Quotient(Word a, Word b) {
    return a / b;
}
Word Modulo(Word a, Word b) {
    return a % b;
}
Word Equal(Word a, Word b) {
    return a == b;
}
Word NotEqual(Word a, Word b) {
    return a != b;
}
Word Greater(Word a, Word b) {
    return Signed(a) > Signed(b);
}
Word GreaterEqual(Word a, Word b) {
    return Signed(a) >= Signed(b);
}
Word LessEqual(Word a, Word b) {
    return Signed(a) <= Signed(b);
}
Word Less(Word a, Word b) {
    return Signed(a) < Signed(b);
}

// Indexed by opcode - 1.
constexpr Handler kHandlers[] = {
    Ret,
    Result,
    Branch<0, true, false>,
    Branch<kVCPFlagZero, true, false>,
    Branch<kVCPFlagZero, false, false>,
    Branch<kVCPFlagCarry, true, false>,
    Branch<kVCPFlagCarry, false, false>,
    Branch<kVCPFlagSign, false, false>,
    Branch<kVCPFlagSign, true, false>,
    Branch<0, true, true>,
    Branch<kVCPFlagZero, true, true>,
    Branch<kVCPFlagZero, false, true>,
    Branch<kVCPFlagCarry, true, true>,
    Branch<kVCPFlagCarry, false, true>,
    Branch<kVCPFlagSign, false, true>,
    Branch<kVCPFlagSign, true, true>,
    Binary<Move>,
    Add,
    Binary<Subtract>,
    Multiply,
    Divide,
    Binary<BitAnd>,
    Binary<BitOr>,
    Binary<BitXor>,
    Unary<Negate>,
    Unary<Complement>,
    Compare,
    Binary<ShiftLeft>,
    Binary<ShiftRight>,
    Binary<ShiftArithmetic>,
    Binary<RotateLeft>,
    Binary<RotateRight>,
    PushOperand,
    PopOperand,
    StackBinary<Sum>,
    StackBinary<Subtract>,
    StackBinary<Product>,
    StackDivide<Quotient>,
    StackDivide<Modulo>,
    StackBinary<BitAnd>,
    StackBinary<BitOr>,
    StackBinary<BitXor>,
    StackUnary<Negate>,
    StackUnary<Complement>,
    StackUnary<LogicalNot>,
    StackBinary<Equal>,
    StackBinary<NotEqual>,
    StackBinary<Greater>,
    StackBinary<GreaterEqual>,
    StackBinary<LessEqual>,
    StackBinary<Less>,
};
static_assert(std::size(kHandlers) == kVCPLastOpcode);

// The nine ways an operand designates a word.
enum class Decoder : std::uint8_t {
    kNone,
    kRegister,
    kCodeAtRegister,
    kCodeAtAddress,
    kImmediate,
    kGlobal,
    kDataAtAddress,
    kHigh,
    kLow,
};

constexpr auto kDecoders = [] {
    std::array<Decoder, kVCPOperandKindCount> table{};
    for (Word kind = kVCPOperandRegister; kind < kVCPOperandCodeAtRegister; ++kind) {
        table[kind] = Decoder::kRegister;
    }
    for (Word kind = kVCPOperandCodeAtRegister; kind < kVCPOperandCodeAtAddress; ++kind) {
        table[kind] = Decoder::kCodeAtRegister;
    }
    table[kVCPOperandCodeAtAddress] = Decoder::kCodeAtAddress;
    table[kVCPOperandImmediate] = Decoder::kImmediate;
    table[kVCPOperandGlobal] = Decoder::kGlobal;
    table[kVCPOperandDataAtAddress] = Decoder::kDataAtAddress;
    table[kVCPOperandHigh] = Decoder::kHigh;
    table[kVCPOperandLow] = Decoder::kLow;
    return table;
}();

}  // namespace

std::uint32_t* VCPCore::CodeWord(std::uint32_t address) {
    return const_cast<std::uint32_t*>(std::as_const(*this).CodePtr(address));
}

std::uint32_t VCPCore::FetchLimit(const VCPContext& context) const {
    return std::min(context[VCPContext::kCodeLength], codeWords_);
}

std::uint32_t VCPCore::PeekWord(const VCPContext& context) const {
    const std::uint32_t ip = context[VCPContext::kIP];
    return ip < FetchLimit(context) ? code_[ip] : 0;
}

std::uint32_t VCPCore::FetchWord(VCPContext& context) {
    const std::uint32_t ip = context[VCPContext::kIP];
    if (ip >= FetchLimit(context)) {
        return 0;
    }
    context[VCPContext::kIP] = ip + 1;
    return code_[ip];
}

int VCPCore::Exec(VCPContext& context, std::uint32_t word) {
    if (word < kVCPFirstOpcode || word > kVCPLastOpcode) {
        return 0;
    }
    return kHandlers[word - kVCPFirstOpcode](*this, context);
}

void VCPCore::DecodeOperands(VCPContext& context, std::uint32_t typeWord, std::uint32_t** first,
                             std::uint32_t** second) {
    if (first != nullptr) {
        *first = DecodeOperand(context, typeWord & kLowHalf);
    }
    if (second != nullptr) {
        *second = DecodeOperand(context, typeWord >> 16);
    }
}

std::uint32_t* VCPCore::DecodeOperand(VCPContext& context, std::uint32_t kind) {
    if (kind >= kVCPOperandKindCount) {
        return nullptr;
    }
    // An extra word cut off by the end of the code designates nothing: read as 0 it would
    // address word 0 of the code, the data area or the global area.
    if (VCPOperandHasExtraWord(kind) && context[VCPContext::kIP] >= FetchLimit(context)) {
        return nullptr;
    }
    switch (kDecoders[kind]) {
        case Decoder::kNone:
            return nullptr;
        case Decoder::kRegister:
            return &context[VCPContext::kRegisters + kind - kVCPOperandRegister];
        case Decoder::kCodeAtRegister:
            return CodeWord(context[VCPContext::kRegisters + kind - kVCPOperandCodeAtRegister]);
        case Decoder::kCodeAtAddress:
            return CodeWord(FetchWord(context));
        case Decoder::kImmediate:
            return &code_[context[VCPContext::kIP]++];
        case Decoder::kGlobal: {
            const Word index = FetchWord(context);
            const bool inside = index < VCPGetGlobalAreaSize() / sizeof(std::int32_t);
            return inside ? reinterpret_cast<Word*>(VCPGetGlobalArea() + index) : nullptr;
        }
        case Decoder::kDataAtAddress: {
            const Word index = FetchWord(context) >> 2;
            return index < dataWords_ ? &data_[index] : nullptr;
        }
        case Decoder::kHigh:
            return &context[VCPContext::kHigh];
        case Decoder::kLow:
            return &context[VCPContext::kLow];
    }
    return nullptr;
}

std::uint32_t VCPCore::Run(VCPContext& context, std::uint32_t* resultOut) {
    if (code_ == nullptr || context[VCPContext::kIP] >= FetchLimit(context)) {
        return 0;
    }
    context[VCPContext::kStatus] = kVCPStatusOk;
    context[VCPContext::kResult] = 0;
    context[VCPContext::kHalt] = 0;
    for (;;) {
        const Word word = FetchWord(context);
        if (word == 0 || context[VCPContext::kHalt] == 1) {
            break;
        }
        Exec(context, word);
    }
    if (resultOut != nullptr) {
        *resultOut = context[VCPContext::kResult];
    }
    return context[VCPContext::kStatus];
}

std::uint32_t VCPCore::RunMain(std::uint32_t* resultOut) {
    return Run(main_, resultOut);
}

std::uint32_t VCPCore::Call(std::uint32_t address, std::uint32_t* resultOut,
                            const std::uint32_t* arguments, int count) {
    VCPContext call;
    InitContext(call);
    CloneMainForCall(call);
    Jump(call, address);
    const int used = arguments != nullptr ? std::clamp(count, 0, 16) : 0;
    std::copy_n(arguments, used, &call[VCPContext::kRegisters]);
    return Run(call, resultOut);
}

std::uint32_t VCPCore::CallRegs(std::uint32_t address, std::uint32_t* resultOut,
                                const std::uint32_t (&registers)[VCPContext::kRegisterCount]) {
    return Call(address, resultOut, registers, VCPContext::kRegisterCount);
}

// The instructions of the machine. One loop body serves Exec (one instruction) and Run (up to
// a 0 word or a halting RET), each instruction dispatching the next from its own end; the IP
// lives in a local while instructions run.
// Run fetches from the decoded code when it covers the context's code: registers and
// immediates come from the slot, and every write into the code forgets the slots that hold
// the written word, so writes into the code take effect at the next fetch.
#include <algorithm>
#include <bit>
#include <climits>
#include <iterator>

#include "vcp/VCPCore.h"
#include "vcp/VCPInstructionSet.h"
#include "vcp/VCPLazyFlags.h"
#include "vcp/VCPOperandDecoder.h"
#include "vcp/VCPStacks.h"

namespace {

using Word = std::uint32_t;

constexpr Word kLowHalf = 0xFFFF;

// Goes through int32 so the sign extends: 0xFFFFFFFF becomes -1. The 64-bit result leaves room for
// the sum or product of two such values without overflow.
std::int64_t Signed(Word value) {
    return static_cast<std::int32_t>(value);
}

// The operations of the two-operand instructions that store their result, shared by the
// plain handlers and the register forms.
constexpr auto kMove = [](Word, Word b) { return b; };
constexpr auto kSubtract = [](Word a, Word b) { return a - b; };
constexpr auto kAnd = [](Word a, Word b) { return a & b; };
constexpr auto kOr = [](Word a, Word b) { return a | b; };
constexpr auto kXor = [](Word a, Word b) { return a ^ b; };
constexpr auto kShiftLeft = [](Word a, Word b) { return a << (b & 31); };
constexpr auto kShiftRight = [](Word a, Word b) { return a >> (b & 31); };
constexpr auto kShiftArithmetic = [](Word a, Word b) {
    return static_cast<Word>(static_cast<std::int32_t>(a) >> (b & 31));
};
constexpr auto kRotateLeft = [](Word a, Word b) { return std::rotl(a, static_cast<int>(b & 31)); };
constexpr auto kRotateRight = [](Word a, Word b) { return std::rotr(a, static_cast<int>(b & 31)); };

// The words the two operands of an instruction designate. A first operand that is an
// immediate counts as missing: instructions 17 to 32 leave the code alone through it, and
// they do nothing without both operands.
struct Two {
    Word* a;
    Word* b;
    bool Writable() const { return a != nullptr && b != nullptr; }
};

// The entries of the data stack as the stack instructions see them, or null with status 3
// when fewer than needed are there.
Word* StackTop(VCPContext& context, Word needed) {
    const Word depth = VCPUsableDepth(context[VCPContext::kDataDepth]);
    if (depth < needed) {
        context[VCPContext::kStatus] = kVCPStatusStackUnderflow;
        return nullptr;
    }
    // Points at the uppermost entry: with depth 3 that is stack word 2, and top[-1] is the entry
    // below it.
    return &context[VCPContext::kDataStack + depth - 1];
}

// Replaces the two upper entries with one result. The lower entry is the left operand, so 7 with 2
// above it gives 5 under Ssub.
template <typename Operation>
int StackBinary(VCPContext& context, Operation operation) {
    Word* top = StackTop(context, 2);
    if (top == nullptr) {
        return 0;
    }
    top[-1] = operation(top[-1], top[0]);
    // The old top's index equals the new depth: at depth 3 the top has index 2, and two entries
    // remain.
    context[VCPContext::kDataDepth] = static_cast<Word>(top - &context[VCPContext::kDataStack]);
    return 1;
}

// Tests the divisor before the operation can run. On zero both entries stay on the stack and the
// instruction still counts as handled; only a lack of entries returns 0.
template <typename Operation>
int StackDivide(VCPContext& context, Operation operation) {
    Word* top = StackTop(context, 2);
    if (top == nullptr) {
        return 0;
    }
    if (*top == 0) {
        context[VCPContext::kStatus] = kVCPStatusDivideByZero;
        return 1;
    }
    return StackBinary(context, operation);
}

template <typename Operation>
int StackUnary(VCPContext& context, Operation operation) {
    Word* top = StackTop(context, 1);
    if (top == nullptr) {
        return 0;
    }
    *top = operation(*top);
    return 1;
}

// Signed division that leaves both operands alone and puts the quotient in kHigh and the remainder
// in kLow. It truncates toward zero, so -7 by 2 gives -3 and -1.
void Divide(VCPContext& context, const Two& o) {
    if (o.b == nullptr) {
        return;
    }
    // Tested before the first operand, so a zero divisor is reported even when the first operand
    // is missing.
    if (*o.b == 0) {
        context[VCPContext::kStatus] = kVCPStatusDivideByZero;
        return;
    }
    if (o.a == nullptr) {
        return;
    }
    const auto dividend = static_cast<std::int32_t>(*o.a);
    const auto divisor = static_cast<std::int32_t>(*o.b);
    // The quotient 2147483648 does not fit in 32 bits and the division would be undefined in C++,
    // so the wrapped quotient and a zero remainder are stored directly.
    if (dividend == INT_MIN && divisor == -1) {
        context[VCPContext::kHigh] = 0x80000000u;
        context[VCPContext::kLow] = 0;
    } else {
        context[VCPContext::kHigh] = static_cast<Word>(dividend / divisor);
        context[VCPContext::kLow] = static_cast<Word>(dividend % divisor);
    }
}

// The run loop's steps. They take the IP by reference and are always inlined, so the IP
// stays in a register: a closure or a call holding its address would keep it in memory.
VCP_ALWAYS_INLINE inline Word Fetch(const VCPBuffers& buffers, Word& ip) {
    // At the limit the IP stays put and 0 comes back, which ends the run loop when it is fetched
    // as an instruction.
    return ip < buffers.fetchLimit ? buffers.code[ip++] : 0;
}

// One-operand instructions decode the low half only.
VCP_ALWAYS_INLINE inline Word* One(const VCPBuffers& buffers, VCPContext& context, Word& ip) {
    return VCPDecode(buffers, context, Fetch(buffers, ip) & kLowHalf, ip);
}

VCP_ALWAYS_INLINE inline Two TwoOperands(const VCPBuffers& buffers, VCPContext& context, Word& ip) {
    const Word type = Fetch(buffers, ip);
    // Two registers, the commonest form, in one test: both kinds 1 to 16.
    if (const Word pair = type - 0x00010001u; (pair & 0xFFF0FFF0u) == 0) {
        // Type 0x00030001 gives pair 0x00020000, hence r0 and r2. A half of 0 borrows in the
        // subtraction and sets high bits, so it fails the test and takes the general path.
        Word* const registers = &context[VCPContext::kRegisters];
        return {&registers[pair & 0xF], &registers[pair >> 16]};
    }
    // A register and an immediate, the next commonest.
    if ((type & 0xFFFF0000u) == kVCPOperandImmediate << 16 &&
        (type & kLowHalf) - kVCPOperandRegister < VCPContext::kRegisterCount &&
        ip < buffers.fetchLimit) {
        // The second operand points at the code word itself, and the IP steps over it. The limit
        // test in the condition keeps this pointer inside the code.
        return {&context[VCPContext::kRegisters + (type & kLowHalf) - kVCPOperandRegister],
                &buffers.code[ip++]};
    }
    // The first operand must be decoded first, because the extra words follow the type word in
    // operand order and each decode moves the IP past its own.
    Word* a = VCPDecode(buffers, context, type & kLowHalf, ip);
    Word* b = VCPDecode(buffers, context, type >> 16, ip);
    // An immediate first operand is dropped only after decoding, so its extra word is consumed and
    // the IP still ends at the next instruction.
    return {(type & kLowHalf) == kVCPOperandImmediate ? nullptr : a, b};
}

// Conditional jumps and calls decode their operand whether or not they are taken.
VCP_ALWAYS_INLINE inline void Branch(const VCPBuffers& buffers, VCPContext& context, Word& ip,
                                     bool taken) {
    // The jump goes to the value held by the operand, read as a byte address: 40 moves the IP to
    // word 10. Decoding an untaken branch is what carries the IP past its operand.
    Word* target = One(buffers, context, ip);
    if (target != nullptr && taken) {
        ip = *target >> 2;
    }
}

VCP_ALWAYS_INLINE inline void CallIf(const VCPBuffers& buffers, VCPContext& context, Word& ip,
                                     bool taken) {
    Word* target = One(buffers, context, ip);
    if (target != nullptr && taken) {
        const Word address = *target;
        // The IP is already behind the operand here, so the return address is that of the
        // following instruction: IP 6 is stored as 24.
        VCPPushOn(context, VCPContext::kCallStack, VCPContext::kCallDepth, ip * 4u);
        ip = address >> 2;
    }
}

// Pops the return address; true when the pop, or an earlier error of the run, halts.
VCP_ALWAYS_INLINE inline bool Return(VCPContext& context, Word& ip) {
    const Word address = VCPPopFrom(context, VCPContext::kCallStack, VCPContext::kCallDepth);
    // The status is not cleared between instructions, so an error from any earlier one ends the
    // run here even if the pop succeeded. Resetting it means that kHalt, not the status, records
    // this ending.
    if (context[VCPContext::kStatus] != kVCPStatusOk) {
        context[VCPContext::kStatus] = kVCPStatusOk;
        context[VCPContext::kHalt] = 1;
        return true;
    }
    ip = address >> 2;
    return false;
}

// Every write through an operand, which may designate a word of the code.
VCP_ALWAYS_INLINE inline void Store(const VCPBuffers& buffers, Word* operand, Word value) {
    *operand = value;
    VCPForgetCodeWord(buffers, operand);
}

template <typename Operation>
VCP_ALWAYS_INLINE inline void Binary(const VCPBuffers& buffers, VCPContext& context, Word& ip,
                                     Operation operation) {
    if (const Two o = TwoOperands(buffers, context, ip); o.Writable()) {
        Store(buffers, o.a, operation(*o.a, *o.b));
    }
}

template <typename Operation>
VCP_ALWAYS_INLINE inline void Unary(const VCPBuffers& buffers, VCPContext& context, Word& ip,
                                    Operation operation) {
    if (Word* a = One(buffers, context, ip); a != nullptr) {
        Store(buffers, a, operation(*a));
    }
}

}  // namespace

template <VCPCore::Loop kLoop>
int VCPCore::Interpret(VCPContext& context, std::uint32_t word) {
    const VCPBuffers buffers = Buffers(context);
    // The IP and the flags live in locals while instructions run.
    Word ip = context[VCPContext::kIP];
    const Word startFlags = context[VCPContext::kFlags];
    VCPLazyFlags flags(startFlags);
    int handled = 1;
    // The decoded loop's instruction and the registers its forms name.
    const VCPSlot* const slots = decoded_.Slots();
    const VCPSlot* slot = nullptr;
    Word* const registers = &context[VCPContext::kRegisters];

    // Indexed by opcode, 0 and every word above the last opcode declined, then by form.
#define VCP_REGISTER_FORM_LABELS(Operation) &&Operation##RR, &&Operation##RI, &&Operation##RC,
#define VCP_BRANCH_FORM_LABEL(Branch) &&Branch##I,
    // clang-format off
    static constexpr void* kLabels[] = {
        &&Declined, &&Ret,  &&Result, &&Jmp,    &&Jz,    &&Jnz,    &&Jc,     &&Jnc,   &&Jns,
        &&Js,       &&Call, &&Callz,  &&Callnz, &&Callc, &&Callnc, &&Callns, &&Calls, &&Mov,
        &&Add,      &&Sub,  &&Mul,    &&Div,    &&And,   &&Or,     &&Xor,    &&Neg,   &&Not,
        &&Cmp,      &&Shl,  &&Shr,    &&Sar,    &&Rol,   &&Ror,    &&Push,   &&Pop,   &&Sadd,
        &&Ssub,     &&Smul, &&Sdiv,   &&Smod,   &&Sand,  &&Sor,    &&Sxor,   &&Sneg,  &&Snot,
        &&Slnot,    &&Seq,  &&Sne,    &&Sgt,    &&Sge,   &&Sle,    &&Slt,
        &&Decode,   &&Stop, &&End,
        VCP_REGISTER_OPERATIONS(VCP_REGISTER_FORM_LABELS)
        VCP_BRANCHES(VCP_BRANCH_FORM_LABEL)
        &&MovCR,    &&MovCI, &&ResultR, &&AddRIJnz};
    // clang-format on
#undef VCP_REGISTER_FORM_LABELS
#undef VCP_BRANCH_FORM_LABEL
    static_assert(std::size(kLabels) == kVCPFormCount);
    // Each instruction ends in its own dispatch; Exec stops after one. A fetch at or past the
    // code's end gives a 0 word and leaves the IP.
#define VCP_NEXT()                                            \
    do {                                                      \
        if constexpr (kLoop == Loop::kOneInstruction) {       \
            goto Done;                                        \
        } else if constexpr (kLoop == Loop::kPlain) {         \
            word = Fetch(buffers, ip);                        \
            if (word == 0) {                                  \
                goto Done;                                    \
            }                                                 \
            goto* kLabels[word <= kVCPLastOpcode ? word : 0]; \
        } else {                                              \
            if (ip >= buffers.fetchLimit) {                   \
                goto Done;                                    \
            }                                                 \
            slot = &slots[ip++];                              \
            goto* kLabels[slot->form];                        \
        }                                                     \
    } while (false)
    // A form's dispatch: its next IP lies inside the code or is its end, where the slot
    // behind the last one ends the run.
#define VCP_NEXT_FORM()                          \
    do {                                         \
        if constexpr (kLoop == Loop::kDecoded) { \
            slot = &slots[ip++];                 \
            goto* kLabels[slot->form];           \
        } else {                                 \
            goto Done;                           \
        }                                        \
    } while (false)
    if constexpr (kLoop == Loop::kDecoded) {
        VCP_NEXT();
    }
    goto* kLabels[word <= kVCPLastOpcode ? word : 0];
Ret:
    if (Return(context, ip) && kLoop != Loop::kOneInstruction) {
        Fetch(buffers, ip);  // the word behind a halting RET is fetched and skipped
        goto Done;
    }
    VCP_NEXT();
Result:
    if (Word* a = One(buffers, context, ip); a != nullptr) {
        context[VCPContext::kResult] = *a;
    }
    VCP_NEXT();
Jmp:
    Branch(buffers, context, ip, true);
    VCP_NEXT();
Jz:
    Branch(buffers, context, ip, flags.Zero());
    VCP_NEXT();
Jnz:
    Branch(buffers, context, ip, !flags.Zero());
    VCP_NEXT();
Jc:
    Branch(buffers, context, ip, flags.Carry());
    VCP_NEXT();
Jnc:
    Branch(buffers, context, ip, !flags.Carry());
    VCP_NEXT();
Jns:
    Branch(buffers, context, ip, !flags.Sign());
    VCP_NEXT();
Js:
    Branch(buffers, context, ip, flags.Sign());
    VCP_NEXT();
Call:
    CallIf(buffers, context, ip, true);
    VCP_NEXT();
Callz:
    CallIf(buffers, context, ip, flags.Zero());
    VCP_NEXT();
Callnz:
    CallIf(buffers, context, ip, !flags.Zero());
    VCP_NEXT();
Callc:
    CallIf(buffers, context, ip, flags.Carry());
    VCP_NEXT();
Callnc:
    CallIf(buffers, context, ip, !flags.Carry());
    VCP_NEXT();
Callns:
    CallIf(buffers, context, ip, !flags.Sign());
    VCP_NEXT();
Calls:
    CallIf(buffers, context, ip, flags.Sign());
    VCP_NEXT();
Mov:
    Binary(buffers, context, ip, kMove);
    VCP_NEXT();
Add:
    if (const Two o = TwoOperands(buffers, context, ip); o.Writable()) {
        const Word a = *o.a;
        const Word b = *o.b;
        Store(buffers, o.a, a + b);
        flags.SetAdd(a, b);
    }
    VCP_NEXT();
Sub:
    Binary(buffers, context, ip, kSubtract);
    VCP_NEXT();
Mul:
    if (const Two o = TwoOperands(buffers, context, ip); o.Writable()) {
        const auto product = static_cast<std::uint64_t>(Signed(*o.a) * Signed(*o.b));
        context[VCPContext::kHigh] = static_cast<Word>(product >> 32);
        context[VCPContext::kLow] = static_cast<Word>(product);
    }
    VCP_NEXT();
Div:
    Divide(context, TwoOperands(buffers, context, ip));
    VCP_NEXT();
And:
    Binary(buffers, context, ip, kAnd);
    VCP_NEXT();
Or:
    Binary(buffers, context, ip, kOr);
    VCP_NEXT();
Xor:
    Binary(buffers, context, ip, kXor);
    VCP_NEXT();
Neg:
    Unary(buffers, context, ip, [](Word a) { return 0u - a; });
    VCP_NEXT();
Not:
    Unary(buffers, context, ip, [](Word a) { return ~a; });
    VCP_NEXT();
Cmp:
    if (const Two o = TwoOperands(buffers, context, ip); o.Writable()) {
        flags.SetCmp(*o.a, *o.b);
    }
    VCP_NEXT();
Shl:
    Binary(buffers, context, ip, kShiftLeft);
    VCP_NEXT();
Shr:
    Binary(buffers, context, ip, kShiftRight);
    VCP_NEXT();
Sar:
    Binary(buffers, context, ip, kShiftArithmetic);
    VCP_NEXT();
Rol:
    Binary(buffers, context, ip, kRotateLeft);
    VCP_NEXT();
Ror:
    Binary(buffers, context, ip, kRotateRight);
    VCP_NEXT();
Push:
    if (Word* a = One(buffers, context, ip); a != nullptr) {
        VCPPushOn(context, VCPContext::kDataStack, VCPContext::kDataDepth, *a);
    }
    VCP_NEXT();
Pop:
    if (Word* a = One(buffers, context, ip); a != nullptr) {
        const Word value = VCPPopFrom(context, VCPContext::kDataStack, VCPContext::kDataDepth);
        if (context[VCPContext::kStatus] == kVCPStatusOk) {
            Store(buffers, a, value);
        }
    }
    VCP_NEXT();
Sadd:
    handled = StackBinary(context, [](Word a, Word b) { return a + b; });
    VCP_NEXT();
Ssub:
    handled = StackBinary(context, [](Word a, Word b) { return a - b; });
    VCP_NEXT();
Smul:
    handled = StackBinary(context, [](Word a, Word b) { return a * b; });
    VCP_NEXT();
Sdiv:
    handled = StackDivide(context, [](Word a, Word b) { return a / b; });
    VCP_NEXT();
Smod:
    handled = StackDivide(context, [](Word a, Word b) { return a % b; });
    VCP_NEXT();
Sand:
    handled = StackBinary(context, [](Word a, Word b) { return a & b; });
    VCP_NEXT();
Sor:
    handled = StackBinary(context, [](Word a, Word b) { return a | b; });
    VCP_NEXT();
Sxor:
    handled = StackBinary(context, [](Word a, Word b) { return a ^ b; });
    VCP_NEXT();
Sneg:
    handled = StackUnary(context, [](Word a) { return 0u - a; });
    VCP_NEXT();
Snot:
    handled = StackUnary(context, [](Word a) { return ~a; });
    VCP_NEXT();
Slnot:
    handled = StackUnary(context, [](Word a) { return Word{a == 0}; });
    VCP_NEXT();
Seq:
    handled = StackBinary(context, [](Word a, Word b) { return Word{a == b}; });
    VCP_NEXT();
Sne:
    handled = StackBinary(context, [](Word a, Word b) { return Word{a != b}; });
    VCP_NEXT();
Sgt:
    handled = StackBinary(context, [](Word a, Word b) { return Word{Signed(a) > Signed(b)}; });
    VCP_NEXT();
Sge:
    handled = StackBinary(context, [](Word a, Word b) { return Word{Signed(a) >= Signed(b)}; });
    VCP_NEXT();
Sle:
    handled = StackBinary(context, [](Word a, Word b) { return Word{Signed(a) <= Signed(b)}; });
    VCP_NEXT();
Slt:
    handled = StackBinary(context, [](Word a, Word b) { return Word{Signed(a) < Signed(b)}; });
    VCP_NEXT();
Declined:
    // Not an instruction: Exec declines it; Run skips it as a single word.
    handled = 0;
    VCP_NEXT();

    // The decoded loop's forms; ip is one word behind the opcode.
Decode:
    slot = &decoded_.Decode(buffers.code, ip - 1);
    goto* kLabels[slot->form];
Stop:
    goto Done;
End:
    ip = buffers.fetchLimit;  // a fetch at the end leaves the IP there
    goto Done;
    // Each form knows its own length, so the next IP never waits for a load. Each applies its
    // operation on its own, so that no operand lives across the forms.
    // clang-format off
#define VCP_REGISTER_FORMS(Operation, ...)                                      \
    Operation##RR: {                                                            \
        const Word source = registers[slot->b];                                 \
        ip += 1;                                                                \
        __VA_ARGS__;                                                            \
        VCP_NEXT_FORM();                                                        \
    }                                                                           \
    Operation##RC:                                                              \
        ip += 1;                                                                \
        if (const Word at = registers[slot->b] >> 2; at < buffers.codeWords) {  \
            const Word source = buffers.code[at];                               \
            __VA_ARGS__;                                                        \
        }                                                                       \
        VCP_NEXT_FORM();                                                        \
    Operation##RI: {                                                            \
        const Word source = slot->value;                                        \
        ip += 2;                                                                \
        __VA_ARGS__;                                                            \
        VCP_NEXT_FORM();                                                        \
    }
#define VCP_STORE(operation) registers[slot->a] = operation(registers[slot->a], source)
    VCP_REGISTER_FORMS(Mov, VCP_STORE(kMove));
    VCP_REGISTER_FORMS(Add, {
        const Word a = registers[slot->a];
        registers[slot->a] = a + source;
        flags.SetAdd(a, source);
    });
    VCP_REGISTER_FORMS(Sub, VCP_STORE(kSubtract));
    VCP_REGISTER_FORMS(And, VCP_STORE(kAnd));
    VCP_REGISTER_FORMS(Or, VCP_STORE(kOr));
    VCP_REGISTER_FORMS(Xor, VCP_STORE(kXor));
    VCP_REGISTER_FORMS(Cmp, flags.SetCmp(registers[slot->a], source));
    VCP_REGISTER_FORMS(Shl, VCP_STORE(kShiftLeft));
    VCP_REGISTER_FORMS(Shr, VCP_STORE(kShiftRight));
    VCP_REGISTER_FORMS(Sar, VCP_STORE(kShiftArithmetic));
    VCP_REGISTER_FORMS(Rol, VCP_STORE(kRotateLeft));
    VCP_REGISTER_FORMS(Ror, VCP_STORE(kRotateRight));
#undef VCP_STORE
#undef VCP_REGISTER_FORMS
    // MOV into the code word at a register.
#define VCP_MOVE_INTO_CODE(source, length)                                     \
    if (const Word at = registers[slot->a] >> 2; at < buffers.codeWords) {     \
        buffers.code[at] = (source);                                           \
        decoded_.Forget(at);                                                   \
    }                                                                          \
    ip += (length);                                                            \
    VCP_NEXT_FORM()
MovCR:
    VCP_MOVE_INTO_CODE(registers[slot->b], 1);
MovCI:
    VCP_MOVE_INTO_CODE(slot->value, 2);
#undef VCP_MOVE_INTO_CODE
    // Two dispatches, not a selected IP: the branch predictor then runs ahead of the flags.
#define VCP_JUMP_FORM(Branch, taken) \
    Branch##I:                       \
        if (taken) {                 \
            ip = slot->value;        \
            VCP_NEXT_FORM();         \
        }                            \
        ip += 2;                     \
        VCP_NEXT_FORM()
    VCP_JUMP_FORM(Jmp, true);
    VCP_JUMP_FORM(Jz, flags.Zero());
    VCP_JUMP_FORM(Jnz, !flags.Zero());
    VCP_JUMP_FORM(Jc, flags.Carry());
    VCP_JUMP_FORM(Jnc, !flags.Carry());
    VCP_JUMP_FORM(Jns, !flags.Sign());
    VCP_JUMP_FORM(Js, flags.Sign());
#undef VCP_JUMP_FORM
#define VCP_CALL_FORM(Branch, taken)                                                         \
    Branch##I:                                                                               \
        ip += 2;                                                                             \
        if (taken) {                                                                         \
            VCPPushOn(context, VCPContext::kCallStack, VCPContext::kCallDepth, ip * 4u);     \
            ip = slot->value;                                                                \
        }                                                                                    \
        VCP_NEXT_FORM()
    VCP_CALL_FORM(Call, true);
    VCP_CALL_FORM(Callz, flags.Zero());
    VCP_CALL_FORM(Callnz, !flags.Zero());
    VCP_CALL_FORM(Callc, flags.Carry());
    VCP_CALL_FORM(Callnc, !flags.Carry());
    VCP_CALL_FORM(Callns, !flags.Sign());
    VCP_CALL_FORM(Calls, flags.Sign());
#undef VCP_CALL_FORM
    // clang-format on
    // The pair that ends a counting loop, in one dispatch; the JNZ's slot holds its target.
AddRIJnz : {
    const Word a = registers[slot->a];
    registers[slot->a] = a + slot->value;
    flags.SetAdd(a, slot->value);
    if (!flags.Zero()) {
        ip = slots[ip + 2].value;
        VCP_NEXT_FORM();
    }
    ip += 5;
    VCP_NEXT_FORM();
}
ResultR:
    context[VCPContext::kResult] = registers[slot->a];
    ip += 1;
    VCP_NEXT_FORM();
#undef VCP_NEXT_FORM
#undef VCP_NEXT

Done:
    context[VCPContext::kIP] = ip;
    context[VCPContext::kFlags] = flags.Word(startFlags);
    return handled;
}

int VCPCore::Exec(VCPContext& context, std::uint32_t word) {
    return Interpret<Loop::kOneInstruction>(context, word);
}

std::uint32_t VCPCore::Run(VCPContext& context, std::uint32_t* resultOut) {
    if (code_ == nullptr || context[VCPContext::kIP] >= FetchLimit(context)) {
        return 0;
    }
    context[VCPContext::kStatus] = kVCPStatusOk;
    context[VCPContext::kResult] = 0;
    context[VCPContext::kHalt] = 0;
    if (decoded_.Covers(codeWords_) && FetchLimit(context) == codeWords_) {
        Interpret<Loop::kDecoded>(context, 0);
    } else if (const Word word = FetchWord(context); word != 0) {
        Interpret<Loop::kPlain>(context, word);
    }
    if (resultOut != nullptr) {
        *resultOut = context[VCPContext::kResult];
    }
    return context[VCPContext::kStatus];
}

std::uint32_t VCPCore::RunMain(std::uint32_t* resultOut) {
    return Run(main_, resultOut);
}

// Works on a local context, so the registers and stacks of the main one are not disturbed, while
// writes to the code or data area are shared. The call stack starts empty, so the subroutine's own
// last RET finds no return address and halts the run.
std::uint32_t VCPCore::Call(std::uint32_t address, std::uint32_t* resultOut,
                            const std::uint32_t* arguments, int count) {
    VCPContext call;
    InitContext(call);
    CloneMainForCall(call);
    Jump(call, address);
    // A count of 20 becomes 16 and -3 becomes 0. Null arguments also give 0, so the copy below
    // never reads through the pointer.
    const int used = arguments != nullptr ? std::clamp(count, 0, 16) : 0;
    std::copy_n(arguments, used, &call[VCPContext::kRegisters]);
    return Run(call, resultOut);
}

std::uint32_t VCPCore::CallRegs(std::uint32_t address, std::uint32_t* resultOut,
                                const std::uint32_t (&registers)[VCPContext::kRegisterCount]) {
    return Call(address, resultOut, registers, VCPContext::kRegisterCount);
}

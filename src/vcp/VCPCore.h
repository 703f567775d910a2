// The script virtual CPU: a register and stack machine that runs the code of one script code
// file on a VCPContext. It executes opcodes 1 to 51 and declines every other word, so that
// its owner can run that word as a game command and read the command's operands itself.
//
// Every access stays inside the machine's buffers: a fetch past the code reads 0, and an
// operand address outside the code, the data area or the global area designates nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "vcp/VCPContext.h"
#include "vcp/VCPDecodedCode.h"
#include "vcp/VCPOperandDecoder.h"
#include "vcp/VCPStringTable.h"

class VCPCore final {
public:
    VCPCore();
    VCPCore(const VCPCore&) = delete;
    VCPCore& operator=(const VCPCore&) = delete;

    virtual ~VCPCore();
    virtual void Reset();
    virtual void InitContext(VCPContext& context);
    virtual void ClearContext(VCPContext& context);
    // Loads a code file through the archives or the program folder; 1 on success, 0 (and an
    // empty machine) on failure.
    virtual int Load(std::string_view name);
    virtual int CloneContext(VCPContext& destination, const VCPContext& source);
    virtual void CloneIntoMain(const VCPContext& source);
    virtual void CloneMain(VCPContext& destination);
    virtual void CloneMainForCall(VCPContext& destination);
    // 1 when word is an opcode from 1 to 51 and was executed; 0 when it is not one (nothing
    // read or changed) or a stack instruction found too few entries.
    virtual int Exec(VCPContext& context, std::uint32_t word);
    virtual std::uint32_t Run(VCPContext& context, std::uint32_t* resultOut);
    virtual std::uint32_t RunMain(std::uint32_t* resultOut);
    // Runs a subroutine on a temporary context; at most 16 arguments go into r0, r1, ...
    virtual std::uint32_t Call(std::uint32_t address, std::uint32_t* resultOut,
                               const std::uint32_t* arguments, int count);
    virtual std::uint32_t CallRegs(std::uint32_t address, std::uint32_t* resultOut,
                                   const std::uint32_t (&registers)[VCPContext::kRegisterCount]);
    virtual void Jump(VCPContext& context, std::uint32_t address);
    virtual void JumpMain(std::uint32_t address);
    virtual void CallSub(VCPContext& context, std::uint32_t address);
    virtual void SetRegister(VCPContext& context, int index, std::uint32_t value);
    virtual std::uint32_t GetRegister(const VCPContext& context, int index) const;
    virtual void SetRegisterMain(int index, std::uint32_t value);
    virtual std::uint32_t GetRegisterMain(int index) const;
    // The code word at a byte address (two low bits dropped), or null outside the code; see
    // CodeWordsFrom for how many words a record there may span.
    virtual const std::uint32_t* CodePtr(std::uint32_t address) const;
    virtual void DecodeOperands(VCPContext& context, std::uint32_t typeWord, std::uint32_t** first,
                                std::uint32_t** second);
    virtual void Push(VCPContext& context, std::uint32_t value);
    virtual std::uint32_t Pop(VCPContext& context);
    virtual void PushReturn(VCPContext& context, std::uint32_t address);
    virtual std::uint32_t PopReturn(VCPContext& context);
    virtual std::uint32_t PeekWord(const VCPContext& context) const;
    virtual std::uint32_t FetchWord(VCPContext& context);
    virtual void SetFlags(VCPContext& context, std::uint32_t value, std::uint32_t carryBits);
    // The word an operand of this kind designates, or null; reads the extra word of kinds 33
    // to 36 at the IP.
    virtual std::uint32_t* DecodeOperand(VCPContext& context, std::uint32_t kind);

    void Unload();
    const std::string& GetString(std::uint32_t index) const;
    // Replaces the data area with words zeroed words; null (and no area) when words is 0,
    // above the configured limit, or cannot be allocated. Context word 277 is left alone.
    std::uint32_t* AllocData(std::uint32_t words);

    // Loads a code file image held in memory; the checks and results of Load.
    int LoadFromMemory(std::span<const std::uint8_t> file);

    // Number of code words from a byte address to the end of the code (0 outside it).
    std::uint32_t CodeWordsFrom(std::uint32_t address) const;

    VCPContext& Main() { return main_; }
    const VCPContext& Main() const { return main_; }
    const VCPStringTable& Strings() const { return strings_; }
    std::uint32_t CodeWordCount() const { return codeWords_; }
    std::uint32_t* DataArea() { return data_.get(); }
    const std::uint32_t* DataArea() const { return data_.get(); }
    std::uint32_t DataAreaWords() const { return dataWords_; }

private:
    // Words a context may fetch: its code length, never more than the buffer holds.
    std::uint32_t FetchLimit(const VCPContext& context) const;
    // What operands address while the context runs.
    VCPBuffers Buffers(const VCPContext& context);
    enum class Loop {
        kOneInstruction,  // Exec
        kPlain,           // Run, fetching from the code words
        kDecoded,         // Run, fetching from the decoded code
    };
    // Runs the instruction word, then, unless kOneInstruction, the following ones up to a 0
    // word or a halting RET; Exec's result for the last instruction run. The decoded loop
    // starts from the slot at the IP and ignores word.
    template <Loop kLoop>
    int Interpret(VCPContext& context, std::uint32_t word);

    VCPContext main_;
    VCPStringTable strings_;
    std::unique_ptr<std::uint32_t[]> code_;
    std::uint32_t codeWords_ = 0;
    std::unique_ptr<std::uint32_t[]> data_;
    std::uint32_t dataWords_ = 0;
    VCPDecodedCode decoded_;
};

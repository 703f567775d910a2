// The unit a block file writes and reads: a name, a data size and the operations that size,
// serialise, parse and take over the block's data.
//
// Serialised form: name length L (u32), data size N (u32), L name bytes, N data bytes.
#pragma once

#include <cstdint>
#include <string>

class ByteReader;
class ByteWriter;

class NamedBlock {
public:
    virtual ~NamedBlock() = default;

    virtual void SetName(const char* name);
    virtual const char* GetName() const;
    // 1 when the name equals the text exactly (length and bytes), else 0.
    virtual int IsName(const char* name) const;

    virtual std::uint8_t* Alloc(std::uint32_t size) = 0;
    virtual std::uint8_t* GetData() = 0;
    // The number of data bytes Write puts behind the header.
    virtual std::uint32_t GetDataSize() const = 0;

    // Appends the whole serialised block, exactly GetTotalSize bytes.
    virtual void Write(ByteWriter& out) const = 0;
    // Parses one serialised block; false when it runs past the reader's end or memory runs
    // out. The base reads nothing.
    virtual bool Read(ByteReader& in);
    // Takes over the name and data of a block that a load produced.
    virtual void CopyFrom(NamedBlock& source) = 0;
    // Asked for every block of a load before any CopyFrom runs, so a malformed image can be
    // refused whole; the base accepts everything.
    virtual bool CanCopyFrom(NamedBlock& source);
    // Called once the block's set of saved state has become current.
    virtual void OnLoaded() {}
    // An optional block may be missing from an image that must hold every registered block;
    // it then keeps its state.
    virtual bool IsOptional() const { return false; }

    // Name length + data size + 8.
    std::uint64_t GetTotalSize() const;
    void WriteHeader(ByteWriter& out) const;
    // Sets the name and the data size from a header; false when the header runs past the end.
    bool ReadHeader(ByteReader& in);

protected:
    // The data size given by the header last read; DataBlock keeps its buffer's size here.
    std::uint32_t dataSize_ = 0;

private:
    std::string name_;
};

// Reference-counted buffers by id: ids count up from 1 in creation order and are never
// reused. Used through ImageBufferHolder.
#pragma once

class IdRegistry {
public:
    // A pointer already registered gets one more reference and keeps its id.
    static int Acquire(void* pointer);
    // 1 when the id's count reached 0 and its node was removed, else 0 (also for an unknown id).
    static int Release(int id);

    // Forgets every node and starts the ids at 1 again: for tests.
    static void Reset();
};

class HolderBase {
public:
    virtual ~HolderBase() = default;
};

// Holds one new[] buffer under an id; the buffer is deleted when its last reference goes.
class ImageBufferHolder : public HolderBase {
public:
    explicit ImageBufferHolder(unsigned char* buffer);
    ~ImageBufferHolder() override;
    ImageBufferHolder(const ImageBufferHolder&) = delete;
    ImageBufferHolder& operator=(const ImageBufferHolder&) = delete;

    unsigned char* Get() const { return buffer_; }
    int Id() const { return id_; }
    void Release();

private:
    unsigned char* buffer_;
    int id_;
};

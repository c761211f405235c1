// A program that links this has its allocator replaced, for the loaded bundle too. It must keep to one thread.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quarn {

/// Which allocations fail, counted from 0.
struct Shortage {
    size_t first = SIZE_MAX;
    bool lasts = false;  ///< Those after the first fail as well.
};

/// Keeps account of the allocations that are made within During(), and of those alone. One at a time.
class HeapWatch {
public:
    explicit HeapWatch(Shortage shortage = {});
    HeapWatch(const HeapWatch&) = delete;
    HeapWatch& operator=(const HeapWatch&) = delete;
    ~HeapWatch();

    auto During(auto call) {
        const Watching watching(m_watching);
        return call();
    }

    /// The refused ones included.
    size_t Requests() const { return m_requests; }
    bool HasRefused() const { return m_requests > m_shortage.first; }
    size_t BytesHeld() const;

    // For the allocator.
    bool Refuses();
    void Allocated(void* address, size_t bytes);
    void Freed(void* address);

private:
    struct Watching {
        explicit Watching(bool& watching) : flag(watching) { flag = true; }
        ~Watching() { flag = false; }
        bool& flag;
    };
    struct Block {
        void* address;
        size_t bytes;
    };
    static constexpr size_t kMostBlocks = 4096;

    Shortage m_shortage;
    bool m_watching = false;
    size_t m_requests = 0;
    size_t m_blockCount = 0;
    Block m_blocks[kMostBlocks]{};
};

}  // namespace quarn

/*
 * Lays out each block as a 16-byte header that starts with the tag, 0 to 15 unused bytes, one byte
 * that counts them, then the data. ulv_malloc sizes the block with BlockBytes and has TagBlock
 * fill in that layout. ulv_free walks it backwards through BlockOf and lets the tag choose the
 * matching release call.
 */
#include "xplat/ulv/memory/ulv_memory.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace ulv::memory {

std::optional<size_t> BlockBytes(size_t dataBytes) {
    constexpr size_t kOverhead = kHeaderBytes + kAlign16;
    if (dataBytes > SIZE_MAX - kOverhead) return std::nullopt;
    return dataBytes + kOverhead;
}

unsigned char* TagBlock(void* block, BlockTag tag) {
    std::memcpy(block, tag.data(), tag.size());
    // For a block at an address ending in 8, padding is 15 - 8 = 7, the count byte lies at block +
    // 23 and the data at block + 24, a multiple of 16. An aligned block needs the full 32 bytes of
    // overhead.
    const size_t padding = kAlign16 - 1 - reinterpret_cast<uintptr_t>(block) % kAlign16;
    unsigned char* count = static_cast<unsigned char*>(block) + kHeaderBytes + padding;
    *count = static_cast<unsigned char>(padding);
    return count + 1;
}

unsigned char* BlockOf(unsigned char* data) {
    unsigned char* count = data - 1;
    return count - *count - kHeaderBytes;
}

BlockTag TagOf(const unsigned char* block) {
    BlockTag tag;
    std::memcpy(tag.data(), block, tag.size());
    return tag;
}

unsigned char* ulv_malloc(size_t size) {
    const std::optional<size_t> bytes = BlockBytes(size);
    if (!bytes) return nullptr;
    if (void* block = std::malloc(*bytes)) return TagBlock(block, kMallocTag);
    if (void* block = new (std::nothrow) unsigned char[*bytes]) return TagBlock(block, kArrayNewTag);
    return nullptr;
}

void ulv_free(unsigned char* data) {
    if (!data) return;
    unsigned char* block = BlockOf(data);
    const BlockTag tag = TagOf(block);
    if (tag == kMallocTag) {
        std::free(block);
    } else if (tag == kArrayNewTag) {
        delete[] block;
    } else {
        std::fputs("xplat/ulv/memory/ulv_memory: ulv_free: This should never happen\n", stderr);
        std::abort();
    }
}

}  // namespace ulv::memory

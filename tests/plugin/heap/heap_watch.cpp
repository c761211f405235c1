/*
 * Puts its own malloc, free, new and delete in front of the C library's allocator so that a
 * HeapWatch can count, refuse and record requests. A request goes through Allocate, which first
 * asks the current watch whether to refuse, then calls the allocator underneath and reports the
 * block. Freeing tells the watch before the memory goes back. All of them find the watch through
 * one global pointer, which its constructor sets and its destructor clears; while it is null,
 * requests pass straight through.
 */
#include "plugin/heap/heap_watch.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <numeric>

// The allocator underneath ours.
#ifdef __SANITIZE_ADDRESS__
#define UNDERLYING(function) __interceptor_##function
#else
// These names reach the real allocator directly; calling malloc here would lead back into the
// replacement.
#define UNDERLYING(function) __libc_##function
#endif
extern "C" void* UNDERLYING(malloc)(size_t bytes);
extern "C" void* UNDERLYING(memalign)(size_t alignment, size_t bytes);
extern "C" void UNDERLYING(free)(void* address);

// The loader allocates before a sanitizer is ready for instrumented code.
#define RUNS_EARLY __attribute__((no_sanitize("address", "undefined")))

namespace quarn {
namespace {

// Not owned. It starts as null without any code having to run, which matters because allocations
// come before main.
HeapWatch* g_watch = nullptr;

// An alignment of 0 stands for an ordinary request. Refuses() also counts, so it must be called
// exactly once for each request.
RUNS_EARLY void* Allocate(size_t bytes, std::align_val_t alignment = {}) {
    if (g_watch && g_watch->Refuses()) return nullptr;
    const auto boundary = static_cast<size_t>(alignment);
    void* address = boundary == 0 ? UNDERLYING(malloc)(bytes) : UNDERLYING(memalign)(boundary, bytes);
    if (g_watch) g_watch->Allocated(address, bytes);
    return address;
}

// The plain forms of new may not return null, so a refusal has to become an exception here. The
// nothrow forms skip this.
void* OrThrow(void* address) { return address ? address : throw std::bad_alloc(); }

}  // namespace

HeapWatch::HeapWatch(Shortage shortage) : m_shortage(shortage) { g_watch = this; }
HeapWatch::~HeapWatch() { g_watch = nullptr; }

size_t HeapWatch::BytesHeld() const {
    return std::accumulate(m_blocks, m_blocks + m_blockCount, size_t{0},
                           [](size_t sum, const Block& block) { return sum + block.bytes; });
}

// With first = 2, requests 0 and 1 pass and 2 fails; 3 fails too if the shortage lasts. Requests
// outside During() are neither counted nor refused.
bool HeapWatch::Refuses() {
    if (!m_watching) return false;
    const size_t number = m_requests++;
    return m_shortage.lasts ? number >= m_shortage.first : number == m_shortage.first;
}

void HeapWatch::Allocated(void* address, size_t bytes) {
    if (!m_watching) return;
    // The table has a fixed size because growing it would allocate from within the allocator. When
    // it is full, stopping is better than a wrong account.
    if (m_blockCount == kMostBlocks) std::abort();
    m_blocks[m_blockCount++] = {address, bytes};
}

// Works outside During() as well, since a block taken inside may be released later. Unknown
// addresses are ignored. The last entry fills the gap, so with three blocks, freeing the first
// moves the third to its place.
void HeapWatch::Freed(void* address) {
    Block* const end = m_blocks + m_blockCount;
    Block* const block = std::ranges::find(m_blocks, end, address, &Block::address);
    if (block != end) *block = m_blocks[--m_blockCount];
}

}  // namespace quarn

#pragma GCC visibility push(default)

extern "C" RUNS_EARLY void* malloc(size_t bytes) noexcept { return quarn::Allocate(bytes); }

extern "C" RUNS_EARLY void free(void* address) noexcept {
    if (quarn::g_watch) quarn::g_watch->Freed(address);
    UNDERLYING(free)(address);
}

// A sanitizer's own forms of new and delete would not pass through those two.
using std::align_val_t, std::nothrow_t;
void* operator new(size_t bytes) { return quarn::OrThrow(malloc(bytes)); }
void* operator new[](size_t bytes) { return quarn::OrThrow(malloc(bytes)); }
void* operator new(size_t bytes, const nothrow_t&) noexcept { return malloc(bytes); }
void* operator new[](size_t bytes, const nothrow_t&) noexcept { return malloc(bytes); }
// Goes to Allocate directly, because malloc has no way to take the alignment.
void* operator new(size_t bytes, align_val_t to) { return quarn::OrThrow(quarn::Allocate(bytes, to)); }
void* operator new(size_t bytes, align_val_t to, const nothrow_t&) noexcept { return quarn::Allocate(bytes, to); }
void operator delete(void* address) noexcept { free(address); }
void operator delete[](void* address) noexcept { free(address); }
void operator delete(void* address, size_t) noexcept { free(address); }
void operator delete[](void* address, size_t) noexcept { free(address); }
// Memory from memalign may be given to free, so the aligned forms need no path of their own.
void operator delete(void* address, align_val_t) noexcept { free(address); }
void operator delete(void* address, size_t, align_val_t) noexcept { free(address); }

#pragma GCC visibility pop

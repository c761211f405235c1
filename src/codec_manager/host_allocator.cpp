/*
 * Serves memory blocks from the host's allocation objects and falls back to ulv_malloc when that
 * yields none. The tag in the block's header records where it came from, and deallocate chooses
 * the way back by it. A host block also carries the pointer to its allocation object, with one
 * counted reference, until ReturnToHost gives up both.
 */
#include "codec_manager/host_allocator.h"

#include <cstring>

#include "zef/zef_ptr.h"

namespace ulv::memory {
namespace {

using quarn::Failed;
using quarn::ZEFMemAllocation;

constexpr uint32_t kHostAlignment = 4;
constexpr uint32_t kHostPriority = 100;

/// A host block keeps its allocator after the tag, which is no place for an aligned pointer.
struct Owner {
    ZEFMemAllocation* allocation;
};
// The owner is written into the header, and a larger one would run into the caller's data.
static_assert(sizeof(BlockTag) + sizeof(Owner) <= kHeaderBytes);

void* ObtainBlock(ZEFMemAllocation& allocation, size_t bytes) {
    void* block = nullptr;
    // The order matters, and the first step that fails keeps the later ones from running.
    const bool failed = Failed(allocation.AllocateMemory(bytes, 0, kHostAlignment, kHostPriority, 0, "")) ||
                        Failed(allocation.PrepareMemory(kHostPriority)) || Failed(allocation.GetMemoryAddress(&block));
    return failed ? nullptr : block;
}

unsigned char* AllocateFromHost(size_t size) {
    const std::optional<size_t> bytes = BlockBytes(size);
    if (!bytes || !quarn::g_component_factory) return nullptr;

    quarn::ZEFPtr<ZEFMemAllocation> allocation;
    const bool created = !Failed(allocation.CreateFrom(*quarn::g_component_factory, quarn::COMPID_ZEFMemAllocation));
    if (!allocation) return nullptr;
    auto* block = static_cast<unsigned char*>(created ? ObtainBlock(*allocation, *bytes) : nullptr);
    if (!block) {
        allocation->FreeMemory();
        return nullptr;
    }

    const Owner owner{allocation.Detach()};
    std::memcpy(block + sizeof(BlockTag), &owner, sizeof owner);
    return TagBlock(block, kHostTag);
}

void ReturnToHost(const unsigned char* block) {
    Owner owner;
    // Copied out first, since FreeMemory gives back the very block that holds it.
    std::memcpy(&owner, block + sizeof(BlockTag), sizeof owner);
    owner.allocation->FreeMemory();
    owner.allocation->Release();
}

}  // namespace

unsigned char* ulv_allocator::allocate(size_t size) {
    unsigned char* data = AllocateFromHost(size);
    return data ? data : ulv_malloc(size);
}

void ulv_allocator::deallocate(unsigned char* data) {
    if (!data) return;
    // Kept in a local, because the second test below still needs the tag after ReturnToHost has
    // given the block back.
    const BlockTag tag = TagOf(BlockOf(data));
    if (tag == kHostTag) ReturnToHost(BlockOf(data));
    if (tag == kMallocTag || tag == kArrayNewTag) ulv_free(data);
}

}  // namespace ulv::memory

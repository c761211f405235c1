// Heap blocks whose data starts on a 16-byte boundary. A tag at the head of each block says where it came from, and the
// byte before the data leads back to that head, so a block can be freed from its data pointer alone.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

namespace ulv::memory {

enum ulv_align_policy { kAlign16 = 16 };

using BlockTag = std::array<char, 4>;
inline constexpr BlockTag kMallocTag = {'M', 'A', 'L', 'C'};
inline constexpr BlockTag kArrayNewTag = {'N', 'E', 'W', ' '};
inline constexpr BlockTag kHostTag = {'Z', 'E', 'F', ' '};

/// The tag, and room after it for the source's own use.
inline constexpr size_t kHeaderBytes = 16;

/// The size of a block that holds `dataBytes` wherever it starts, or nothing when that overflows.
std::optional<size_t> BlockBytes(size_t dataBytes);

/// Writes the tag and the way back into a fresh block, and returns its data.
unsigned char* TagBlock(void* block, BlockTag tag);
unsigned char* BlockOf(unsigned char* data);
BlockTag TagOf(const unsigned char* block);

/// From malloc, else from array new; null when both fail.
unsigned char* ulv_malloc(size_t size);
/// Takes null or a result of ulv_malloc. Anything else is a programming error and stops the program.
void ulv_free(unsigned char* data);

namespace impl {

/// This layer knows no host, so its hook for host memory never has any.
inline void* ulv_malloc_zef_impl(unsigned long /*size*/, ulv_align_policy /*align*/) { return nullptr; }

}  // namespace impl

template <ulv_align_policy>
struct mlc_allocator {
    static unsigned char* allocate(size_t size) { return ulv_malloc(size); }
    static void deallocate(unsigned char* data) { ulv_free(data); }
};

}  // namespace ulv::memory

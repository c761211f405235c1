// An owning array on a 16-byte boundary, whose allocation fails without throwing.
#pragma once

#include <cassert>
#include <cstdint>
#include <type_traits>

#include "xplat/ulv/memory/ulv_memory.h"

namespace ulv::memory {

template <class T, class Allocator = mlc_allocator<kAlign16>>
class buffer {
    static_assert(std::is_trivial_v<T>, "the elements are neither constructed nor destroyed");

public:
    buffer() = default;
    buffer(const buffer&) = delete;
    buffer& operator=(const buffer&) = delete;
    ~buffer() { clear(); }

    /// Replaces the contents with `count` unset elements. Without memory it returns false and the buffer is empty.
    [[nodiscard]] bool resize(size_t count) {
        clear();
        if (count > SIZE_MAX / sizeof(T)) return false;
        align_buf_ = reinterpret_cast<T*>(Allocator::allocate(count * sizeof(T)));
        if (align_buf_) m_size = count;
        return align_buf_ != nullptr;
    }

    void clear() {
        Allocator::deallocate(reinterpret_cast<unsigned char*>(align_buf_));
        align_buf_ = nullptr;
        m_size = 0;
    }

    /// The elements, after a successful resize.
    T* align_buf() const {
        assert(align_buf_ != NULL);  // NOLINT(modernize-use-nullptr): the wording is the message.
        return align_buf_;
    }

    size_t size() const { return m_size; }

private:
    T* align_buf_ = nullptr;
    size_t m_size = 0;
};

}  // namespace ulv::memory

// A buffer between two runs of guard bytes, and seeded noise to fill it with.
#pragma once

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <span>
#include <vector>

namespace quarn {

/// Starts out full of kGuard, so that padding inside it can be checked as well. Under AddressSanitizer any touch of
/// the guards is a report; elsewhere it is found by their bytes.
class GuardedBuffer {
public:
    static constexpr uint8_t kGuard = 0xA5;

    /// The data starts `misalignment` bytes after a 16-byte boundary.
    explicit GuardedBuffer(size_t size, size_t misalignment = 0)
        : m_bytes(size + 2 * kMargin + 32, kGuard), m_size(size) {
        m_start = kMargin + (0 - reinterpret_cast<uintptr_t>(m_bytes.data())) % 16 + misalignment % 16;
        PoisonGuards(true);
    }
    GuardedBuffer(GuardedBuffer&&) = default;
    GuardedBuffer& operator=(GuardedBuffer&&) = default;

    uint8_t* data() { return m_bytes.data() + m_start; }
    const uint8_t* data() const { return m_bytes.data() + m_start; }
    size_t size() const { return m_size; }
    std::span<uint8_t> Span() { return {data(), m_size}; }

    static bool Untouched(std::span<const uint8_t> bytes) {
        return std::all_of(bytes.begin(), bytes.end(), [](uint8_t byte) { return byte == kGuard; });
    }

    bool GuardsIntact() const {
        PoisonGuards(false);
        const std::span<const uint8_t> all(m_bytes);
        const bool intact = Untouched(all.first(m_start)) && Untouched(all.subspan(m_start + m_size));
        PoisonGuards(true);
        return intact;
    }

private:
    void PoisonGuards(bool poison) const {
        const uint8_t* after = m_bytes.data() + m_start + m_size;
        const size_t afterBytes = m_bytes.size() - m_start - m_size;
        if (poison) {
            ASAN_POISON_MEMORY_REGION(m_bytes.data(), m_start);
            ASAN_POISON_MEMORY_REGION(after, afterBytes);
        } else {
            ASAN_UNPOISON_MEMORY_REGION(m_bytes.data(), m_start);
            ASAN_UNPOISON_MEMORY_REGION(after, afterBytes);
        }
    }

    static constexpr size_t kMargin = 4096;

    std::vector<uint8_t> m_bytes;
    size_t m_size;
    size_t m_start;
};

/// `count` values in low..high, the same with every compiler and word size.
template <class T>
std::vector<T> RandomValues(size_t count, int low, int high, uint32_t seed) {
    std::mt19937 generator(seed);
    std::vector<T> values(count);
    for (T& value : values) value = static_cast<T>(low + static_cast<int>(generator() % (high - low + 1)));
    return values;
}

}  // namespace quarn

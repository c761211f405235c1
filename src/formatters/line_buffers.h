// A row of 8-bit planes, and the scratch row in which a writer averages, converts or thins it before packing.
#pragma once

#include <cstdint>
#include <type_traits>

#include "xplat/ulv/memory/buffer.h"

namespace quarn::output {

/// One row of each plane; a chroma row has half as many samples as the luma row.
template <class Sample>
struct PlanarRowOf {
    Sample* y = nullptr;
    Sample* cb = nullptr;
    Sample* cr = nullptr;

    /// The rest of the row from the even pixel x on.
    PlanarRowOf From(int x) const { return {y + x, cb + x / 2, cr + x / 2}; }
    operator PlanarRowOf<const Sample>() const requires(!std::is_const_v<Sample>) { return {y, cb, cr}; }
};
using PlanarRow = PlanarRowOf<const uint8_t>;

class LineBuffers {
public:
    /// Keeps the blocks while they are long enough, so that setting up for each frame allocates nothing.
    [[nodiscard]] bool Reserve(size_t width) {
        const auto reserve = [](Line& line, size_t size) { return line.size() >= size || line.resize(size); };
        m_usable =
            reserve(m_y, width + kSlack) && reserve(m_cb, width / 2 + kSlack) && reserve(m_cr, width / 2 + kSlack);
        return m_usable;
    }

    bool Usable() const { return m_usable; }
    PlanarRowOf<uint8_t> Row() { return {m_y.align_buf(), m_cb.align_buf(), m_cr.align_buf()}; }

private:
    using Line = ulv::memory::buffer<uint8_t>;
    static constexpr size_t kSlack = 80;

    Line m_y;
    Line m_cb;
    Line m_cr;
    bool m_usable = false;
};

}  // namespace quarn::output

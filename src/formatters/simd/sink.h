// What the SSE2 writers are made of. A sink says how a run of 16 pixels becomes host bytes:
//
//     static constexpr int kPixelBytes;
//     static constexpr std::array kOrders;  // the component orders that it serves
//     void Put(OrderTag<order>, uint8_t* dst, const PixelRun&) const;
//
// The loops below feed any sink from a macroblock or from a row of planes.
#pragma once

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "formatters/line_buffers.h"
#include "formatters/output_walk.h"
#include "xplat/simd/words.h"

namespace quarn::output {

inline constexpr int kRunPixels = 16;

/// Sixteen 4:2:2 pixels as 8-bit levels with six fraction bits.
struct PixelRun {
    Words left, right, cb, cr;

    static PixelRun Load(const int16_t* samples, const WalkRow& row) {
        return {Words::Load(samples + row.lumaLeft), Words::Load(samples + row.lumaRight),
                Words::Load(samples + row.cb), Words::Load(samples + row.cr)};
    }

    void Store(int16_t* samples, const WalkRow& row) const {
        left.Store(samples + row.lumaLeft);
        right.Store(samples + row.lumaRight);
        cb.Store(samples + row.cb);
        cr.Store(samples + row.cr);
    }
};

/// Joins a reduced row of eight or four pixels, whose halves lie in the first lanes of `left` and of `right`.
inline Words ReducedRow(Words left, Words right, int pixels) {
    return pixels == 8 ? LowHalves(left, right) : As<Words>(InterleaveLow(As<Longs>(left), As<Longs>(right)));
}

/// A run with `map` applied to each of its four vectors.
template <class Run>
Run Mapped(const Run& run, auto map) {
    return {map(run.left), map(run.right), map(run.cb), map(run.cr)};
}

/// Sixteen pixels as whole levels, the chroma in the low halves. Every sink takes it, and some have a short cut for it.
struct ByteRun {
    Bytes luma, cb, cr;

    static ByteRun Load(PlanarRow row) { return {Bytes::Load(row.y), Bytes::LoadLow(row.cb), Bytes::LoadLow(row.cr)}; }

    /// Reads only the first pixels, at least one. The last chroma sample is repeated.
    static ByteRun LoadPart(PlanarRow row, int pixels) {
        if (pixels == kRunPixels) return Load(row);
        const auto load = [](const uint8_t* from, int count) {
            std::array<uint8_t, kRunPixels> lanes;
            lanes.fill(from[count - 1]);
            std::copy_n(from, count, lanes.begin());
            return Bytes::Load(lanes.data());
        };
        return {load(row.y, pixels), load(row.cb, (pixels + 1) / 2), load(row.cr, (pixels + 1) / 2)};
    }

    operator PixelRun() const {
        return {WidenLow(luma) << 6, WidenHigh(luma) << 6, WidenLow(cb) << 6, WidenLow(cr) << 6};
    }
};

/// A component order as a type, which keeps its test out of the pixel loop.
template <DF_ColorComponentOrder_t kOrder>
using OrderTag = std::integral_constant<DF_ColorComponentOrder_t, kOrder>;

/// Calls `body` with the tag of the order, if the sink serves it.
template <class Sink, size_t kIndex = 0>
[[gnu::always_inline]] inline void WithOrder(DF_ColorComponentOrder_t order, auto body) {
    if constexpr (kIndex < Sink::kOrders.size()) {
        if (order == Sink::kOrders[kIndex]) return body(OrderTag<Sink::kOrders[kIndex]>{});
        WithOrder<Sink, kIndex + 1>(order, body);
    }
}

/// Writes only the first pixels of a run.
template <class Sink>
void PutPart(const Sink& sink, auto order, uint8_t* dst, const auto& run, int pixels) {
    std::array<uint8_t, kRunPixels * Sink::kPixelBytes> whole;
    sink.Put(order, whole.data(), run);
    std::memcpy(dst, whole.data(), pixels * Sink::kPixelBytes);
}

// The loops take their sink by value: as a local it stays in registers across the stores.

/// A full-size macroblock with 4:2:2 chroma.
template <class Sink>
[[gnu::flatten]] void WriteMacroblock(const Sink sink, DF_ColorComponentOrder_t order, const int16_t* samples,
                                      const MacroblockWalk& walk, uint8_t* dst) {
    WithOrder<Sink>(order, [&](auto tag) {
        for (const WalkRow& row : walk.Rows()) sink.Put(tag, dst + row.offset, PixelRun::Load(samples, row));
    });
}

/// The pixels `from` up to `to` of a row, both even. Nothing beyond them is read or written.
template <class Sink>
[[gnu::flatten]] void WriteRow(const Sink sink, DF_ColorComponentOrder_t order, PlanarRow row, int from, int to,
                               uint8_t* dst) {
    WithOrder<Sink>(order, [&](auto tag) {
        int x = from;
        for (; x + kRunPixels <= to; x += kRunPixels)
            sink.Put(tag, dst + x * Sink::kPixelBytes, ByteRun::Load(row.From(x)));
        if (x < to) PutPart(sink, tag, dst + x * Sink::kPixelBytes, ByteRun::LoadPart(row.From(x), to - x), to - x);
    });
}

}  // namespace quarn::output

/*
 * Checks the smoothing of chroma across macroblock borders against a slow model that works one
 * component at a time. Two benches start with identical noise; the kernel changes one, the model
 * the other, and then the whole buffers must match, row padding included. The model smooths
 * between lines for 4:2:0 and between columns for 4:1:1, and a flag makes it follow either the SSE
 * or the scalar kernel. For pictures that must stay as they are, the second bench is simply left
 * untouched.
 */
#include <gtest/gtest.h>

#include "dv/kernels/kernel_bench.h"
#include "zef/pixel_layout.h"

namespace quarn {
namespace {

using enum DF_BufferFieldOrder_t;
using enum DF_ColorComponentOrder_t;
using enum DF_ComponentType_t;
using enum DF_Resolution_t;

/// The fix-up, a component at a time.
class NaiveFixup {
public:
    NaiveFixup(const PictureGeometry& lines, PixelFormat pixels, bool scalar)
        : m_lines(lines), m_pixels(pixels), m_deep(pixels.type == kUShort2_14), m_scalar(scalar) {}

    void Run420() {
        const int fields = HoldsOneField(StorageOf(m_pixels.fields)) ? 1 : 2;
        for (int lower = 8 * fields; lower < m_lines.lines; ++lower) {
            if (lower / fields % 8 != 0) continue;
            for (int x = 0; x < 720; ++x) {
                IsPacked422(m_pixels.order) ? PackedRows(lower - fields, lower, x) : RgbRows(lower - fields, lower, x);
            }
        }
    }

    void Run411() {
        for (int n = 0; n < m_lines.lines; ++n) {
            for (int x = 32; x < 720; x += 32) IsPacked422(m_pixels.order) ? PackedColumns(n, x) : RgbColumns(n, x);
        }
    }

private:
    using Triple = std::array<int, 3>;

    int Get(int n, int i) const {
        // The word starts at zero because an 8-bit component fills only its low byte, which gives
        // 0 to 255; a 16-bit one keeps its sign.
        int16_t word = 0;
        std::memcpy(&word, m_lines.Line(n) + (m_deep ? 2 * i : i), m_deep ? 2 : 1);
        return word;
    }
    void Set(int n, int i, int16_t value) {
        std::memcpy(m_lines.Line(n) + (m_deep ? 2 * i : i), &value, m_deep ? 2 : 1);
    }

    /// Cb for an even pixel, Cr for an odd one.
    int Chroma(int x) const { return 2 * x + (m_pixels.order == kYCbYCr ? 1 : 0); }
    /// Of A, R, G, B.
    int Component(int x, int c) const { return 4 * x + (m_pixels.order == kArgb ? c : 3 - c); }

    // Cb is replaced in the lower line and Cr in the upper one, each by the average of both lines.
    // Only the deep SSE case rounds down: a sum of 5 gives 2 there and 3 elsewhere.
    void PackedRows(int upper, int lower, int x) {
        const int sum = Get(upper, Chroma(x)) + Get(lower, Chroma(x));
        Set(x % 2 ? upper : lower, Chroma(x), m_deep && !m_scalar ? sum >> 1 : (sum + 1) / 2);
    }

    // The last Cb and Cr before the seam move halfway to the first ones after it, which stay
    // unchanged.
    void PackedColumns(int n, int x) {
        for (const int i : {x - 2, x - 1}) Set(n, Chroma(i), (Get(n, Chroma(i)) + Get(n, Chroma(i + 2)) + 1) / 2);
    }

    /// Y, Cb and Cr in 64ths.
    Triple YCbCr(int n, int x) const {
        // Brings a 16-bit component to video levels: 0 becomes 16 and 16384 becomes 235. Bytes are
        // used as they are.
        const auto level = [&](int c) {
            const int value = Get(n, Component(x, c));
            return m_deep ? std::clamp((219 * value + 262176) >> 14, 1, 254) : value;
        };
        const auto weigh = [&](int r, int g, int b) {
            return (r * level(1) + g * level(2) + b * level(3) + 4096) >> 9;
        };
        // The SSE luma weights add up to 32768, so grey 100 gives 6408, which is 100 in 64ths plus
        // 8 from the rounding. The chroma weights cancel, which leaves grey with just those 8.
        return {weigh(9798, 19235, m_scalar ? 3736 : 3735), weigh(-5655, -11103, 16758), weigh(16758, -14033, -2725)};
    }

    /// What R, G and B gain, in 16ths.
    static Triple Terms(int cb, int cr) {
        return {22458 * cr >> 16, -((5512 * cb + 11439 * cr) >> 16), 28384 * cb >> 16};
    }

    // The luma and the terms must share one scale with `shift` fraction bits. Alpha becomes opaque
    // whatever it was, and deep output maps level 16 to 0 and 235 to 16384.
    void SetRgb(int n, int x, int y, Triple terms, int shift) {
        Set(n, Component(x, 0), m_deep ? 16384 : 255);
        for (int c = 0; c < 3; ++c) {
            const int level = std::clamp((y + terms[c] + (1 << shift) / 2) >> shift, 0, 255);
            Set(n, Component(x, 1 + c), m_deep ? (level * 256 * 1197 - 4900743) >> 12 : level);
        }
    }

    void RgbRows(int upper, int lower, int x) {
        // Both pixels are read before either is written, since each result needs the other line's
        // original chroma.
        const Triple u = YCbCr(upper, x);
        const Triple d = YCbCr(lower, x);
        SetRgb(upper, x, u[0] >> 2, Terms(u[1], (u[2] + d[2]) >> 1), 4);
        SetRgb(lower, x, d[0] >> 2, Terms((u[1] + d[1]) >> 1, d[2]), 4);
    }

    void RgbColumns(int n, int x) {
        const Triple left = Terms(YCbCr(n, x - 1)[1], YCbCr(n, x - 1)[2]);
        const Triple right = Terms(YCbCr(n, x)[1], YCbCr(n, x)[2]);
        // Blends the chroma over four pixels, from all right at x to three quarters left at x - 3.
        // The weights add up to 4, which turns the terms from 16ths into 64ths to match the luma.
        for (int back = 0; back < 4; ++back) {
            Triple terms;
            for (int c = 0; c < 3; ++c) terms[c] = back * left[c] + (4 - back) * right[c];
            SetRgb(n, x - back, YCbCr(n, x - back)[0], terms, 6);
        }
    }

    PictureGeometry m_lines;
    PixelFormat m_pixels;
    bool m_deep;
    bool m_scalar;
};

struct Case {
    DVFormat format;
    PixelFormat pixels;
    int gap = 0;
};

/// A padded picture of noise.
struct NoisyBench : KernelBench {
    // Five spare bytes end each row and keep their guard value, so a kernel that writes past the
    // picture's width is noticed.
    explicit NoisyBench(const Case& c) : KernelBench(c.format, c.pixels, PackedRow(c) + 5, c.gap) {
        FillWithNoise(PackedRow(c));
    }

    static int PackedRow(const Case& c) { return PackedRowBytes(c.pixels.type, c.pixels.order, 720); }
};

bool SameBytes(KernelBench& a, KernelBench& b) {
    return std::memcmp(a.buffer.data(), b.buffer.data(), a.buffer.size()) == 0 && a.buffer.GuardsIntact();
}

TEST(BorderFixup, SmoothsTheSeamsAndTouchesNothingElse) {
    const Case cases[] = {
        {k625_420, {kYCbYCr}},
        {k625_420, {kCbYCrY, kUChar, kFull, kUpperOnly}},
        {k625_420, {kCbYCrY, k10Bit2_8, kFull, kSeparateLowerFirst}, 33},
        {k625_420, {kYCbYCr, kUShort2_14}},
        {k625_420, {kArgb, kUChar, kFull, kSeparateUpperFirst}},
        {k625_420, {kBgra, kUShort2_14}},
        {k525_411, {kCbYCrY}},
        {k525_411, {kBgra, kUChar, kFull, kLowerOnly}},
        {k625_411, {kArgb, kUShort2_14, kFull, kSeparateLowerFirst}, 7},
    };
    for (const Case& c : cases) {
        for (const bool scalar : {false, true}) {
            NoisyBench bench(c);
            NoisyBench expected(c);
            (scalar ? FixupMacroblockBorders_NonAsm : FixupMacroblockBorders_IntelSSE_Intrinsics)(bench.preload);
            NaiveFixup naive(expected.preload.decode.picture.lines, c.pixels, scalar);
            // The scalar kernel is expected to leave a picture with a gap between its fields
            // alone, so the model is skipped there.
            if (!scalar || c.gap == 0) c.format == k625_420 ? naive.Run420() : naive.Run411();
            EXPECT_TRUE(SameBytes(bench, expected)) << "case " << &c - cases << (scalar ? ", scalar" : "");
        }
    }
}

TEST(BorderFixup, LeavesOtherPicturesAlone) {
    // The first case is ruled out by its 4:2:2 sampling, the second by its half size and the
    // others by their component type.
    const Case cases[] = {
        {k625_422, {kArgb}},
        {k625_420, {kCbYCrY, kUChar, kHalf, kUpperOnly}},
        {k625_420, {kCbYCrY, kV210}},
        {k625_420, {kYCbYCr, kFloat}},
        {k625_420, {kYCbYCr, kUShort10_6}},
        {k525_411, {kArgb, kShort}},
    };
    for (const Case& c : cases) {
        NoisyBench bench(c);
        NoisyBench expected(c);
        FixupMacroblockBorders_IntelSSE_Intrinsics(bench.preload);
        EXPECT_TRUE(SameBytes(bench, expected)) << "case " << &c - cases;
    }
}

}  // namespace
}  // namespace quarn

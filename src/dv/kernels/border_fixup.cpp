// A formatter expands the chroma of each macroblock without seeing its neighbours. This smooths the seams afterwards:
// between the rows of macroblocks of a 4:2:0 picture, and between the columns of a 4:1:1 one.
#include "dv/kernels/butterflies.h"
#include "dv/kernels/kernels.h"
#include "dv/kernels/rgb_pixels.h"
#include "formatters/component_positions.h"
#include "formatters/simd/levels_2_14.h"
#include "formatters/video_levels.h"
#include "zef/pixel_layout.h"

namespace quarn {
namespace {

using namespace kernels;

// With a picture 720 pixels wide the last column of macroblocks is only 16 pixels wide, so the
// last border is at 704.
constexpr int kMacroblockWidth411 = 32;

// The two fix-ups differ only in these.

struct VectorArithmetic {
    static constexpr RgbWeights kLuma = YCoeffs;
    /// (a + b) >> 1, without overflow.
    static Words Mean(Words a, Words b) { return (a & b) + ((a ^ b) >> 1); }
};

struct ScalarArithmetic {
    // Blue weighs one unit more than in the vector version, so the two kernels can differ slightly
    // in their results.
    static constexpr RgbWeights kLuma{YCoeffs.r, YCoeffs.g, YCoeffs.b + 1};
    /// (a + b + 1) / 2, towards zero.
    static Words Mean(Words a, Words b) {
        const Words floor = VectorArithmetic::Mean(a, b);
        // Adds one when the sum is odd or the floor is negative. Sums of 3, 4 and -4 have the
        // floors 1, 2 and -2 and give 2, 2 and -1.
        return floor + (((a ^ b) | (floor >> 15)) & Words(1));
    }
};

/// All ones in one of every four components.
template <class Component>
Bytes ComponentMask(int place) {
    std::array<Component, sizeof(Bytes) / sizeof(Component)> lanes{};
    // Four components make one pair of 4:2:2 pixels, so the pattern repeats with each pair. For
    // 16-bit components and place 1, lanes 1 and 5 are set.
    for (size_t i = place; i < lanes.size(); i += 4) lanes[i] = static_cast<Component>(~0);
    return Bytes::Load(lanes.data());
}

/// Calls smooth(upper, lower) for the two lines of one field that meet at each border between rows of macroblocks.
template <class Smooth>
void ForEachRowBorder(const HostPicture& picture, Smooth smooth) {
    const int fields = 2 >> picture.lineShift;
    for (int top = 8 * fields; top < picture.lines.lines; top += 8 * fields) {
        for (int n = top; n < top + fields; ++n) smooth(picture.lines.Line(n - fields), picture.lines.Line(n));
    }
}

/// The last line of a macroblock has no Cr of its own, and the first has no Cb.
template <class Component, class Mean>
void SmoothPackedRows(const HostPicture& picture, Mean mean) {
    const PairPositions order = PairPositionsOf(picture.componentOrder);
    const Bytes cb = ComponentMask<Component>(order.cb);
    const Bytes cr = ComponentMask<Component>(order.cr);
    ForEachRowBorder(picture, [&](uint8_t* upper, uint8_t* lower) {
        for (size_t i = 0; i < 2 * sizeof(Component) * kPictureWidth; i += sizeof(Bytes)) {
            const Bytes above = Bytes::Load(upper + i);
            const Bytes below = Bytes::Load(lower + i);
            // Taken from both lines before either is stored, so the new Cr above and the new Cb
            // below come from untouched neighbours. Luma and the other chroma component go back as
            // they were.
            const Bytes between = mean(above, below);
            Select(cr, between, above).Store(upper + i);
            Select(cb, between, below).Store(lower + i);
        }
    });
}

void SmoothPackedColumns(const HostPicture& picture) {
    const PairPositions order = PairPositionsOf(picture.componentOrder);
    for (int n = 0; n < picture.lines.lines; ++n) {
        for (int x = kMacroblockWidth411; x < kPictureWidth; x += kMacroblockWidth411) {
            uint8_t* right = picture.lines.Line(n) + 2 * x;
            // The last pixel pair before the border, four bytes to the left of the first pair
            // after it. Only this pair changes: Cb values of 100 and 103 turn it into 102. The
            // pair on the right is never one that an earlier step has altered.
            uint8_t* left = right - 4;
            for (const int place : {order.cb, order.cr}) left[place] = (left[place] + right[place] + 1) >> 1;
        }
    }
}

template <class Arithmetic>
void SmoothPacked(const HostPicture& picture, DV_ColorSpace sampling) {
    // Arithmetic matters only for 16-bit rows, as 8-bit rows share one average. Packed 4:1:1 with
    // wider components is left as the formatter wrote it.
    const bool eightBit = BytesPerComponent(picture.componentType) == 1;
    if (sampling == DV_ColorSpace::k411) {
        if (eightBit) SmoothPackedColumns(picture);
    } else if (eightBit) {
        SmoothPackedRows<uint8_t>(picture, [](Bytes a, Bytes b) { return Average(a, b); });
    } else {
        SmoothPackedRows<int16_t>(
            picture, [](Bytes a, Bytes b) { return As<Bytes>(Arithmetic::Mean(As<Words>(a), As<Words>(b))); });
    }
}

// RGB is smoothed as 8-bit levels. These load and store four pixels of them.

struct Rgb8 {
    static constexpr int kPixelBytes = 4;
    static constexpr int kOpaqueLevel = 255;

    static Bytes Load(const uint8_t* from) { return Bytes::Load(from); }
    static void Store(Bytes levels, uint8_t* to) { levels.Store(to); }
};

struct Rgb2_14 {
    static constexpr int kPixelBytes = 8;
    // Alpha passes through the same luma mapping as the colours on its way out, so it has to be
    // the level that maps to exactly one.
    static constexpr int kOpaqueLevel = 235;
    static_assert(FixedOfLuma(kOpaqueLevel << 8) == kOne2_14);

    static Bytes Load(const uint8_t* from) {
        const auto levels = [](const uint8_t* words) {
            constexpr int kLowest = FixedOfLuma(1 << 8);  // It maps back to level 1.
            constexpr LinearMap kToLevels(reading::kLumaScale.span * 4, reading::kLumaScale.FixedOffset() * 4, kLowest);
            // Raising low words to kLowest first keeps values below black, negative ones included,
            // at level 1. The upper limit is applied after packing, once the values are bytes.
            return kToLevels(Max(Words::Load(words), Words(kLowest)));
        };
        return Min(Pack(levels(from), levels(from + sizeof(Words))), Bytes(kMaxLegalLevel));
    }

    static void Store(Bytes levels, uint8_t* to) {
        // Interleaving with zero puts each level in the high byte of a word, that is level times
        // 256, the scale FixedOfLuma takes as well.
        output::LumaTo2_14(As<Words>(InterleaveLow(Bytes::Zero(), levels))).Store(to);
        output::LumaTo2_14(As<Words>(InterleaveHigh(Bytes::Zero(), levels))).Store(to + sizeof(Words));
    }
};

struct Rgb {
    Words r, g, b;
};

/// What chroma adds to red and blue and takes from green, with two fraction bits fewer than it has itself.
[[gnu::always_inline]] inline Rgb ColourTerms(Words cb, Words cr) {
    const Words toGreen = Words::Pairs(GreenCoeffs601.cb, GreenCoeffs601.cr);
    // Both green products are added at 32 bits before the shift, so they are rounded together,
    // once. Red and blue need one product each, and the high half is enough.
    const Words green =
        Pack(MultiplyAdd(InterleaveLow(cb, cr), toGreen) >> 16, MultiplyAdd(InterleaveHigh(cb, cr), toGreen) >> 16);
    return {MulHigh(cr, Words(RedCoeffs601)), green, MulHigh(cb, Words(BlueCoeffs601))};
}

/// Two runs of four host pixels, one in each half of the lanes.
template <class Format, DF_ColorComponentOrder_t kOrder>
class EightPixels {
public:
    // Reads both runs at once and keeps the pointers, because Rebuild writes back to the same
    // pixels. Splitting the bytes into even and odd places gives each component a 16-bit lane; the
    // unsigned shift keeps levels above 127 positive.
    [[gnu::always_inline]] EightPixels(uint8_t* first, uint8_t* second) : m_runs{first, second} {
        for (int i = 0; i < 2; ++i) {
            const Words pixels = As<Words>(Format::Load(m_runs[i]));
            m_evenComponents[i] = pixels & Words(0xFF);
            m_oddComponents[i] = ShiftRightUnsigned(pixels, 8);
        }
    }

    /// Luma or chroma with the given number of fraction bits, an eighth of a level too high.
    template <RgbWeights kWeights>
    [[gnu::always_inline]] Words Weigh(int fractionBits) const {
        // Puts the weights in the byte order of the pixel, with zero for alpha. Places 0 and 2 are
        // then weighed from the even lanes and 1 and 3 from the odd ones, giving one 32-bit sum
        // for each pixel.
        constexpr Four<int16_t> kByPlace = InPlace<int16_t>(kWeights.r, kWeights.g, kWeights.b, 0);
        const auto run = [&](int i) {
            return (MultiplyAdd(m_evenComponents[i], Words::Pairs(kByPlace[0], kByPlace[2])) +
                    MultiplyAdd(m_oddComponents[i], Words::Pairs(kByPlace[1], kByPlace[3])) +
                    Longs(1 << (kFromRgbBits - 3))) >>
                   (kFromRgbBits - fractionBits);
        };
        return Pack(run(0), run(1));
    }

    [[gnu::always_inline]] void Rebuild(Words luma, const Rgb& terms, int fractionBits) const {
        // Adds half a level so that the shifts below round. With four fraction bits, a luma of
        // 1602 becomes 1610; a red term of 20 makes it 1630, which is level 101. The alpha of the
        // host pixel is not kept but replaced by kOpaqueLevel.
        const Words y = luma + Words(1 << (fractionBits - 1));
        const auto runs = PackInterleaved(InPlace((y + terms.r) >> fractionBits, (y - terms.g) >> fractionBits,
                                                  (y + terms.b) >> fractionBits, Words(Format::kOpaqueLevel)));
        Format::Store(runs[0], m_runs[0]);
        Format::Store(runs[1], m_runs[1]);
    }

private:
    template <class T>
    static constexpr Four<T> InPlace(T r, T g, T b, T alpha) {
        // Serves both the weights and the rebuilt components, so reading and writing cannot
        // disagree about the order.
        return AlphaPositionOf(kOrder) == 0 ? Four<T>{alpha, r, g, b} : Four<T>{b, g, r, alpha};
    }

    uint8_t* m_runs[2];
    Words m_evenComponents[2];
    Words m_oddComponents[2];
};

// Six bits leave room to add two chroma values in a signed word: even 128 levels are 8192, and
// twice that is 16384.
constexpr int kChromaBits = 6;
// ColourTerms drops two fraction bits, and luma must be weighed with the same number before the
// terms are added to it.
constexpr int kTermBits = kChromaBits - 2;

template <class Arithmetic, class Format, DF_ColorComponentOrder_t kOrder>
void SmoothRgbRows(const HostPicture& picture) {
    constexpr int kRunBytes = 4 * Format::kPixelBytes;
    ForEachRowBorder(picture, [](uint8_t* upper, uint8_t* lower) {
        for (int i = 0; i < kPictureWidth * Format::kPixelBytes; i += 2 * kRunBytes) {
            const EightPixels<Format, kOrder> above(upper + i, upper + i + kRunBytes);
            const EightPixels<Format, kOrder> below(lower + i, lower + i + kRunBytes);
            // All four chroma values are weighed before the first Rebuild, so each mean uses the
            // levels as loaded. As in the packed case, the upper line gets the mean Cr and keeps
            // its Cb, and the lower line the reverse.
            const Words cbAbove = above.template Weigh<CbCoeffs>(kChromaBits);
            const Words crAbove = above.template Weigh<CrCoeffs>(kChromaBits);
            const Words cbBelow = below.template Weigh<CbCoeffs>(kChromaBits);
            const Words crBelow = below.template Weigh<CrCoeffs>(kChromaBits);
            above.Rebuild(above.template Weigh<Arithmetic::kLuma>(kTermBits),
                          ColourTerms(cbAbove, (crAbove + crBelow) >> 1), kTermBits);
            below.Rebuild(below.template Weigh<Arithmetic::kLuma>(kTermBits),
                          ColourTerms((cbAbove + cbBelow) >> 1, crBelow), kTermBits);
        }
    });
}

/// The last three pixels of a macroblock repeat one chroma sample. They get a ramp to the first pixel of the next.
template <class Arithmetic, class Format, DF_ColorComponentOrder_t kOrder>
void SmoothRgbColumns(const HostPicture& picture) {
    // Lanes 2 and 3 of each half are the last pixel before the border and the first one after it.
    // Their weights add up to 4 in every lane. Terms of 80 and 160 give 400, 480, 560 and 640,
    // which at six fraction bits are 6.25, 7.5, 8.75 and 10 levels.
    const auto ramp = [](Words terms) {
        return BroadcastInHalves<2>(terms) * Words(3, 2, 1, 0, 3, 2, 1, 0) +
               BroadcastInHalves<3>(terms) * Words(1, 2, 3, 4, 1, 2, 3, 4);
    };
    // The weights of the ramp multiply the terms by four, which counts as two more fraction bits.
    constexpr int kRampBits = kTermBits + 2;
    const PictureGeometry lines = picture.lines;
    // Each half of the lanes takes one line, so the lines go in pairs and their number must be
    // even.
    for (int n = 0; n < lines.lines; n += 2) {
        for (int x = kMacroblockWidth411; x < kPictureWidth; x += kMacroblockWidth411) {
            // The run starts three pixels before the border and ends with the first pixel after
            // it, which gets its own colour terms back.
            const int offset = (x - 3) * Format::kPixelBytes;
            const EightPixels<Format, kOrder> pixels(lines.Line(n) + offset, lines.Line(n + 1) + offset);
            const Rgb terms =
                ColourTerms(pixels.template Weigh<CbCoeffs>(kChromaBits), pixels.template Weigh<CrCoeffs>(kChromaBits));
            pixels.Rebuild(pixels.template Weigh<Arithmetic::kLuma>(kRampBits),
                           {ramp(terms.r), ramp(terms.g), ramp(terms.b)}, kRampBits);
        }
    }
}

template <class Arithmetic, class Format>
void SmoothRgb(const HostPicture& picture, DV_ColorSpace sampling) {
    using enum DF_ColorComponentOrder_t;
    // Settles the order once for the whole picture, so that it is a constant inside the loops.
    // SmoothBorders lets only the two alpha orders through, so what is not ARGB is handled as
    // BGRA.
    const bool argb = picture.componentOrder == kArgb;
    if (sampling == DV_ColorSpace::k411) {
        (argb ? SmoothRgbColumns<Arithmetic, Format, kArgb> : SmoothRgbColumns<Arithmetic, Format, kBgra>)(picture);
    } else {
        (argb ? SmoothRgbRows<Arithmetic, Format, kArgb> : SmoothRgbRows<Arithmetic, Format, kBgra>)(picture);
    }
}

template <class Arithmetic>
void SmoothBorders(const DecodePreload& decode) {
    using enum DF_ComponentType_t;
    const HostPicture& picture = decode.picture;
    const DF_ComponentType_t type = picture.componentType;
    // The loops step through kPictureWidth pixels, so a picture of reduced width must not reach
    // them. 4:2:2 has chroma for every line, which leaves no seam between rows to smooth.
    if (picture.columnShift != 0 || decode.sampling == DV_ColorSpace::k422) return;
    if (type != kUChar && type != k10Bit2_8 && type != kUShort2_14) return;

    // A component order of neither kind leaves the picture untouched.
    if (IsPacked422(picture.componentOrder)) {
        SmoothPacked<Arithmetic>(picture, decode.sampling);
    } else if (IsAlphaRgb(picture.componentOrder)) {
        (type == kUShort2_14 ? SmoothRgb<Arithmetic, Rgb2_14> : SmoothRgb<Arithmetic, Rgb8>)(picture, decode.sampling);
    }
}

}  // namespace

void FixupMacroblockBorders_IntelSSE_Intrinsics(const KernelPreload& preload) {
    SmoothBorders<VectorArithmetic>(preload.decode);
}

void FixupMacroblockBorders_NonAsm(const KernelPreload& preload) {
    // Leaves the whole picture alone when the decode has a gap, a condition that the vector entry
    // does not test.
    if (!preload.decode.hasGap) SmoothBorders<ScalarArithmetic>(preload.decode);
}

}  // namespace quarn

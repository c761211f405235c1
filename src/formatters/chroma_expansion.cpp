#include "formatters/chroma_expansion.h"

#include <algorithm>
#include <cstring>

#include "formatters/output_walk.h"
#include "xplat/simd/words.h"

namespace quarn::output {
namespace {

using enum DF_ChromaSubSampling_t;
using enum DF_Resolution_t;

constexpr int kLevel = 64;

/// The two slots of a chroma component: it arrives in the upper one and grows into the lower one.
struct Component {
    int16_t* upper;
    int16_t* lower;
};

Component CrOf(const Formatter& formatter, int16_t* samples) {
    return {samples + formatter.BlockStart(kCrUpper), samples + formatter.BlockStart(kCrLower)};
}

Component CbOf(const Formatter& formatter, int16_t* samples) {
    return {samples + formatter.BlockStart(kCbUpper), samples + formatter.BlockStart(kCbLower)};
}

bool NeedsExpansion(const FormatterInfo_t& info) {
    return (info.chroma == k411 || info.chroma == k420) && !HasOneBand(info.layout);
}

/// The two coded rows whose mean is an output row; they are the same where it has its own.
struct RowPair {
    int above;
    int below;
};

/// In 4:2:0 a field's four Cr rows lie on its even lines and its four Cb rows on the odd ones.
enum Siting { kCrOnEvenLines, kCbOnOddLines };

constexpr RowPair FieldRows420(int line, Siting siting) {
    const int halfRows = std::clamp(line - siting, 0, 6);
    return {halfRows / 2, (halfRows + 1) / 2};
}

constexpr RowPair FrameRows420(int line, Siting siting) {
    const RowPair rows = FieldRows420(line / 2, siting);
    return {2 * rows.above + line % 2, 2 * rows.below + line % 2};
}

// Folded input

Words WholeLevels(Words samples) { return samples & Words(-kLevel); }

[[gnu::always_inline]] inline WordBlock Unfold(const int16_t* block) {
    WordBlock rows;
    for (int k = 0; k < 4; ++k) {
        const Words left = Words::Load(block + 8 * k);
        const Words right = Words::Load(block + 8 * (k + 4));
        rows[k] = LowHalves(left, right);
        rows[7 - k] = HighHalves(left, right);
    }
    return rows;
}

/// At the right edge the two halves of a row belong to different lines, so nothing is averaged across its middle.
template <bool kRightEdge>
void ExpandFolded411(Component slots) {
    const WordBlock rows = Unfold(slots.upper);
    for (int k = 0; k < 8; ++k) {
        const Words own = WholeLevels(rows[k]);
        const Words between =
            WholeLevels(Average(rows[k], kRightEdge ? NextLanesInHalves(rows[k]) : NextLanes(rows[k])));
        InterleaveLow(own, between).Store(slots.upper + 8 * k);
        InterleaveHigh(own, between).Store(slots.lower + 8 * k);
    }
}

template <Siting kSiting>
void ExpandFolded420(Component slots) {
    const WordBlock rows = Unfold(slots.upper);
#pragma GCC unroll 16
    for (int line = 0; line < 16; ++line) {
        const auto [above, below] = FrameRows420(line, kSiting);
        const Words row = above == below ? rows[above] : Average(rows[above], rows[below]);
        WholeLevels(row).Store((line < 8 ? slots.upper : slots.lower) + 8 * (line % 8));
    }
}

Words LevelsOfFour(const int16_t* samples) { return ShiftRightUnsigned(Words::LoadLow(samples), 6); }

/// Four rows of four samples become four such rows in each band.
template <Siting kSiting>
void ExpandHalf420(const int16_t* block, Component slots) {
    const std::array rows = {LevelsOfFour(block), LevelsOfFour(block + 4), LevelsOfFour(block + 8),
                             LevelsOfFour(block + 12)};
#pragma GCC unroll 8
    for (int line = 0; line < 8; ++line) {
        const auto [above, below] = FieldRows420(line, kSiting);
        (Average(rows[above], rows[below]) << 6).StoreLow((line < 4 ? slots.upper : slots.lower) + 4 * (line % 4));
    }
}

/// Each band has its two rows of two samples already; Cb only moves towards its lines.
void ResiteQuarterCb(Component slots) {
    const auto mean = [](int a, int b) { return static_cast<int16_t>(((a >> 6) + (b >> 6) + 1) / 2 * kLevel); };
    for (int x = 0; x < 2; ++x) {
        slots.upper[x] = mean(slots.upper[x], slots.upper[x + 2]);
        slots.upper[x + 2] = static_cast<int16_t>(slots.upper[x + 2] & -kLevel);
        slots.lower[x] = slots.lower[x + 2] = mean(slots.lower[x], slots.lower[x + 2]);
    }
}

// Plain input

using Block = std::array<int16_t, kSlotSamples>;

Block CopyOf(const int16_t* block) {
    Block copy;
    std::memcpy(copy.data(), block, sizeof copy);
    return copy;
}

int16_t MeanLevel(int a, int b) { return static_cast<int16_t>(std::clamp((a + b) >> 7, 0, 255) * kLevel); }

void ExpandPlain411(Component slots, bool rightEdge) {
    const Block in = CopyOf(slots.upper);
    const int lineSamples = rightEdge ? 4 : 8;
    for (int i = 0; i < kSlotSamples; ++i) {
        const int next = (i + 1) % lineSamples == 0 ? i : i + 1;
        int16_t* out = (i % 8 < 4 ? slots.upper : slots.lower) + i / 8 * 8 + i % 4 * 2;
        out[0] = MeanLevel(in[i], in[i]);
        out[1] = MeanLevel(in[i], in[next]);
    }
}

/// A reduced 4:1:1 block has the chroma of both bands side by side, `width` samples of each.
void SplitPlain411(Component slots, int width) {
    const Block in = CopyOf(slots.upper);
    for (int i = 0; i < 2 * width * width; ++i) {
        int16_t* out = i / width % 2 == 0 ? slots.upper : slots.lower;
        out[i / (2 * width) * width + i % width] = MeanLevel(in[i], in[i]);
    }
}

/// Makes `size` rows of `size` samples in each band, line n from the coded rows `rowsOf(n)`.
void ExpandPlain420(Component slots, int size, auto rowsOf) {
    const Block in = CopyOf(slots.upper);
    for (int line = 0; line < 2 * size; ++line) {
        const RowPair rows = rowsOf(line);
        int16_t* out = (line < size ? slots.upper : slots.lower) + line % size * size;
        for (int x = 0; x < size; ++x) out[x] = MeanLevel(in[rows.above * size + x], in[rows.below * size + x]);
    }
}

void ExpandPlainComponent(const FormatterInfo_t& info, Component slots, Siting siting, bool rightEdge) {
    if (info.chroma == k411) {
        if (info.resolution == kFull) ExpandPlain411(slots, rightEdge);
        if (info.resolution == kHalf) SplitPlain411(slots, 4);
        if (info.resolution == kQuarter) SplitPlain411(slots, 2);
    } else if (info.resolution == kFull) {
        ExpandPlain420(slots, 8, [=](int line) { return FrameRows420(line, siting); });
    } else if (info.resolution == kHalf) {
        ExpandPlain420(slots, 4, [=](int line) { return FieldRows420(line, siting); });
    } else if (info.resolution == kQuarter) {
        ExpandPlain420(slots, 2, [=](int line) { return FieldRows420(2 * line, siting); });
    }
}

}  // namespace

void ExpandFoldedChroma(const Formatter& formatter, int16_t* samples, const OutPutFormattingStruct& request) {
    const FormatterInfo_t& info = formatter.Info();
    if (!NeedsExpansion(info)) return;
    const Component cr = CrOf(formatter, samples);
    const Component cb = CbOf(formatter, samples);
    if (info.chroma == k411) {
        // The reduced kernels leave 4:1:1 chroma as the walk needs it.
        if (info.resolution != kFull) return;
        request.specialMB ? ExpandFolded411<true>(cr) : ExpandFolded411<false>(cr);
        request.specialMB ? ExpandFolded411<true>(cb) : ExpandFolded411<false>(cb);
    } else if (info.resolution == kFull) {
        ExpandFolded420<kCrOnEvenLines>(cr);
        ExpandFolded420<kCbOnOddLines>(cb);
    } else if (info.resolution == kHalf) {
        // Cb arrives in the slot that Cr grows into.
        ExpandHalf420<kCbOnOddLines>(cr.lower, cb);
        ExpandHalf420<kCrOnEvenLines>(cr.upper, cr);
    } else if (info.resolution == kQuarter) {
        ResiteQuarterCb(cb);
    }
}

void ExpandPlainChroma(const Formatter& formatter, int16_t* samples, const OutPutFormattingStruct& request) {
    const FormatterInfo_t& info = formatter.Info();
    if (!NeedsExpansion(info)) return;
    ExpandPlainComponent(info, CrOf(formatter, samples), kCrOnEvenLines, request.specialMB);
    ExpandPlainComponent(info, CbOf(formatter, samples), kCbOnOddLines, request.specialMB);
}

}  // namespace quarn::output

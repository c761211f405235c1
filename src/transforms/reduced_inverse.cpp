// The four inverse classes for half and quarter resolution.
#include "transforms/inverse_call.h"
#include "transforms/placement.h"
#include "transforms/reduced_flows.h"

namespace quarn {
namespace {

using namespace transforms;

// The first two weights come from kInputWeights, the third is set here. Both SSE2 variants use
// these for chroma; the reference variants take kInputWeights whole.
constexpr InputWeights kSse2ChromaWeights{kInputWeights.twice, kInputWeights.once, 32764};
// All four variants run their chroma down pass on these factors, the 8-bit reference through
// Biased, so a change here moves the output of every class.
constexpr EightPointFactors kChromaDown = EightPointLoss{{0, 1, 1}, {1, 1, 1}, 0, {2, 2, 2, 2}}.Factors();

bool IsFlag(int32_t value) { return value == 0 || value == 1; }
// A resolution that is neither half nor quarter fails both tests, and code that asks only IsHalf
// then treats it as quarter.
bool IsHalf(const InverseCall& call) { return call.settings.m_Resolution == DF_Resolution_t::kHalf; }
bool IsQuarter(const InverseCall& call) { return call.settings.m_Resolution == DF_Resolution_t::kQuarter; }

// Field 0 is a set optional too: a caller that tests the result as a condition learns whether a
// field is named, not which one.
std::optional<int> NamedField(const InverseCall& call) {
    switch (call.settings.m_FieldOrder) {
        case DF_BufferFieldOrder_t::kUpperOnly:
        case DF_BufferFieldOrder_t::kProgressiveUpperOnly: return 0;
        case DF_BufferFieldOrder_t::kLowerOnly:
        case DF_BufferFieldOrder_t::kProgressiveLowerOnly: return 1;
        default: return std::nullopt;
    }
}

// A field-coded macroblock keeps all its lines whatever m_UseFieldOrder says.
bool KeepsOneField(const InverseCall& call) { return call.settings.m_UseFieldOrder && !call.FieldCoded(); }
/// Signed output goes back to 8 x 8 in the block's area, in picture mode too.
bool Stretches(const InverseCall& call) { return call.Signed() && !call.FieldCoded(); }

// No field in the result means that the lines of both are kept.
Reduction ReductionOf(const InverseCall& call, int k, int sampleBits) {
    return {call.IsLuma(k), sampleBits, KeepsOneField(call) ? NamedField(call) : std::nullopt};
}

/// Those of a frame-coded block.
int KeptLines(const InverseCall& call) { return (IsHalf(call) ? 8 : 4) / (call.settings.m_UseFieldOrder ? 2 : 1); }

// A 720 x 480 picture at half resolution has a luma pitch of 360, a chroma pitch of 180 and 480
// lines, as only the width shrinks. At quarter resolution the numbers are 180, 90 and 240. Keeping
// one field halves the line count again.
PlanarGeometry ReducedGeometry(const InverseCall& call, int32_t lumaOffset) {
    const int blockWidth = IsHalf(call) ? 4 : 2;
    const int lumaPitch = call.settings.m_Width / (8 / blockWidth);
    return {lumaPitch, lumaPitch / 2, call.settings.m_Height / (8 / KeptLines(call)), lumaOffset, blockWidth};
}

/// Nothing is interleaved here, so the second field of a field-coded macroblock lands on top of the first.
Arrangement PlainArrangement(const InverseCall& call, bool secondPlaneFirst) {
    return {.shape = call.Wide() ? Arrangement::kSideBySide : Arrangement::kSquare,
            .lowerBlocksLine = call.FieldCoded() ? 0 : KeptLines(call),
            .secondPlaneFirst = secondPlaneFirst};
}

template <class Function>
Line Each(Line line, Function function) {
    for (int32_t& value : line) value = function(value);
    return line;
}

/// The level shift and the clamp. Halves round up, in the second field only if `secondFieldRoundsUp`.
Lines Samples(Lines lines, int bits, int fractionBits, bool secondFieldRoundsUp = true) {
    for (int n = 0; n < 8; ++n) {
        // Level shift and rounding in one number: for 8 bits and 6 fraction bits it is 257 << 5 =
        // 8224, which is 128 * 64 + 32. One less on odd lines sends exact halves down: a value of
        // 32 gives 8256 >> 6 = 129, but 8255 >> 6 = 128.
        const int offset = (((1 << bits) + 1) << (fractionBits - 1)) - (secondFieldRoundsUp ? 0 : n % 2);
        for (int32_t& value : lines[n]) value = std::clamp((value + offset) >> fractionBits, 0, (1 << bits) - 1);
    }
    return lines;
}

// Signed output, so there is neither a level shift nor a clamp.
Line Residuals(const Line& line, int rounding, int fractionBits) {
    return Each(line, [=](int32_t value) { return (value + rounding) >> fractionBits; });
}

/// What the 8-bit twins share. Their lines have six fraction bits.
struct EightBit {
    static constexpr int kBits = 8, kInputFractionBits = 4, kFractionBits = 6;
    static constexpr FourPointFactors kLumaAcross = FourPointLoss{0, 1, 1}.Factors();
    static constexpr EightPointFactors kChromaAcross = EightPointLoss{{0, 0, 1}, {1, 1, 1}, 0, {2, 2, 1, 1}}.Factors();

    // The layout's offset is halved here, while the 10-bit twins pass it on whole.
    static PlanarGeometry Geometry(const InverseCall& call) {
        return ReducedGeometry(call, call.layout->macroblockOffset >> 1);
    }
    // Unweighted input has no fraction bits of its own, so it is shifted up to the scale that the
    // flow's gain and the final shift count on.
    static Block Unweighted(const InverseCall& call, const Block& block) {
        return ShiftedLeft(FromRasterIf(call.settings.m_ReorderInput, block), kInputFractionBits);
    }
};

struct Sse2EightBit : EightBit {
    using Row = Sse2Row;
    // Differs from the reference luma flow only in the middle odd factor, which loses no bit here
    // and one there.
    static constexpr LumaFlow kLuma{3, kLumaAcross, EightPointLoss{{1, 1, 1}, {1, 1, 1}, 0, {2, 2, 2, 2}}.Factors()};
    static constexpr ChromaFlow kChroma{kSse2ChromaWeights, 0, 1, kChromaAcross, kChromaDown};

    // Weighted input must match one of the cases that Weighted tells apart: a zig-zag scan, or a
    // scale flag of 0 or 1. Unweighted input is taken with any values of these two settings.
    static bool Serves(const InverseCall& call) {
        return !call.Weighted() || call.settings.m_ZigZagInput == 1 || IsFlag(call.settings.m_ScaleInput);
    }

    // The alternation is a property of the call, not of a block: if it holds at block 4 or at
    // block 6, all blocks are placed by it.
    static Arrangement Arrange(const InverseCall& call) {
        Arrangement arrangement = PlainArrangement(call, call.Wide());
        if (call.Wide() && call.FieldCoded()) arrangement.shape = Arrangement::kSplit;
        arrangement.chromaAlternates = call.ChromaAlternatesAt(4) || call.ChromaAlternatesAt(6);
        return arrangement;
    }

    static Block Weighted(const InverseCall& call, const Block& block, const int16_t* weights) {
        // The product is taken before any reordering, so the weights must lie in the same order as
        // the coefficients.
        const Block weighted = WeightedSaturating(block, weights);
        // For a zig-zag scan the scale flag is not looked at.
        if (call.settings.m_ZigZagInput == 1) return FromZigZag(weighted);
        return call.settings.m_ScaleInput ? ClampedAndScaled(weighted, kInputFractionBits) : weighted;
    }

    // Half resolution treats both codings alike, because KeepHalf never merges lines. At quarter
    // resolution a field-coded block needs its own reduction, or neighbouring lines of different
    // fields would be averaged together.
    static ReducedBlock Reduce(const InverseCall& call, int k, const Lines& lines) {
        const Lines samples = Samples(lines, kBits, kFractionBits);
        const Reduction reduction = ReductionOf(call, k, kBits);
        if (IsHalf(call)) return KeepHalf(samples, reduction);
        if (!call.FieldCoded()) return KeepQuarter(samples, reduction);
        // Luma at a resolution that is neither half nor quarter yields a block of no lines, for
        // which both writers do nothing.
        return reduction.luma && !IsQuarter(call) ? ReducedBlock{} : KeepQuarterOfEachField(samples, reduction);
    }

    /// Unlike the other classes this one stretches samples, not residuals.
    static void Stretch(const InverseCall& call, int k, const Lines& lines) {
        // Equals the offset in Samples, 8192 + 32. Only the lower bound is applied to the levels
        // at first; the upper one waits until after the averaging. Levels of 300 and 200 thus
        // average to 250, where clamping first would give 228.
        constexpr int kMiddle = (128 << kFractionBits) + (1 << (kFractionBits - 1)), kWhite = 255;
        const auto levels = [&](int n) {
            return Each(lines[n], [](int32_t value) { return std::max((value + kMiddle) >> kFractionBits, 0); });
        };
        const auto write = [&](const Line& line, int width, int row) {
            // White becomes 255 << 6 = 16320, the same 14-bit scale that the reduced blocks have.
            const auto word = [](int32_t level) { return (level < kWhite ? level : kWhite) << (kReducedBits - kBits); };
            WriteStretched(Each(line, word), width, call.Area(k), row);
        };
        // Read straight from the field order, without asking m_UseFieldOrder. If it names no
        // field, luma writes nothing.
        const std::optional<int> field = NamedField(call);
        if (!call.IsLuma(k)) {
            for (int n = 0; n < 8; ++n) write(levels(n), 4, n);
        } else if (field && IsHalf(call)) {
            // The rows of the other field keep what the area held before.
            for (int n = *field; n < 8; n += 2) write(levels(n), 4, n);
        } else if (field) {
            for (int n = *field; n < 8; n += 4) write(AverageSquares(levels(n), levels(n + 2)), 2, n);
        }
    }
};

struct ReferenceEightBit : EightBit {
    using Row = PlainRow;
    static constexpr LumaFlow kLuma{3, kLumaAcross, EightPointLoss{{1, 1, 1}, {1, 1, 1}, 1, {2, 2, 2, 2}}.Factors()};
    // The weighting bias of 1 << 14 before a shift by 16 is a quarter of the last place, the same
    // share that Biased gives to the products of both passes. Luma has no such bias.
    static constexpr ChromaFlow kChroma{kInputWeights, 1 << 14, 1, Biased(kChromaAcross), Biased(kChromaDown)};

    static bool Serves(const InverseCall& call) { return IsHalf(call) || IsQuarter(call); }

    // Field coding also puts the second plane first here, and the shape is never split, unlike in
    // the SSE2 twin.
    static Arrangement Arrange(const InverseCall& call) {
        return PlainArrangement(call, call.Wide() || call.FieldCoded());
    }

    // Takes weights and coefficients in raster order and lets the products wrap where the SSE2
    // twin saturates. The zig-zag and scale settings play no part.
    static Block Weighted(const InverseCall&, const Block& block, const int16_t* weights) {
        return ShiftedLeft(FromRaster(WeightedWrapping(block, weights)), kInputFractionBits);
    }

    static ReducedBlock Reduce(const InverseCall& call, int k, const Lines& lines) {
        // Only luma rounds exact halves down on its odd lines.
        const Lines samples = Samples(lines, kBits, kFractionBits, !call.IsLuma(k));
        return (IsHalf(call) ? KeepHalf : KeepQuarter)(samples, ReductionOf(call, k, kBits));
    }

    static void Stretch(const InverseCall& call, int k, const Lines& lines) {
        // Chroma rounds halves up. Luma goes up only from about three quarters: a value of 48, of
        // 64 to the unit, becomes 1 in field 0 and 0 in field 1, where 49 is the first to reach 1.
        constexpr int kChromaRounding = 32, kLumaRounding[] = {16, 15};
        if (!call.IsLuma(k)) {
            for (int n = 0; n < 8; ++n) {
                WriteStretched(Residuals(lines[n], kChromaRounding, kFractionBits), 4, call.Area(k), n);
            }
        } else if (const std::optional<int> field = NamedField(call)) {
            // Quarter resolution gets the same rows as half: four values per line, with no
            // averaging.
            for (int n = *field; n < 8; n += 2) {
                WriteStretched(Residuals(lines[n], kLumaRounding[*field], kFractionBits), 4, call.Area(k), n);
            }
        }
    }
};

/// What the 10-bit twins share. They take weighted input as a zig-zag scan, and the weights supply its fraction bits.
struct TenBit {
    // Luma and chroma leave their flows at different scales, so every final shift has to ask which
    // one it handles.
    static constexpr int kBits = 10, kInputFractionBits = 3, kLumaFractionBits = 3, kChromaFractionBits = 4;
    static constexpr LumaFlow kLuma{1, FourPointLoss{1, 1, 2}.Factors(),
                                    EightPointLoss{{1, 1, 2}, {1, 1, 2}, 1, {2, 2, 2, 3}}.Factors()};
    static constexpr EightPointFactors kChromaAcross = EightPointLoss{{0, 0, 1}, {0, 1, 1}, 0, {2, 2, 1, 1}}.Factors();

    // Picture output is served only while one field is kept. KeepsOneField rules out field coding,
    // so a field-coded macroblock never gets as far as WriteToPicture in these variants.
    static bool Serves(const InverseCall& call) { return !call.PictureMode() || KeepsOneField(call); }
    static PlanarGeometry Geometry(const InverseCall& call) {
        return ReducedGeometry(call, call.layout->macroblockOffset);
    }
    static Arrangement Arrange(const InverseCall& call) { return PlainArrangement(call, true); }

    static Block Unweighted(const InverseCall& call, const Block& block) {
        // Field-coded input is taken in the order it comes in, whatever m_ReorderInput says.
        return ShiftedLeft(FromRasterIf(call.settings.m_ReorderInput && !call.FieldCoded(), block), kInputFractionBits);
    }

    static ReducedBlock Reduce(const InverseCall& call, int k, const Lines& lines) {
        const Lines samples = Samples(lines, kBits, call.IsLuma(k) ? kLumaFractionBits : kChromaFractionBits);
        return (IsHalf(call) ? KeepHalf : KeepQuarter)(samples, ReductionOf(call, k, kBits));
    }

    /// Either field of luma goes to the even rows.
    static void Stretch(const InverseCall& call, int k, const Lines& lines) {
        const auto write = [&](int n, int fractionBits, int row) {
            WriteStretched(Residuals(lines[n], 1 << (fractionBits - 1), fractionBits), 4, call.Area(k), row);
        };
        if (!call.IsLuma(k)) {
            for (int n = 0; n < 8; ++n) write(n, kChromaFractionBits, n);
        } else if (const std::optional<int> field = ReductionOf(call, k, kBits).field) {
            for (int row = 0; row < 8; row += 2) write(row + *field, kLumaFractionBits, row);
        }
    }
};

struct Sse2TenBit : TenBit {
    using Row = Sse2Row;
    static constexpr ChromaFlow kChroma{kSse2ChromaWeights, 0, 0, kChromaAcross, kChromaDown};

    // The weights follow the zig-zag scan here, because the product is taken before the
    // reordering.
    static Block Weighted(const InverseCall&, const Block& block, const int16_t* weights) {
        return FromZigZag(WeightedSaturating(block, weights));
    }

    // Hides the shared Reduce; TransformBlocks calls through the variant type and so finds this
    // one. The lines of a field-coded quarter block then stay in picture order in the area instead
    // of being sorted by field.
    static ReducedBlock Reduce(const InverseCall& call, int k, const Lines& lines) {
        ReducedBlock block = TenBit::Reduce(call, k, lines);
        if (call.FieldCoded() && !IsHalf(call)) block.storedByField = false;
        return block;
    }
};

struct ReferenceTenBit : TenBit {
    using Row = PlainRow;
    static constexpr ChromaFlow kChroma{kInputWeights, 0, 0, kChromaAcross, kChromaDown};

    // The scan is undone first, so these weights are in raster order. A table laid out for the
    // SSE2 twin does not fit here.
    static Block Weighted(const InverseCall&, const Block& block, const int16_t* weights) {
        return FromRaster(WeightedSaturating(ZigZagToRaster(block), weights));
    }
};

/// A field-coded block may have more lines than its share of the picture, and on the bottom row they would run into
/// the next plane or out of the picture.
void WriteToPicture(const InverseCall& call, const PlanarGeometry& geometry, const Arrangement& arrangement, int k,
                    const ReducedBlock& block) {
    for (int n = 0; n < block.lineCount; ++n) {
        const Destination to = Place(geometry, arrangement, {k, call.IsLuma(k), n, block.lineCount});
        // A line outside the plane is dropped by itself, and the remaining ones are still tried.
        if (!to.insidePlane) continue;
        uint8_t* bytes = reinterpret_cast<uint8_t*>(call.picture) + to.offset;
        // Goes from 14 bits to 8 by truncation: a 10-bit sample of 1023 is held as 16368 and
        // becomes 255.
        for (int x = 0; x < block.width; ++x) bytes[x] = block.lines[n][x] >> (kReducedBits - 8);
    }
}

// A kept field must have a name, or the reduction would quietly keep both. Stretched output is let
// through, since Stretch handles a missing name itself.
bool SettingsAreDefined(const InverseCall& call) {
    return IsFlag(call.settings.m_ApplyWeights) && IsFlag(call.settings.m_MacroblockLayout) &&
           (!KeepsOneField(call) || Stretches(call) || NamedField(call));
}

// Shared driver of the four classes: check everything, then weight, transform and write one block
// at a time. Every refusal has to come before the second loop, because a failed call must have
// written nothing.
template <class Variant>
TransformResult TransformBlocks(const InverseCall& call) {
    if (const auto result = call.EarlyResult(true)) return *result;
    if (!SettingsAreDefined(call) || !Variant::Serves(call)) return kTransformNotReady;
    // Looks at the weights of all blocks up front; finding a missing table in the main loop would
    // be too late, with earlier blocks already written.
    for (int k = 0; call.Weighted() && k < call.blockCount; ++k) {
        if (call.Type(k) != kSkippedBlock && !call.Weights(k)) return kTransformNullPointer;
    }

    using Row = typename Variant::Row;
    for (int k = 0; k < call.blockCount; ++k) {
        // The destination of a skipped block is left untouched.
        if (call.Type(k) == kSkippedBlock) continue;
        const Block block = call.Weighted() ? Variant::Weighted(call, call.Coefficients(k), call.Weights(k))
                                            : Variant::Unweighted(call, call.Coefficients(k));
        // The flow gives eight lines of four values at either resolution. Only Reduce and Stretch
        // know how many of them survive.
        const Lines lines =
            call.IsLuma(k) ? LumaLines<Row>(block, Variant::kLuma) : ChromaLines<Row>(block, Variant::kChroma);
        // Has to be asked before PictureMode, as signed frame-coded output goes to the block areas
        // even when a picture is set.
        if (Stretches(call)) {
            Variant::Stretch(call, k, lines);
        } else if (call.PictureMode()) {
            WriteToPicture(call, Variant::Geometry(call), Variant::Arrange(call), k, Variant::Reduce(call, k, lines));
        } else {
            WriteArea(Variant::Reduce(call, k, lines), call.Area(k));
        }
    }
    return kTransformOk;
}

}  // namespace

TransformResult CBaseIDCT_8Bit_Half_QuartRes_IEEE::InverseDCT(const int16_t* coefficients, int16_t* picture,
                                                              uint16_t blockCount, const uint8_t* blockTypes,
                                                              const IDCTStruct* layout) const {
    // The variant type alone sets the four classes apart, so a change in TransformBlocks reaches
    // all of them.
    return TransformBlocks<ReferenceEightBit>({settings, coefficients, picture, blockCount, blockTypes, layout});
}

TransformResult COptIDCT_8Bit_Half_QuartRes_IEEE::InverseDCT(const int16_t* coefficients, int16_t* picture,
                                                             uint16_t blockCount, const uint8_t* blockTypes,
                                                             const IDCTStruct* layout) const {
    return TransformBlocks<Sse2EightBit>({settings, coefficients, picture, blockCount, blockTypes, layout});
}

TransformResult CBaseIDCT_10Bit_Half_QuartRes_IEEE::InverseDCT(const int16_t* coefficients, int16_t* picture,
                                                               uint16_t blockCount, const uint8_t* blockTypes,
                                                               const IDCTStruct* layout) const {
    return TransformBlocks<ReferenceTenBit>({settings, coefficients, picture, blockCount, blockTypes, layout});
}

TransformResult COptIDCT_10Bit_Half_QuartRes_IEEE::InverseDCT(const int16_t* coefficients, int16_t* picture,
                                                              uint16_t blockCount, const uint8_t* blockTypes,
                                                              const IDCTStruct* layout) const {
    // Beyond the row type, this variant differs from its reference twin in the chroma weights, the
    // order of the weight table and the line order of field-coded quarter blocks.
    return TransformBlocks<Sse2TenBit>({settings, coefficients, picture, blockCount, blockTypes, layout});
}

}  // namespace quarn

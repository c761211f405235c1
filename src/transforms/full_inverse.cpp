// The four inverse classes for full resolution.
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "transforms/inverse_call.h"
#include "transforms/inverse_flow.h"
#include "transforms/placement.h"

namespace quarn {
namespace {

using namespace transforms;

/// Coefficients enter the flow with four fraction bits, so that samples leave it with six.
constexpr int kInputFractionBits = 4;

constexpr EightPointFactors kRoundedFactors;

// Only the two outer factors and the first two steps differ from the defaults; members not named
// here keep theirs.
constexpr EightPointFactors kTenBitSecondPass = {
    .even = {.outer = kLee1Over8.OfHalf()},
    .odd = {.outer = kLee1Over8.OfHalf()},
    .steps = {kLee1Over16.OfHalf(), kLee3Over16.OfHalf(), kLee5Over16, kLee7Over16},
};

/// A plain row that keeps only the low 16 bits of what it is given.
struct ShortRow : PlainRow {
    // Has to stay implicit, because the flow initialises its Kept values straight from rows and
    // sums. Each named value wraps, so 40000 is kept as -25536, while the arithmetic inside one
    // expression still runs on plain rows.
    ShortRow(const PlainRow& row) : PlainRow(Wrap16(row)) {}
};

// The block must be in transform order already, since the weights go by row and lane. With four
// scale bits a DC coefficient of 8 becomes 128, then (128 * 16384 + 16384) >> 15 = 64, which is
// 1.0 in the six fraction bits of the flow's output.
template <class Row>
Rows<Row> LoadWeighted(const Block& block, int scaleBits) {
    Rows<Row> rows = LoadRows<Row>(block);
    for (int r = 0; r < 8; ++r) {
        rows[r] = MulShift(rows[r] << scaleBits, Row::Load(kInputWeights.OfRow(r).data()), 1 << 14, 15);
    }
    return rows;
}

struct SampleFormat {
    int bits;
    int fractionBits;
    unsigned linesRoundingUp;  ///< A bit for each line. The others round halves down, which spreads the bias.
};
constexpr unsigned kEvenLines = 0b01010101;
constexpr SampleFormat kEightBitSamples{8, 6, kEvenLines};
constexpr SampleFormat kEightBitResiduals{8, 5, kEvenLines};
constexpr SampleFormat kTenBitSamples{10, 5, 0b00010010};

template <class Row>
Block Samples(Rows<Row> lines, const SampleFormat& format, bool isSigned) {
    const int middle = isSigned ? 0 : 1 << (format.bits - 1);
    for (int n = 0; n < 8; ++n) {
        const int rounding = (1 << (format.fractionBits - 1)) - (format.linesRoundingUp >> n & 1 ? 0 : 1);
        lines[n] = (lines[n] + Row((middle << format.fractionBits) + rounding)) >> format.fractionBits;
        if (!isSigned) lines[n] = Clamp(lines[n], Row(0), Row((1 << format.bits) - 1));
    }
    return StoreRows(lines);
}

// Nothing is transposed back after the second pass, so the input rows have to stand for horizontal
// frequencies if the output rows are to be picture lines.
template <class Row, class Kept = Row>
Rows<Row> EightBitLines(const Rows<Row>& weighted) {
    return LeeInverse8<Row, Kept>(Transpose(LeeInverse8<Row, Kept>(weighted, kRoundedFactors)), kRoundedFactors);
}

template <class Row>
Rows<Row> TenBitLines(const Rows<Row>& weighted) {
    Rows<Row> columns = LeeInverse8(weighted, kRoundedFactors);
    for (Row& column : columns) {
        // Gives up one fraction bit between the passes, which is why 10-bit samples leave with
        // five. A DC value of 64 goes on as 32 and ends as 32 >> 5 = 1.
        column = RoundShift(column, 1);
        if constexpr (std::is_same_v<Row, Sse2Row>) column = Narrow(column);
    }
    return LeeInverse8(Transpose(columns), kTenBitSecondPass);
}

/// Mismatch control: the highest frequency moves by one step if the sum, taken over 16-bit columns, is even.
void MakeSumOdd(Block& block) {
    constexpr int kStep = 1 << kInputFractionBits;
    int total = 0;
    for (int column = 0; column < 8; ++column) {
        int16_t sum = 0;
        for (int row = 0; row < 8; ++row) sum = static_cast<int16_t>(sum + block[8 * row + column]);
        total += sum;
    }
    // Coefficients 3 and 5 arrive as 48 and 80. Their sum 128 has the bit for 16 clear, so a last
    // coefficient of 0 becomes 16; one of 16 would become 0. The wrapping above drops multiples of
    // 65536, which lie far above this bit.
    if (!(std::abs(total) & kStep)) block.back() ^= kStep;
}

// Weighted input counts as raster whatever m_ReorderInput says, so the weights are in raster order
// too. Their products wrap: 300 * 200 is kept as -5536. The zig-zag, scaling and mismatch flags
// are not read here.
Block ReferenceEightBit(const InverseCall& call, Block block, const int16_t* weights) {
    if (call.Weighted()) block = WeightedWrapping(block, weights);
    block = FromRasterIf(call.Weighted() || call.settings.m_ReorderInput == 1, block);
    const Rows<PlainRow> lines = EightBitLines<PlainRow, ShortRow>(LoadWeighted<PlainRow>(block, kInputFractionBits));
    return Samples(lines, kEightBitSamples, call.Signed());
}

// The weights are applied before any reordering, so they must follow the same scan as the
// coefficients. The two order flags are tested independently and each leads to transform order, so
// a caller should set one at most.
Block Sse2EightBit(const InverseCall& call, Block block, const int16_t* weights) {
    const InverseDCTSettings& settings = call.settings;
    if (call.Weighted()) block = WeightedSaturating(block, weights);
    if (settings.m_ZigZagInput == 1) block = FromZigZag(block);
    if (settings.m_ReorderInput == 1) block = FromRaster(block);
    // Residuals span twice the range of samples, and give up a fraction bit for it.
    if (settings.m_ScaleInput == 1) block = ClampedAndScaled(block, kInputFractionBits - (call.Signed() ? 1 : 0));
    // Comes after the scaling, because the bit it tests and flips is the unit of a value with four
    // fraction bits.
    if (settings.m_MismatchControl == 1) MakeSumOdd(block);

    // One less the weight, with 16 fraction bits: the weight itself would not fit a signed word.
    constexpr InputWeights kComplements{32767, 19200, 8};
    Rows<Words> rows = LoadRows<Words>(block);
    for (int r = 0; r < 8; ++r) {
        // The doubled value must fit a word. Clamped and scaled input just does: -1024 * 16 =
        // -16384 and 1023 * 16 = 16368. For a DC value of 128 the next line takes 256 - 127 = 129,
        // and its shift leaves 64.
        const Words doubled = rows[r] << 1;
        rows[r] = (doubled - MulHigh(doubled, Words::Load(kComplements.OfRow(r).data()))) >> 1;
    }
    // The flow adds two fraction bits, so input that is not scaled here must bring four for
    // samples and three for residuals.
    return Samples(EightBitLines(rows), call.Signed() ? kEightBitResiduals : kEightBitSamples, call.Signed());
}

/// The 10-bit classes take weighted input as a zig-zag scan, and weights with three fraction bits.
constexpr int kWeightFractionBits = 3;

// The scan is undone first, so the weights are in raster order. Their fraction bits stay in the
// product and replace three scale bits: 10 times a weight of 8, which stands for 1, is 80, and the
// one remaining shift gives 160, the same as 10 << 4.
Block ReferenceTenBit(const InverseCall& call, Block block, const int16_t* weights) {
    if (call.Weighted()) block = WeightedWrapping(ZigZagToRaster(block), weights);
    block = FromRasterIf(call.Weighted() || call.settings.m_ReorderInput == 1, block);
    const int scaleBits = kInputFractionBits - (call.Weighted() ? kWeightFractionBits : 0);
    return Samples(TenBitLines(LoadWeighted<PlainRow>(block, scaleBits)), kTenBitSamples, call.Signed());
}

// Here the weights follow the zig-zag scan, as they are applied before the reordering. Their
// fraction bits are shifted out at once, so all four scale bits are still due below.
Block Sse2TenBit(const InverseCall& call, Block block, const int16_t* weights) {
    if (call.Weighted()) block = FromZigZag(WeightedSaturating(block, weights, kWeightFractionBits));
    if (call.settings.m_ReorderInput == 1) block = FromRaster(block);
    return Samples(TenBitLines(LoadWeighted<Sse2Row>(block, kInputFractionBits)), kTenBitSamples, call.Signed());
}

/// What sets a class apart.
struct Variant {
    Block (*transform)(const InverseCall&, Block, const int16_t* weights);
    int sampleBits;
    bool skipsBlocks = false;
    bool splitsWideFields = false;  ///< Otherwise they are placed as if frame-coded.
    bool secondPlaneFirst = false;
    bool chromaMayAlternate = false;
    bool mayShareLumaWeights = false;
    bool residualsStayInBlocks = false;  ///< In picture mode too.

    // Only this test uses the period from the settings; type lookups wrap at eight. With a period
    // of 6, block 7 is skipped by entry 1 but is luma or chroma by entry 7.
    bool Skips(const InverseCall& call, int k) const {
        const uint32_t period = call.settings.m_BlockTypeCount;
        return skipsBlocks && call.blockTypes[k % (period ? period : kMacroblockBlocks)] == kSkippedBlock;
    }

    const int16_t* Weights(const InverseCall& call, int k) const {
        constexpr uint8_t kAllWeightedAsLuma = 4;
        return mayShareLumaWeights && call.Type(0) == kAllWeightedAsLuma ? call.settings.m_LumaWeights
                                                                         : call.Weights(k);
    }

    Arrangement Arrange(const InverseCall& call) const {
        const bool byFields = call.FieldCoded() && (!call.Wide() || splitsWideFields);
        const Arrangement::Shape wideShape = byFields ? Arrangement::kSplit : Arrangement::kSideBySide;
        return {.shape = call.Wide() ? wideShape : Arrangement::kSquare,
                .lowerBlocksLine = byFields ? 1 : 8,
                .lineStep = byFields ? 2 : 1,
                .secondPlaneFirst = secondPlaneFirst || (call.Wide() && byFields),
                .chromaAlternates = chromaMayAlternate && call.ChromaAlternatesAt(4)};
    }
};

constexpr Variant kReferenceEightBit{.transform = ReferenceEightBit, .sampleBits = 8, .residualsStayInBlocks = true};
constexpr Variant kSse2EightBit{.transform = Sse2EightBit,
                                .sampleBits = 8,
                                .skipsBlocks = true,
                                .splitsWideFields = true,
                                .chromaMayAlternate = true};
constexpr Variant kReferenceTenBit{.transform = ReferenceTenBit, .sampleBits = 10, .secondPlaneFirst = true};
constexpr Variant kSse2TenBit{.transform = Sse2TenBit,
                              .sampleBits = 10,
                              .skipsBlocks = true,
                              .splitsWideFields = true,
                              .secondPlaneFirst = true,
                              .mayShareLumaWeights = true};

void WriteToPicture(const InverseCall& call, const Arrangement& arrangement, int k, const Block& samples) {
    constexpr ptrdiff_t kSampleBytes = sizeof(int16_t);
    const int width = call.settings.m_Width;
    const PlanarGeometry geometry{.lumaPitch = width * kSampleBytes,
                                  .chromaPitch = width / 2 * kSampleBytes,
                                  .lines = call.settings.m_Height,
                                  .lumaOffset = call.layout->macroblockOffset,
                                  .blockWidth = 8 * kSampleBytes};
    for (int n = 0; n < 8; ++n) {
        const Destination to = Place(geometry, arrangement, {k, call.IsLuma(k), n, 8});
        std::memcpy(reinterpret_cast<uint8_t*>(call.picture) + to.offset, &samples[8 * n], geometry.blockWidth);
    }
}

TransformResult TransformBlocks(const Variant& variant, const InverseCall& call) {
    if (const auto result = call.EarlyResult(call.PictureMode())) return *result;
    // Looks at the weights of every block before transforming the first, so a missing table fails
    // the call while the output is still untouched.
    for (int k = 0; call.Weighted() && k < call.blockCount; ++k) {
        if (!variant.Skips(call, k) && !variant.Weights(call, k)) return kTransformNullPointer;
    }

    // Whatever the sample depth, a picture has 10-bit levels and a block area 14-bit ones.
    constexpr int kPictureBits = 10, kAreaBits = 14;
    // Placement takes the block number modulo eight, so in picture mode a ninth block would land
    // on the first.
    const bool toPicture = call.PictureMode() && !(call.Signed() && variant.residualsStayInBlocks);
    for (int k = 0; k < call.blockCount; ++k) {
        if (variant.Skips(call, k)) continue;
        const Block samples = variant.transform(call, call.Coefficients(k), variant.Weights(call, k));
        if (toPicture) {
            // An 8-bit 129 becomes 516 here and 8256 in a block area; 10-bit samples shift by 0
            // and 4.
            WriteToPicture(call, variant.Arrange(call), k, ShiftedLeft(samples, kPictureBits - variant.sampleBits));
        } else {
            std::ranges::copy(ShiftedLeft(samples, call.Signed() ? 0 : kAreaBits - variant.sampleBits), call.Area(k));
        }
    }
    return kTransformOk;
}

}  // namespace

// The braces fill InverseCall in member order. It refers to the settings without copying them, so
// they must not change during the call.
TransformResult CBaseIDCT_8Bit_FullRes_IEEE::InverseDCT(const int16_t* coefficients, int16_t* picture,
                                                        uint16_t blockCount, const uint8_t* blockTypes,
                                                        const IDCTStruct* layout) const {
    return TransformBlocks(kReferenceEightBit, {settings, coefficients, picture, blockCount, blockTypes, layout});
}

TransformResult COptIDCT_8Bit_FullRes_IEEE::InverseDCT(const int16_t* coefficients, int16_t* picture,
                                                       uint16_t blockCount, const uint8_t* blockTypes,
                                                       const IDCTStruct* layout) const {
    return TransformBlocks(kSse2EightBit, {settings, coefficients, picture, blockCount, blockTypes, layout});
}

TransformResult CBaseIDCT_10Bit_FullRes_IEEE::InverseDCT(const int16_t* coefficients, int16_t* picture,
                                                         uint16_t blockCount, const uint8_t* blockTypes,
                                                         const IDCTStruct* layout) const {
    return TransformBlocks(kReferenceTenBit, {settings, coefficients, picture, blockCount, blockTypes, layout});
}

TransformResult COptIDCT_10Bit_FullRes_IEEE::InverseDCT(const int16_t* coefficients, int16_t* picture,
                                                        uint16_t blockCount, const uint8_t* blockTypes,
                                                        const IDCTStruct* layout) const {
    return TransformBlocks(kSse2TenBit, {settings, coefficients, picture, blockCount, blockTypes, layout});
}

}  // namespace quarn

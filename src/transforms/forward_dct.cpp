/*
 * Runs forward DCTs over arrays of 8 x 8 blocks and stores the coefficients in the order asked
 * for. The public methods differ only in the transform and the alternative order that they hand to
 * TransformUnits, which checks the call, then copies, transforms, reorders and, for one algorithm,
 * divides block after block. The plain and SSE2 classes instantiate the same transform templates
 * with different row types. The settings must be marked ready before a call.
 */
#include "transforms/forward_dct.h"

#include "transforms/forward_flows.h"

namespace quarn {
namespace {

using namespace transforms;

// With m_ZigZagOutput set, kZigZag replaces the order that a class passes, and with it any
// division.
enum class Order { kZigZag, kZigZagDivided, kRaster, kRasterTimes8, kTransposedBitReversed };

constexpr Permutation kTransposedBitReversed = [] {
    Permutation to{};
    // The column picks the group of eight, and the row with its three bits reversed the place
    // within it. Raster position 11 is row 1, column 3: row 1 reverses to 4, so it goes to 8 * 3 +
    // 4 = 28.
    for (int i = 0; i < kBlockValues; ++i) to[i] = 8 * (i % 8) + BitReversal[i] % 8;
    return to;
}();

// The arguments of one call. Algorithms that don't divide leave the last two null.
struct ForwardCall {
    const int16_t* samples;
    int16_t* coefficients;
    uint16_t unitCount;
    const uint8_t* blockTypes = nullptr;
    const FDCTStruct* divisors = nullptr;

    /// Null if any pointer on the way to them is.
    const float* DivisorsOf(int blockInUnit) const {
        if (!blockTypes || !divisors) return nullptr;
        // The type depends on the place within a unit, so one short list serves the whole run of
        // units.
        return blockTypes[blockInUnit] == kLumaBlock ? divisors->type1Divisors : divisors->otherDivisors;
    }
};

// Values and divisors are paired by position, so the block must already be in the zig-zag order of
// the tables.
Block Divided(const Block& block, const float* divisors) {
    Rows<Sse2Row> rows = LoadRows<Sse2Row>(block);
    for (Sse2Row& row : rows) {
        // Four floats fill an SSE register, so a row of eight is divided in two halves.
        row = {DivideRounded(row.low, divisors), DivideRounded(row.high, divisors + 4)};
        divisors += 8;
    }
    return StoreRows(rows);
}

Block InOrder(const Block& raster, Order order) {
    switch (order) {
        // The transforms deliver raster order, so nothing has to move.
        case Order::kRaster: return raster;
        // The exact DC of a block of -512 is -4096, and eight times that is -32768, the lowest
        // value of a 16-bit coefficient.
        case Order::kRasterTimes8: return ShiftedLeft(raster, 3);
        case Order::kTransposedBitReversed: return Scatter(raster, kTransposedBitReversed);
        // Both zig-zag orders come here; the division is a separate step in TransformUnits.
        default: return Scatter(raster, ZigZagOrder88);
    }
}

TransformResult TransformUnits(const ForwardDCTSettings& settings, const ForwardCall& call,
                               Block (*transform)(const Block&), Order otherOrder) {
    if (!settings.m_Ready) return kTransformNotReady;
    // Checked even when there are no units to transform.
    if (!call.samples || !call.coefficients) return kTransformNullPointer;
    const Order order = settings.m_ZigZagOutput ? Order::kZigZag : otherOrder;
    // Without units no table is read, so missing ones are no error.
    const bool divides = order == Order::kZigZagDivided && call.unitCount > 0;
    // Looks at one unit's worth of blocks before anything is written, so a missing table leaves
    // the coefficients untouched.
    for (int j = 0; divides && j < settings.m_BlocksPerUnit; ++j) {
        if (!call.DivisorsOf(j)) return kTransformNullPointer;
    }

    // k runs on through all units to find the block in the arrays, while j restarts in each unit
    // to find its type.
    size_t k = 0;
    for (int unit = 0; unit < call.unitCount; ++unit) {
        for (int j = 0; j < settings.m_BlocksPerUnit; ++j, ++k) {
            // BlockAt takes a copy, and block k is written only after it has been read, so samples
            // and coefficients may be the same array.
            Block block = InOrder(transform(BlockAt(call.samples, k)), order);
            if (divides) block = Divided(block, call.DivisorsOf(j));
            std::ranges::copy(block, call.coefficients + k * kBlockValues);
        }
    }
    return kTransformOk;
}

}  // namespace

// Writes nothing, yet reports success; the classes below override it.
TransformResult CForwardDCT::ForwardDCT(const int16_t*, int16_t*, uint16_t, const uint8_t*, const FDCTStruct*) const {
    return kTransformOk;
}

TransformResult CBaseFDCT_8Bit_FullRes_IEEE::ForwardDCT_Type1(const int16_t* samples, int16_t* coefficients,
                                                              uint16_t unitCount, const uint8_t*,
                                                              const FDCTStruct*) const {
    return TransformUnits(settings, {samples, coefficients, unitCount}, LeeForward<PlainRow>,
                          Order::kTransposedBitReversed);
}

TransformResult CBaseFDCT_8Bit_FullRes_IEEE::ForwardDCT_Type2(const int16_t* samples, int16_t* coefficients,
                                                              uint16_t unitCount, const uint8_t*,
                                                              const FDCTStruct*) const {
    return TransformUnits(settings, {samples, coefficients, unitCount}, RotationForward<PlainRow, 8>, Order::kRaster);
}

TransformResult COptFDCT_8Bit_FullRes_IEEE::ForwardDCT_Type1(const int16_t* samples, int16_t* coefficients,
                                                             uint16_t unitCount, const uint8_t* blockTypes,
                                                             const FDCTStruct* divisors) const {
    // Division happens only with m_ZigZagOutput off. With it on, the types and tables are not
    // looked at and may be null.
    return TransformUnits(settings, {samples, coefficients, unitCount, blockTypes, divisors}, LeeForward<Sse2Row>,
                          Order::kZigZagDivided);
}

TransformResult COptFDCT_8Bit_FullRes_IEEE::ForwardDCT_Type2(const int16_t* samples, int16_t* coefficients,
                                                             uint16_t unitCount, const uint8_t*,
                                                             const FDCTStruct*) const {
    // Passing kZigZag as the other order too makes m_ZigZagOutput irrelevant here.
    return TransformUnits(settings, {samples, coefficients, unitCount}, RotationForward<Sse2Row, 8>, Order::kZigZag);
}

TransformResult CBaseFDCT_10Bit_FullRes_IEEE::ForwardDCT(const int16_t* samples, int16_t* coefficients,
                                                         uint16_t unitCount, const uint8_t*, const FDCTStruct*) const {
    return TransformUnits(settings, {samples, coefficients, unitCount}, RotationForward<PlainRow, 10>, Order::kRaster);
}

TransformResult COptFDCT_10Bit_FullRes_IEEE::ForwardDCT(const int16_t* samples, int16_t* coefficients,
                                                        uint16_t unitCount, const uint8_t*, const FDCTStruct*) const {
    // The factor of 8 applies only to raster output; zig-zag output keeps the plain scale.
    return TransformUnits(settings, {samples, coefficients, unitCount}, RotationForward<Sse2Row, 10>,
                          Order::kRasterTimes8);
}

}  // namespace quarn

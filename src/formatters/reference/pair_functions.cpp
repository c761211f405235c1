/*
 * Stores one pixel pair per call, for callers that do their own walking. The public functions only
 * fix a component type or a sample scale and hand over to StoreTwoPlanes or StoreRgb, which build
 * a sink from the caller's slots and put the pair at column 0.
 */
#include "formatters/reference/pair_functions.h"

#include "formatters/reference/portable_rgb_conversion.h"

namespace quarn {
namespace {

using namespace portable;
using enum DF_ComponentType_t;

// Expects levels with their ten bits at the top of the word. A first luma slot other than 0
// selects the CbYCrY order for the remainders.
int StoreTwoPlanes(HostRow to, const uint16_t* slots, Pair levels) {
    using enum DF_ColorComponentOrder_t;
    YCbCrSink(k10Bit2_8, PairPositions{slots[0], slots[1], slots[2], slots[3]}).Put(to, 0, levels);
    // Whatever the slots, the remainders keep one of the two usual orders.
    *to.remainders = RemainderByte(levels, PairPositionsOf(slots[0] != 0 ? kCbYCrY : kYCbYCr));
    return *to.remainders;
}

void StoreRgb(DF_ComponentType_t type, void* dst, const uint16_t* slots, const uint16_t* y, const uint16_t* cb,
              const uint16_t* cr, uint8_t chromaStep, _zefBool rec601) {
    // Pixels have four components here, with alpha at slots[0]. The next pair's chroma is read
    // unconditionally, so cb[chromaStep] and cr[chromaStep] must be readable even for the last
    // pair of a row; a step of 0 repeats the pair's own chroma.
    const RgbSink sink(type, {4, slots[0], {slots[1], slots[2], slots[3]}}, kFromTenBits);
    PutRgbPair(sink, rec601 != _zefBool::kFalse, static_cast<uint8_t*>(dst), 0, {y[0], cb[0], y[1], cr[0]},
               {cb[chromaStep], cr[chromaStep]});
}

}  // namespace

int YUVtoYUV10_2_8(uint8_t* high, uint8_t* remainders, const uint16_t* slots, const uint16_t* y, const uint16_t* cb,
                   const uint16_t* cr) {
    // The shift brings the ten bits to the top: a sample of 8192 becomes 32768, which is 512 << 6.
    return StoreTwoPlanes({high, remainders}, slots, Pair{y[0], *cb, y[1], *cr} << 2);
}

int YUVtoYUV10_2_8_16Bit(uint8_t* high, uint8_t* remainders, const uint16_t* slots, const uint16_t* y,
                         const uint16_t* cb, const uint16_t* cr) {
    return StoreTwoPlanes({high, remainders}, slots, {y[0], *cb, y[1], *cr});
}

void YUVtoRGB8(void* dst, const uint16_t* slots, const uint16_t* y, const uint16_t* cb, const uint16_t* cr,
               uint8_t chromaStep, _zefBool rec601) {
    StoreRgb(kUChar, dst, slots, y, cb, cr, chromaStep, rec601);
}

void YUVtoRGB_SHORT(void* dst, const uint16_t* slots, const uint16_t* y, const uint16_t* cb, const uint16_t* cr,
                    uint8_t chromaStep, _zefBool rec601) {
    StoreRgb(kShort, dst, slots, y, cb, cr, chromaStep, rec601);
}

void YUVtoRGB_USHORT_10_6(void* dst, const uint16_t* slots, const uint16_t* y, const uint16_t* cb, const uint16_t* cr,
                          uint8_t chromaStep, _zefBool rec601) {
    StoreRgb(kUShort10_6, dst, slots, y, cb, cr, chromaStep, rec601);
}

void YUVtoRGBA_USHORT_S214(void* dst, const uint16_t* slots, const uint16_t* y, const uint16_t* cb, const uint16_t* cr,
                           uint8_t chromaStep, _zefBool rec601) {
    StoreRgb(kUShort2_14, dst, slots, y, cb, cr, chromaStep, rec601);
}

}  // namespace quarn

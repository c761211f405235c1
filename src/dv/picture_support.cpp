/*
 * Tests a host picture against one rule after another and returns the first that it breaks, or
 * kNone.
 */
#include "dv/picture_support.h"

#include "zef/pixel_layout.h"

namespace quarn {
namespace {

constexpr bool IsKnownSize(DF_Resolution_t resolution) {
    using enum DF_Resolution_t;
    return resolution == kFull || resolution == kHalf || resolution == kQuarter;
}

}  // namespace

PictureFault FindPictureFault(const UncompInfo_t& picture, CodecOperation_t operation) {
    using enum DF_ColorSpace_t;
    const bool rgb = picture.colorSpace == kRgb;
    const bool yCbCr = picture.colorSpace == kYCbCr601 || picture.colorSpace == kYCbCr709;
    const bool encoding = operation == CodecOperation_t::kEncode;
    const bool reduced = ReductionShift(picture.resolution) != 0;
    const FieldStorage storage = StorageOf(picture.fieldOrder);

    if (reduced) {
        // In a decode, quarter-size RGB is refused here, while half-size RGB passes if its
        // components are kUChar.
        const bool reducible = yCbCr || (rgb && picture.resolution == DF_Resolution_t::kHalf);
        if (encoding || !reducible || picture.componentType != DF_ComponentType_t::kUChar) {
            return PictureFault::kReducedSize;
        }
    }
    if (encoding && HoldsOneField(storage)) return PictureFault::kOneField;
    // A colour space that is neither RGB nor YCbCr meets neither of the two component order tests.
    if (yCbCr && !IsPacked422(picture.componentOrder)) return PictureFault::kComponentOrder;
    if (rgb && !IsAlphaRgb(picture.componentOrder)) return PictureFault::kComponentOrder;
    if (!IsKnownSize(picture.resolution)) return PictureFault::kUnknownSize;
    if (storage == FieldStorage::kUnknown) return PictureFault::kUnknownFieldOrder;
    // Only a decode can still be reduced here, since a reduced encode returned kReducedSize above.
    if (reduced && HoldsSeparateFields(storage)) return PictureFault::kSeparateReducedFields;
    return PictureFault::kNone;
}

}  // namespace quarn

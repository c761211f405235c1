/*
 * Translates the host's field order into the one the frame codec works with, and maps picture
 * faults to the host's errors. Both functions depend only on their arguments and keep no state.
 */
#include "dv_component/picture_rules.h"

#include "dv/picture_support.h"

namespace quarn {

DF_BufferFieldOrder_t CodecFieldOrder(const UncompInfo_t& picture) {
    using enum DF_BufferFieldOrder_t;
    // Which of the codec's fields a progressive picture's upper one is depends on where the host's raster starts.
    const bool swapped = picture.signalStandard == DF_SignalStandard_t::k625;
    const bool straight = picture.signalStandard == DF_SignalStandard_t::k525 ||
                          picture.rasterGeometry == DF_RasterGeometryType_t::kStored;
    const auto progressive = [&](DF_BufferFieldOrder_t ifStraight, DF_BufferFieldOrder_t ifSwapped) {
        // Straight is tested first, so a stored 625-line picture counts as straight although
        // swapped is true as well. With kPicture geometry, 625 lines turn kProgressiveUpperFirst
        // into kSeparateLowerFirst; with kStored it becomes kSeparateUpperFirst. Any other
        // standard keeps its order.
        return straight ? ifStraight : swapped ? ifSwapped : picture.fieldOrder;
    };

    switch (picture.fieldOrder) {
        case kInterleavedLower:
        case kProgressive: return kInterleavedUpper;
        case kSeparateUpperFirst: return kSeparateLowerFirst;
        case kSeparateLowerFirst: return kSeparateUpperFirst;
        case kProgressiveUpperFirst: return progressive(kSeparateUpperFirst, kSeparateLowerFirst);
        case kProgressiveLowerFirst: return progressive(kSeparateLowerFirst, kSeparateUpperFirst);
        case kProgressiveUpperOnly: return progressive(kLowerOnly, kUpperOnly);
        case kProgressiveLowerOnly: return progressive(kUpperOnly, kLowerOnly);
        default: return picture.fieldOrder;
    }
}

CMError_t CheckPictureFormat(const UncompInfo_t& picture, CodecOperation_t operation) {
    switch (FindPictureFault(picture, operation)) {
        using enum PictureFault;
        case kReducedSize: return kCMBadResolution;
        case kOneField: return kCMBadFieldOrder;
        case kComponentOrder: return kCMBadComponentOrder;
        // The raster converter refuses the rest itself, and says so in its own words.
        case kUnknownSize:
        case kUnknownFieldOrder:
        case kSeparateReducedFields:
        case kNone: break;
    }
    // Also reached for the faults left to the raster converter, so success here does not mean that
    // no fault was found.
    return kCMSuccess;
}

}  // namespace quarn

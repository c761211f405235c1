/*
 * Describes to the host which DV formats exist, which pictures each can be coded from or decoded
 * to, and what the codec's errors are called. Small helpers expand short row descriptions into
 * full records. The encode and decode maps then join compressed and uncompressed formats purely by
 * row number, so inserting, removing or moving a row means renumbering the ranges and both maps.
 * Two linear searches serve the lookups by format and by error code.
 */
#include "dv_component/format_tables.h"

#include <algorithm>

namespace quarn {
namespace {

using enum DF_ChromaSubSampling_t;
using enum DF_ColorSpace_t;
using enum DF_ComponentType_t;
using enum DF_Resolution_t;
using enum DF_SignalStandard_t;

constexpr DF_ComponentRangeType_t kComponentRange{1};

struct Scanning {
    DF_SignalStandard_t standard;
    uint32_t fields;
    uint32_t linesPerField;
    uint32_t firstLine1;
    uint32_t firstLine2;
    uint32_t displayYOffset;
};

// The fields times the lines per field give the whole picture: 2 x 240 and 1 x 480 both make 480
// lines, and for 625 both 2 x 288 and 1 x 576 make 576. A progressive format has no second field,
// so its firstLine2 is 0.
constexpr Scanning k525i{k525, 2, 240, 23, 285, 0};
constexpr Scanning k525p{k525, 1, 480, 45, 0, 0};
constexpr Scanning k625i{k625, 2, 288, 23, 335, 0};
constexpr Scanning k625p{k625, 1, 576, 44, 0, 1};

// Fills a whole record from the few things in which the DV formats differ. The heights it stores
// are those of one field: 240 for k525i, but 480 for k525p, whose single field is the full frame.
CompInfo_t DVFormat(CompressionId id, const char* name, const Scanning& scan, DF_ChromaSubSampling_t sampling,
                    uint32_t topness) {
    constexpr uint32_t kWidth = 720;
    constexpr uint32_t kChannelBitRate = 25'000'000;
    // Bit rate and frame size both scale with the channel count. 4:2:2 takes two channels, so in
    // 525 lines it gets 50,000,000 bits per second and 2 x 120,000 = 240,000 bytes a frame; 4:1:1
    // and 4:2:0 take one. In 625 lines a 4:2:2 frame has 288,000 bytes.
    const uint32_t channels = sampling == k422 ? 2 : 1;
    const uint32_t channelBytes = scan.standard == k525 ? 120'000 : 144'000;
    const uint32_t height = scan.linesPerField;
    const auto layout = scan.fields == 2 ? DF_FrameLayout_t::kInterlaced : DF_FrameLayout_t::kProgressive;
    // clang-format off
    return {id, name, scan.fields, kWidth, height, DF_CompressedFrameType_t{1}, "DV",
            channels * kChannelBitRate, /*ratio=*/0, channels * channelBytes,
            /*sampledY=*/0, /*storedF2=*/0, topness, layout, scan.firstLine1, scan.firstLine2, scan.standard,
            DF_CompressionType_t{2}, DF_CompressionFamilyEnum_t{512}, DF_CompressionFactorLabelType_t{1},
            /*dominance=*/1, kUChar, kComponentRange, kYCbCr601, sampling,
            kWidth, height, scan.displayYOffset, /*displayX=*/0, /*displayF2=*/0, DF_AspectRatio_t{1},
            /*alpha=*/_zefBool::kFalse, /*alpha0Transparent=*/_zefBool::kUnset, DF_ColorSiting_t{32},
            kWidth, height, /*sampledX=*/0, /*revision=*/0};
    // clang-format on
}

// Joins flags into one value that stands for a set; with a single argument it returns that flag.
// The result takes the type of the first argument, and nothing checks that the others belong to
// the same enum. A set of several flags equals none of them, so comparing it with == against one
// member fails.
template <class Flag, class... More>
constexpr Flag SetOf(Flag first, More... more) {
    return Flag((uint32_t(first) | ... | uint32_t(more)));
}

/// How a host lays out a picture, whatever its pixels are.
struct Layouts {
    DF_Resolution_t resolution;
    DF_BufferFieldOrder_t fieldOrders;
    DF_RasterGeometryType_t geometries;
};

using enum DF_BufferFieldOrder_t;
using enum DF_RasterGeometryType_t;

constexpr auto kAnyYCbCr = SetOf(kYCbCr601, kYCbCr709);
constexpr auto kAnyGeometry = SetOf(kPicture, kWithBlackLines, kStored);
constexpr auto kSeparate = SetOf(kSeparateUpperFirst, kSeparateLowerFirst);
constexpr auto kOneField = SetOf(kUpperOnly, kLowerOnly);
constexpr auto kOneProgressiveField = SetOf(kProgressiveUpperOnly, kProgressiveLowerOnly);

constexpr Layouts kFields{kFull, SetOf(kInterleavedLower, kSeparate), kAnyGeometry};
constexpr Layouts kFrames{kFull, SetOf(kProgressive, kProgressiveUpperFirst, kProgressiveLowerFirst), kAnyGeometry};
// The 625-line raster begins one line below the stored picture, which makes the other field come first.
constexpr Layouts kFieldsOfRaster{kFull, SetOf(kInterleavedUpper, kSeparate), SetOf(kPicture, kWithBlackLines)};
// A record allows each of its field orders with each of its geometries. Interlaced 625-line
// pictures therefore need two: merged with kFieldsOfRaster, this one would also offer
// kInterleavedUpper for kStored.
constexpr Layouts kFieldsAsStored{kFull, kFields.fieldOrders, kStored};
constexpr Layouts kHalfField{kHalf, kOneField, kAnyGeometry};
constexpr Layouts kHalfFrame{kHalf, kOneProgressiveField, kAnyGeometry};
constexpr Layouts kQuarterField{kQuarter, kOneField, kAnyGeometry};
constexpr Layouts kQuarterFrame{kQuarter, kOneProgressiveField, kAnyGeometry};

// Derives component order, chroma sampling and alpha from the colour space and component type. RGB
// becomes 4:4:4 with alpha in either of two orders; YCbCr becomes 4:2:2 without alpha.
constexpr UncompInfo_t Pictures(DF_ColorSpace_t spaces, DF_ComponentType_t types, DF_SignalStandard_t standard,
                                const Layouts& layouts) {
    using Order = DF_ColorComponentOrder_t;
    // An exact comparison, not a bit test: a set that mixed kRgb with a YCbCr space would be
    // described as YCbCr. The same holds for kV210 below, which allows a single component order
    // and so needs rows of its own.
    const bool rgb = spaces == kRgb;
    const Order yCbCrOrders = types == kV210 ? Order::kCbYCrY : SetOf(Order::kYCbYCr, Order::kCbYCrY);
    return {.colorSpace = spaces,
            .componentOrder = rgb ? SetOf(Order::kArgb, Order::kBgra) : yCbCrOrders,
            .chromaSubSampling = rgb ? k444 : k422,
            .resolution = layouts.resolution,
            .signalStandard = standard,
            .componentType = types,
            .componentRange = kComponentRange,
            .fieldOrder = layouts.fieldOrders,
            .lineOrientation = DF_BufferLineOrientation_t{1},
            .rasterGeometry = layouts.geometries,
            .isAlphaPresent = rgb ? _zefBool::kTrue : _zefBool::kFalse,
            .bufferAlignment = 16,
            .isAlpha0Transparent = rgb ? _zefBool::kTrue : _zefBool::kUnset};
}

// Both ends are included: {4, 6} means rows 4, 5 and 6 of DVCompInfo. These four ranges must
// follow any change to the order of that table.
constexpr RowRange kRows525i{0, 1};
constexpr RowRange kRows525p{2, 3};
constexpr RowRange kRows625i{4, 6};
constexpr RowRange kRows625p{7, 9};

}  // namespace

// An identifier alone does not name a row: kVcDV25_411 stands in row 0 for 525 lines and in row 4
// for 625. Together with the standard it does. Rows of the same standard and scanning must stay
// adjacent, since the maps address them as one range.
const std::array<CompInfo_t, 10> DVCompInfo = {
    DVFormat(kVcDV25_411, "DV 25 411", k525i, k411, 2),   DVFormat(kVcDV50, "DV 50", k525i, k422, 2),
    DVFormat(kVcDV25P_411, "DV25P 411", k525p, k411, 0),  DVFormat(kVcDV50P, "DV50P", k525p, k422, 0),

    DVFormat(kVcDV25_411, "DV 25 411", k625i, k411, 2),   DVFormat(kVcDV25_420, "DV 25 420", k625i, k420, 2),
    DVFormat(kVcDV50, "DV 50", k625i, k422, 2),           DVFormat(kVcDV25P_411, "DV25P 411", k625p, k411, 0),
    DVFormat(kVcDV25P_420, "DV 25P 420", k625p, k420, 0), DVFormat(kVcDV50P, "DV50P", k625p, k422, 1),
};

// The trailing numbers count the rows, because the maps refer to them by index. Rows that share a
// map entry must be neighbours: {4, 7} covers the 8-bit interlaced 625-line pictures, YCbCr in 4
// and 5, RGB in 6 and 7.
constexpr std::array<UncompInfo_t, 55> DVUncompInfo = {
    Pictures(kYCbCr601, kUChar, k525, kFields),  // 0
    Pictures(kRgb, kUChar, k525, kFields),
    Pictures(kYCbCr601, kUChar, k525, kFrames),
    Pictures(kRgb, kUChar, k525, kFrames),
    Pictures(kYCbCr601, kUChar, k625, kFieldsOfRaster),
    Pictures(kYCbCr601, kUChar, k625, kFieldsAsStored),  // 5
    Pictures(kRgb, kUChar, k625, kFieldsOfRaster),
    Pictures(kRgb, kUChar, k625, kFieldsAsStored),
    Pictures(kYCbCr601, kUChar, k625, kFrames),
    Pictures(kRgb, kUChar, k625, kFrames),
    Pictures(kAnyYCbCr, kUChar, k525, kHalfField),  // 10
    Pictures(kAnyYCbCr, kUChar, k525, kHalfFrame),
    Pictures(kAnyYCbCr, kUChar, k625, kHalfField),
    Pictures(kAnyYCbCr, kUChar, k625, kHalfFrame),
    Pictures(kAnyYCbCr, kUChar, k525, kQuarterField),
    Pictures(kAnyYCbCr, kUChar, k525, kQuarterFrame),  // 15
    Pictures(kAnyYCbCr, kUChar, k625, kQuarterField),
    Pictures(kAnyYCbCr, kUChar, k625, kQuarterFrame),
    Pictures(kYCbCr601, k10Bit2_8, k525, kFields),
    Pictures(kYCbCr601, k10Bit2_8, k525, kFrames),
    Pictures(kYCbCr601, k10Bit2_8, k625, kFieldsOfRaster),  // 20
    Pictures(kYCbCr601, k10Bit2_8, k625, kFieldsAsStored),
    Pictures(kYCbCr601, k10Bit2_8, k625, kFrames),
    Pictures(kYCbCr601, kUShort2_14, k525, kFields),
    Pictures(kRgb, kUShort2_14, k525, kFields),
    Pictures(kYCbCr601, kUShort2_14, k525, kFrames),  // 25
    Pictures(kRgb, kUShort2_14, k525, kFrames),
    Pictures(kYCbCr601, kUShort2_14, k625, kFieldsOfRaster),
    Pictures(kYCbCr601, kUShort2_14, k625, kFieldsAsStored),
    Pictures(kRgb, kUShort2_14, k625, kFieldsOfRaster),
    Pictures(kRgb, kUShort2_14, k625, kFieldsAsStored),  // 30
    Pictures(kYCbCr601, kUShort2_14, k625, kFrames),
    Pictures(kRgb, kUShort2_14, k625, kFrames),
    Pictures(kYCbCr709, SetOf(kUChar, kUShort2_14, k10Bit2_8), k525, kFields),
    Pictures(kYCbCr709, SetOf(kUChar, kUShort2_14), k525, kFrames),
    Pictures(kYCbCr709, SetOf(kUChar, kUShort2_14, k10Bit2_8), k625, kFieldsOfRaster),  // 35
    Pictures(kYCbCr709, SetOf(kUChar, kUShort2_14, k10Bit2_8), k625, kFieldsAsStored),
    Pictures(kYCbCr709, SetOf(kUChar, kUShort2_14), k625, kFrames),
    Pictures(kYCbCr709, k10Bit2_8, k525, kFrames),
    Pictures(kYCbCr709, k10Bit2_8, k625, kFrames),
    Pictures(kRgb, kShort, k525, kFields),  // 40
    Pictures(kRgb, kShort, k525, kFrames),
    Pictures(kRgb, kShort, k625, kFieldsOfRaster),
    Pictures(kRgb, kShort, k625, kFieldsAsStored),
    Pictures(kRgb, kShort, k625, kFrames),
    Pictures(kYCbCr601, kV210, k525, kFields),  // 45
    Pictures(kYCbCr709, kV210, k525, kFields),
    Pictures(kYCbCr601, kV210, k525, kFrames),
    Pictures(kYCbCr709, kV210, k525, kFrames),
    Pictures(kYCbCr601, kV210, k625, kFieldsOfRaster),
    Pictures(kYCbCr601, kV210, k625, kFieldsAsStored),  // 50
    Pictures(kYCbCr709, kV210, k625, kFieldsOfRaster),
    Pictures(kYCbCr709, kV210, k625, kFieldsAsStored),
    Pictures(kYCbCr601, kV210, k625, kFrames),
    Pictures(kYCbCr709, kV210, k625, kFrames),
};

// Each entry joins every format of the first range to every picture of the second, so {kRows625i,
// {4, 7}} gives 3 x 4 = 12 combinations. Only full-size pictures appear, and no Rec.709 ones: of
// the kV210 rows, 45 is here but 46 is not.
constexpr std::array<FormatPairing, 20> DVEncodeMap = {{
    {kRows525i, {0, 1}},   {kRows525p, {2, 3}},   {kRows625i, {4, 7}},   {kRows625p, {8, 9}},   {kRows525i, {23, 24}},
    {kRows525p, {25, 26}}, {kRows625i, {27, 30}}, {kRows625p, {31, 32}}, {kRows525i, {40, 40}}, {kRows525p, {41, 41}},
    {kRows625i, {42, 43}}, {kRows625p, {44, 44}}, {kRows525i, {18, 18}}, {kRows525p, {19, 19}}, {kRows625i, {20, 21}},
    {kRows625p, {22, 22}}, {kRows525i, {45, 45}}, {kRows525p, {47, 47}}, {kRows625i, {49, 50}}, {kRows625p, {53, 53}},
}};

// Reaches all 55 picture rows, each exactly once. Beyond the encode map it adds the half and
// quarter sizes in rows 10 to 17 and the Rec.709 pictures in 33 to 39, 46, 48, 51, 52 and 54.
constexpr std::array<FormatPairing, 34> DVDecodeMap = {{
    {kRows525i, {0, 1}},   {kRows525p, {2, 3}},   {kRows525i, {18, 18}}, {kRows525p, {19, 19}}, {kRows525i, {23, 24}},
    {kRows525p, {25, 26}}, {kRows625i, {4, 7}},   {kRows625p, {8, 9}},   {kRows625i, {20, 21}}, {kRows625p, {22, 22}},
    {kRows625i, {27, 30}}, {kRows625p, {31, 32}}, {kRows525i, {10, 10}}, {kRows525p, {11, 11}}, {kRows625i, {12, 12}},
    {kRows625p, {13, 13}}, {kRows525i, {14, 14}}, {kRows525p, {15, 15}}, {kRows625i, {16, 16}}, {kRows625p, {17, 17}},
    {kRows525i, {33, 33}}, {kRows525p, {34, 34}}, {kRows625i, {35, 36}}, {kRows625p, {37, 37}}, {kRows525p, {38, 38}},
    {kRows625p, {39, 39}}, {kRows525i, {40, 40}}, {kRows525p, {41, 41}}, {kRows625i, {42, 43}}, {kRows625p, {44, 44}},
    {kRows525i, {45, 46}}, {kRows525p, {47, 48}}, {kRows625i, {49, 52}}, {kRows625p, {53, 54}},
}};

// Rows that give kCMCodecError repeat what TranslateDVError answers for an absent code; the others
// are what changes the outcome. Both alignment errors become kCMUnalignedBuffer, so the host
// cannot tell which buffer was at fault. The array size is fixed in the header too, and a size
// larger than the list would silently add zeroed rows.
constexpr std::array<ErrorTranslation, 30> DVCodecErrorTable = {{
    {kDVUnspecifiedError, kCMCodecError},
    {kDVAllocationFailed, kCMNoMemory},
    {kDVNotInitialized, kCMNotInitialized},
    {kDVUnknownColorSpace, kCMBadColorSpace},
    {kDVInputUnaligned, kCMUnalignedBuffer},
    {kDVOutputUnaligned, kCMUnalignedBuffer},
    {kDVInvalidRowBytes, kCMCodecError},
    {kDVInvalidInterFieldGap, kCMCodecError},
    {kDVInvalidVideoStandard, kCMBadVideoStandard},
    {kDVInvalidBitRate, kCMCodecError},
    {kDVInvalidChromaFilterFlag, kCMCodecError},
    {kDVInvalidHeader, kCMCodecError},
    {kDVInvalidMaxQuantLevel, kCMCodecError},
    {kDVInvalidMinQuantLevel, kCMCodecError},
    {kDVInvalidBigAmplitudeLevel, kCMCodecError},
    {kDVInvalidBlocksPerMacroblock, kCMCodecError},
    {kDVInvalidBlocksPerSegment, kCMCodecError},
    {kDVInvalidBitCosts, kCMCodecError},
    {kDVInvalidTentFilterFlag, kCMWrongValueType},
    {kDVInvalidParameterCode, kCMInvalidArgument},
    {kDVInvalidSymbolIndex, kCMCodecError},
    {kDVInvalidPointer, kCMCodecError},
    {kDVInvalidParameter, kCMCodecError},
    {kDVInvalidCoefficientCount, kCMCodecError},
    {kDVInvalidQuantSteps, kCMCodecError},
    {kDVInvalidCodeIndex, kCMCodecError},
    {kDVVldError, kCMCodecError},
    {kDVInvalidQuantization, kCMCodecError},
    {kDVInvalidRateControl, kCMCodecError},
    {kDVInvalidDctMode, kCMCodecError},
}};

// The result points into the static table, so it stays valid and the caller must not free it. A
// known identifier can still give null: kVcDV25_420 has a row for k625 but none for k525.
const CompInfo_t* FindDVFormat(uint32_t vcID, DF_SignalStandard_t standard) {
    const auto row = std::ranges::find_if(
        DVCompInfo, [&](const CompInfo_t& format) { return format.vcID == vcID && format.signalStandard == standard; });
    return row != DVCompInfo.end() ? &*row : nullptr;
}

// No row yields kCMSuccess, so the caller has to rule out success before asking.
CMError_t TranslateDVError(int code) {
    const auto entry = std::ranges::find(DVCodecErrorTable, code, &ErrorTranslation::code);
    return entry != DVCodecErrorTable.end() ? entry->result : kCMCodecError;
}

}  // namespace quarn

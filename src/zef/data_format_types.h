// The values that describe a picture format to the host. Each is a distinct 32-bit type, because the type selects the
// parameter operation. Most are single bits, so that a capability row can hold a set of them.
#pragma once

#include <cstdint>

namespace quarn {

/// Only kTrue is true; a value that the host has not written is kUnset.
enum class _zefBool : uint32_t { kFalse = 0, kTrue = 1, kUnset = 0x7FFFFFFF };

constexpr bool IsTrue(_zefBool value) { return value == _zefBool::kTrue; }

enum class DF_ColorSpace_t : uint32_t { kMonochrome = 1, kRgb = 2, kYCbCr601 = 4, kYCbCr709 = 8 };

enum class DF_ColorComponentOrder_t : uint32_t {
    kYCbYCr = 1,
    kCbYCrY = 2,
    kArgb = 4,
    kBgra = 8,
    kYCbCr = 16,
    kCbYCr = 32,
    kRgb = 64,
    kBgr = 128,
    kAYCbCr = 256,
    kYCbCrA = 512,
    kAbgr = 2048,
    kRgba = 4096,
};

enum class DF_ChromaSubSampling_t : uint32_t {
    k422 = 1,
    k444 = 4,
    k420 = 8,
    k411 = 32,
    k420Planes = 256,           ///< Planes whose chroma has half the width and half the height of the luma.
    k420PlanesAlternate = 512,  ///< Known to the planar readers only, which take it for k420Planes.
};

enum class DF_Resolution_t : uint32_t { kFull = 1, kHalf = 2, kQuarter = 4 };

enum class DF_SignalStandard_t : uint32_t {
    k525 = 2,
    k525Progressive = 4,
    k625 = 8,
    k625Progressive = 16,
    k1080Interlaced = 32,
    k1080Progressive = 64,
    k720Progressive = 128,
    kFromStoredSize = 1024,  ///< No fixed raster: the format's stored size says it.
};

enum class DF_ComponentType_t : uint32_t {
    kUChar = 1,
    kUShort = 2,
    kUShort10_6 = 4,  ///< Ten bits at the top of a word.
    kUShort2_14 = 8,  ///< Fixed point with 14 fraction bits.
    kShort = 16,
    kFloat = 32,
    k10Bit2_8 = 64,  ///< A plane of 2-bit remainders, then a plane of the high eight bits.
    kV210 = 1024,
};

/// "Upper" is the field of picture lines 0, 2, 4, ...
enum class DF_BufferFieldOrder_t : uint32_t {
    kInterleavedUpper = 1,
    kInterleavedLower = 2,
    kSeparateUpperFirst = 4,
    kSeparateLowerFirst = 8,
    kUpperOnly = 16,
    kLowerOnly = 32,
    kProgressive = 64,
    kProgressiveUpperFirst = 128,
    kProgressiveLowerFirst = 256,
    kProgressiveUpperOnly = 512,
    kProgressiveLowerOnly = 1024,
};

enum class DF_RasterGeometryType_t : uint32_t {
    kPicture = 1,         ///< The picture lines of the signal standard.
    kWithBlackLines = 2,  ///< The same below some lines that are black or carry the time code.
    kStored = 4,          ///< Exactly the lines that the compressed format stores.
};

enum class DF_ComponentRangeType_t : uint32_t {};
enum class DF_BufferLineOrientation_t : uint32_t {};
enum class DF_FrameLayout_t : uint32_t { kProgressive = 1, kInterlaced = 2 };

// The codec stores and publishes these without acting on them.
enum class DF_AspectRatio_t : uint32_t {};
enum class DF_BitRateType_t : uint32_t {};
enum class DF_ColorSiting_t : uint32_t {};
enum class DF_CompressedFrameType_t : uint32_t {};
enum class DF_CompressionFactorLabelType_t : uint32_t {};
enum class DF_CompressionFamilyEnum_t : uint32_t {};
enum class DF_CompressionType_t : uint32_t {};
enum class DF_Level_t : uint32_t {};
enum class DF_Profile_t : uint32_t {};

enum class IDataFormatType_t : uint32_t { kVideo = 1 };

// Parameter types of the host's other codecs.
enum class BD_BufferStatus_t : uint32_t {};
enum class MediaStreamType_t : uint32_t {};
enum class DF_SampleType_t : uint32_t {};
enum class AudioChannelMode_t : uint32_t {};
enum class AudioChannelType_t : uint32_t {};
enum class AudioCompressionFamily_t : uint32_t {};
enum class AudioCompressionType_t : uint32_t {};

enum class CodecOperation_t : uint32_t {
    kNone = 0,
    kEncode = 1,
    kDecode = 2,
    kInsertMetaData = 4,
    kExtractMetaData = 8,
};

}  // namespace quarn

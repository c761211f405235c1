// The two records that describe the sides of a codec: a compressed format and a host pixel buffer.
#pragma once

#include <array>
#include <cstdint>

#include "zef/data_format_types.h"

namespace quarn {

/// A host pixel buffer. In a capability table each word holds the set of accepted values.
struct UncompInfo_t {
    DF_ColorSpace_t colorSpace{};
    DF_ColorComponentOrder_t componentOrder{};
    DF_ChromaSubSampling_t chromaSubSampling{};
    DF_Resolution_t resolution{};
    DF_SignalStandard_t signalStandard{};
    DF_ComponentType_t componentType{};
    DF_ComponentRangeType_t componentRange{};
    DF_BufferFieldOrder_t fieldOrder{};
    DF_BufferLineOrientation_t lineOrientation{};
    DF_RasterGeometryType_t rasterGeometry{};
    _zefBool isAlphaPresent{};
    uint32_t bufferAlignment{};
    _zefBool isAlpha0Transparent{};
};

/// A compressed format. Heights are lines per field, or per frame when progressive.
struct CompInfo_t {
    using Label = std::array<char, 256>;

    CompInfo_t() = default;
    /// Takes the members up to headerRev in their order, but the display width before the display height.
    CompInfo_t(uint32_t id, const char* name, uint32_t fields, uint32_t sampledW, uint32_t sampledH,
               DF_CompressedFrameType_t frameType, const char* family, uint32_t bitRate, uint32_t ratio,
               uint32_t frameSize, uint32_t sampledY, uint32_t storedF2, uint32_t topness, DF_FrameLayout_t layout,
               uint32_t firstLine1, uint32_t firstLine2, DF_SignalStandard_t standard, DF_CompressionType_t compression,
               DF_CompressionFamilyEnum_t familyEnum, DF_CompressionFactorLabelType_t factorLabel, uint32_t dominance,
               DF_ComponentType_t type, DF_ComponentRangeType_t range, DF_ColorSpace_t space,
               DF_ChromaSubSampling_t sampling, uint32_t displayW, uint32_t displayH, uint32_t displayY,
               uint32_t displayX, uint32_t displayF2, DF_AspectRatio_t aspect, _zefBool alpha,
               _zefBool alpha0Transparent, DF_ColorSiting_t siting, uint32_t storedW, uint32_t storedH,
               uint32_t sampledX, uint32_t revision);

    /// At most 255 characters, then zeros.
    static Label MakeLabel(const char* text);

    uint32_t vcID{};
    Label compressionTypeLabel{};
    uint32_t numFields{};
    uint32_t sampledWidth{};
    uint32_t sampledHeight{};
    DF_CompressedFrameType_t compressedFrameType{};
    Label compressionFamily{};
    uint32_t compressedFrameBitRate{};
    uint32_t compressionRatio{};
    uint32_t maxCompressedFrameSize{};
    uint32_t sampledYOffset{};
    uint32_t storedF2Offset{};
    uint32_t sampledTopness{};
    DF_FrameLayout_t frameLayout{};
    uint32_t videoLineMap0{};
    uint32_t videoLineMap1{};
    DF_SignalStandard_t signalStandard{};
    DF_CompressionType_t compressionType{};
    DF_CompressionFamilyEnum_t compressionFamilyEnum{};
    DF_CompressionFactorLabelType_t compressionFactorLabelType{};
    uint32_t fieldDominance{};
    DF_ComponentType_t componentType{};
    DF_ComponentRangeType_t componentRange{};
    DF_ColorSpace_t colorSpace{};
    DF_ChromaSubSampling_t chromaSubSampling{};
    uint32_t displayHeight{};
    uint32_t displayWidth{};
    uint32_t displayYOffset{};
    uint32_t displayXOffset{};
    uint32_t displayF2Offset{};
    DF_AspectRatio_t aspectRatio{};
    _zefBool isAlphaPresent{};
    _zefBool isAlpha0Transparent{};
    DF_ColorSiting_t colorSiting{};
    uint32_t storedWidth{};
    uint32_t storedHeight{};
    uint32_t sampledXOffset{};
    uint32_t headerRev{};
    DF_Profile_t profile{};
    DF_Level_t level{};
    DF_BitRateType_t bitRateType{};
    uint32_t gopLength{};
    uint32_t numFramesBetweenAnchorFrames{};
    double frameRate{};
    uint32_t vbvBufferSize{};
    uint32_t maxBitRate{};
    uint32_t minBitRate{};
    _zefBool telecine{};
    uint32_t referenceFrameBufferSize{};
};

/// The values of CompInfo_t::vcID.
enum CompressionId : uint32_t {
    kVcDV25_411 = 140,
    kVcDV25_420 = 141,
    kVcDV50 = 142,
    kVcDV25P_411 = 143,
    kVcDV25P_420 = 144,
    kVcDV50P = 147,
};

}  // namespace quarn

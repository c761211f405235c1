/*
 * Builds compressed-format records from a flat list of values, copying the two strings into fixed
 * arrays so that a record holds no pointer to the caller's text.
 */
#include "zef/format_records.h"

namespace quarn {

// Adjacent arguments often share the type uint32_t, so two swapped values still compile; check
// calls against the parameter names. Members declared after headerRev, from profile to
// referenceFrameBufferSize, are not set here and keep their zero initialisers, so a caller that
// needs maxBitRate, for example, assigns it afterwards.
CompInfo_t::CompInfo_t(uint32_t id, const char* name, uint32_t fields, uint32_t sampledW, uint32_t sampledH,
                       DF_CompressedFrameType_t frameType, const char* family, uint32_t bitRate, uint32_t ratio,
                       uint32_t frameSize, uint32_t sampledY, uint32_t storedF2, uint32_t topness,
                       DF_FrameLayout_t layout, uint32_t firstLine1, uint32_t firstLine2, DF_SignalStandard_t standard,
                       DF_CompressionType_t compression, DF_CompressionFamilyEnum_t familyEnum,
                       DF_CompressionFactorLabelType_t factorLabel, uint32_t dominance, DF_ComponentType_t type,
                       DF_ComponentRangeType_t range, DF_ColorSpace_t space, DF_ChromaSubSampling_t sampling,
                       uint32_t displayW, uint32_t displayH, uint32_t displayY, uint32_t displayX, uint32_t displayF2,
                       DF_AspectRatio_t aspect, _zefBool alpha, _zefBool alpha0Transparent, DF_ColorSiting_t siting,
                       uint32_t storedW, uint32_t storedH, uint32_t sampledX, uint32_t revision)
    : vcID(id),
      compressionTypeLabel(MakeLabel(name)),
      numFields(fields),
      sampledWidth(sampledW),
      sampledHeight(sampledH),
      compressedFrameType(frameType),
      compressionFamily(MakeLabel(family)),
      compressedFrameBitRate(bitRate),
      compressionRatio(ratio),
      maxCompressedFrameSize(frameSize),
      sampledYOffset(sampledY),
      storedF2Offset(storedF2),
      sampledTopness(topness),
      frameLayout(layout),
      videoLineMap0(firstLine1),
      videoLineMap1(firstLine2),
      signalStandard(standard),
      compressionType(compression),
      compressionFamilyEnum(familyEnum),
      compressionFactorLabelType(factorLabel),
      fieldDominance(dominance),
      componentType(type),
      componentRange(range),
      colorSpace(space),
      chromaSubSampling(sampling),
      displayHeight(displayH),
      displayWidth(displayW),
      displayYOffset(displayY),
      displayXOffset(displayX),
      displayF2Offset(displayF2),
      aspectRatio(aspect),
      isAlphaPresent(alpha),
      isAlpha0Transparent(alpha0Transparent),
      colorSiting(siting),
      storedWidth(storedW),
      storedHeight(storedH),
      sampledXOffset(sampledX),
      headerRev(revision) {}

// The text must not be null, since its first character is read at once. The array starts zeroed
// and the loop stops one short of its size, so the result is terminated even when the text is cut:
// 300 characters give the first 255 and a zero. The bound is tested before text[i], so nothing
// beyond the copied part is read from an overlong text.
CompInfo_t::Label CompInfo_t::MakeLabel(const char* text) {
    Label label{};
    for (std::size_t i = 0; i + 1 < label.size() && text[i] != 0; ++i) label[i] = text[i];
    return label;
}

}  // namespace quarn

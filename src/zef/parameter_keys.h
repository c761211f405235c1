// The keys of the typed parameters of data formats, buffer descriptors and codecs.
#pragma once

#include "zef/identifiers.h"

namespace quarn::key {

// Every data format.
ZEF_IDENTIFIER(kIsCompressed);
// The identifier is a hash of the constant's spelling without its namespace, so renaming a
// constant changes the key, while reordering these lines changes nothing.
ZEF_IDENTIFIER(kIsMetaData);
// This key and those down to kIsAlpha0Transparent have a counterpart in both UncompInfo_t and
// CompInfo_t, so they apply to either side of a codec.
ZEF_IDENTIFIER(kSignalStandard);
ZEF_IDENTIFIER(kColorSpace);
ZEF_IDENTIFIER(kChromaSubSampling);
ZEF_IDENTIFIER(kComponentType);
ZEF_IDENTIFIER(kComponentRangeType);
ZEF_IDENTIFIER(kIsAlphaPresent);
ZEF_IDENTIFIER(kIsAlpha0Transparent);

// Uncompressed formats.
ZEF_IDENTIFIER(kColorComponentOrder);
ZEF_IDENTIFIER(kResolution);
ZEF_IDENTIFIER(kBufferFieldOrder);
ZEF_IDENTIFIER(kBufferLineOrientation);
ZEF_IDENTIFIER(kRasterGeometryType);
ZEF_IDENTIFIER(kUncompressedBufferAlignment);

// Compressed formats.
ZEF_IDENTIFIER(kvcID);
// A string parameter: it goes through the overloads that take a length, and a setter's length
// includes the terminator, so "DV" is passed with 3.
ZEF_IDENTIFIER(kCompressionTypeLabel);
ZEF_IDENTIFIER(kNumFields);
ZEF_IDENTIFIER(kSampledWidth);
ZEF_IDENTIFIER(kSampledHeight);
ZEF_IDENTIFIER(kCompressedFrameType);
ZEF_IDENTIFIER(kCompressionFamily);
ZEF_IDENTIFIER(kCompressedFrameBitRate);
ZEF_IDENTIFIER(kCompressionRatio);
ZEF_IDENTIFIER(kMaxCompressedFrameSize);
ZEF_IDENTIFIER(kSampledYOffset);
ZEF_IDENTIFIER(kStoredF2Offset);
ZEF_IDENTIFIER(kSampledTopness);
ZEF_IDENTIFIER(kFrameLayout);
// The underscore is part of the hashed name, although the record's members are spelled
// videoLineMap0 and videoLineMap1.
ZEF_IDENTIFIER(kVideoLineMap_0);
ZEF_IDENTIFIER(kVideoLineMap_1);
ZEF_IDENTIFIER(kCompressionType);
ZEF_IDENTIFIER(kCompressionFamilyEnum);
ZEF_IDENTIFIER(kCompressionFactorLabelType);
ZEF_IDENTIFIER(kFieldDominance);
ZEF_IDENTIFIER(kDisplayHeight);
ZEF_IDENTIFIER(kDisplayWidth);
ZEF_IDENTIFIER(kDisplayYOffset);
ZEF_IDENTIFIER(kDisplayXOffset);
ZEF_IDENTIFIER(kDisplayF2Offset);
ZEF_IDENTIFIER(kAspectRatio);
ZEF_IDENTIFIER(kColorSiting);
ZEF_IDENTIFIER(kStoredWidth);
ZEF_IDENTIFIER(kStoredHeight);
ZEF_IDENTIFIER(kSampledXOffset);
ZEF_IDENTIFIER(kHeaderRev);
// The record members for this key and those down to kReferenceFrameBufferSize stay zero in a
// CompInfo_t made by its long constructor.
ZEF_IDENTIFIER(kProfile);
ZEF_IDENTIFIER(kLevel);
ZEF_IDENTIFIER(kBitRateType);
ZEF_IDENTIFIER(kGOPLength);
ZEF_IDENTIFIER(kNumFramesBetweenAnchorFrames);
// A double in CompInfo_t. The argument's type picks the setter, so 25 goes to the int overload and
// 25.0 to the double one.
ZEF_IDENTIFIER(kFrameRate);
ZEF_IDENTIFIER(kVBVBufferSize);
ZEF_IDENTIFIER(kMaxBitRate);
ZEF_IDENTIFIER(kMinBitRate);
ZEF_IDENTIFIER(kTelecine);
ZEF_IDENTIFIER(kReferenceFrameBufferSize);
// Has no member in CompInfo_t, so a record cannot carry it.
ZEF_IDENTIFIER(kCanInsertMetaDataInPlace);

// Buffer descriptors. kBuffer is a void*, sizes are unsigned and in bytes, switches are _zefBool.
ZEF_IDENTIFIER(kBuffer);
ZEF_IDENTIFIER(kBufferSize);
ZEF_IDENTIFIER(kRowBytes);
ZEF_IDENTIFIER(kInterFieldGapBytes);
ZEF_IDENTIFIER(kTotalSize);
ZEF_IDENTIFIER(kDataSize);
ZEF_IDENTIFIER(kLeadPadSize);
ZEF_IDENTIFIER(kTrailPadSize);
ZEF_IDENTIFIER(kPassVITC);
ZEF_IDENTIFIER(kInsertOffsetTable);
ZEF_IDENTIFIER(kEnableChromaFilterDVDecode);

// Codecs. Qualities are unsigned short, thread counts unsigned.
ZEF_IDENTIFIER(kImageQuality);
ZEF_IDENTIFIER(kMaxImageQuality);
ZEF_IDENTIFIER(kNumThreads);
ZEF_IDENTIFIER(kMaxNumThreads);

}  // namespace quarn::key

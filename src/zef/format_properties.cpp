/*
 * Copies a format record to or from a host data format, one parameter call per member. The two
 * ForEachProperty overloads, one for each record type, hold the pairing of keys and members, and
 * the visitor passed to them decides the direction. Reader fetches into the record and Writer
 * sends from it. Since both walk the same list, a member added there is read and written alike,
 * and one left out is skipped both ways.
 */
#include "zef/format_properties.h"

namespace quarn {
namespace {

template <class Visitor>
void ForEachProperty(UncompInfo_t& info, Visitor visit) {
    visit(key::kColorSpace, info.colorSpace);
    visit(key::kColorComponentOrder, info.componentOrder);
    visit(key::kChromaSubSampling, info.chromaSubSampling);
    visit(key::kResolution, info.resolution);
    visit(key::kSignalStandard, info.signalStandard);
    visit(key::kComponentType, info.componentType);
    visit(key::kComponentRangeType, info.componentRange);
    visit(key::kBufferFieldOrder, info.fieldOrder);
    visit(key::kBufferLineOrientation, info.lineOrientation);
    visit(key::kRasterGeometryType, info.rasterGeometry);
    visit(key::kIsAlphaPresent, info.isAlphaPresent);
    visit(key::kUncompressedBufferAlignment, info.bufferAlignment);
    visit(key::kIsAlpha0Transparent, info.isAlpha0Transparent);
}

// Some keys, such as kColorSpace and kSignalStandard, also stand in the uncompressed list. They
// don't clash, because each call works on a single format object.
template <class Visitor>
void ForEachProperty(CompInfo_t& info, Visitor visit) {
    visit(key::kvcID, info.vcID);
    visit(key::kCompressionTypeLabel, info.compressionTypeLabel);
    visit(key::kNumFields, info.numFields);
    visit(key::kSampledWidth, info.sampledWidth);
    visit(key::kSampledHeight, info.sampledHeight);
    visit(key::kCompressedFrameType, info.compressedFrameType);
    visit(key::kCompressionFamily, info.compressionFamily);
    visit(key::kCompressedFrameBitRate, info.compressedFrameBitRate);
    visit(key::kCompressionRatio, info.compressionRatio);
    visit(key::kMaxCompressedFrameSize, info.maxCompressedFrameSize);
    visit(key::kSampledYOffset, info.sampledYOffset);
    visit(key::kStoredF2Offset, info.storedF2Offset);
    visit(key::kSampledTopness, info.sampledTopness);
    visit(key::kFrameLayout, info.frameLayout);
    visit(key::kVideoLineMap_0, info.videoLineMap0);
    visit(key::kVideoLineMap_1, info.videoLineMap1);
    visit(key::kSignalStandard, info.signalStandard);
    visit(key::kCompressionType, info.compressionType);
    visit(key::kCompressionFamilyEnum, info.compressionFamilyEnum);
    visit(key::kCompressionFactorLabelType, info.compressionFactorLabelType);
    visit(key::kFieldDominance, info.fieldDominance);
    visit(key::kComponentType, info.componentType);
    visit(key::kComponentRangeType, info.componentRange);
    visit(key::kColorSpace, info.colorSpace);
    visit(key::kChromaSubSampling, info.chromaSubSampling);
    visit(key::kDisplayHeight, info.displayHeight);
    visit(key::kDisplayWidth, info.displayWidth);
    visit(key::kDisplayYOffset, info.displayYOffset);
    visit(key::kDisplayXOffset, info.displayXOffset);
    visit(key::kDisplayF2Offset, info.displayF2Offset);
    visit(key::kAspectRatio, info.aspectRatio);
    visit(key::kIsAlphaPresent, info.isAlphaPresent);
    visit(key::kIsAlpha0Transparent, info.isAlpha0Transparent);
    visit(key::kColorSiting, info.colorSiting);
    visit(key::kStoredWidth, info.storedWidth);
    visit(key::kStoredHeight, info.storedHeight);
    visit(key::kSampledXOffset, info.sampledXOffset);
    visit(key::kHeaderRev, info.headerRev);
    visit(key::kProfile, info.profile);
    visit(key::kLevel, info.level);
    visit(key::kBitRateType, info.bitRateType);
    visit(key::kGOPLength, info.gopLength);
    visit(key::kNumFramesBetweenAnchorFrames, info.numFramesBetweenAnchorFrames);
    visit(key::kFrameRate, info.frameRate);
    visit(key::kVBVBufferSize, info.vbvBufferSize);
    visit(key::kMaxBitRate, info.maxBitRate);
    visit(key::kMinBitRate, info.minBitRate);
    visit(key::kTelecine, info.telecine);
    visit(key::kReferenceFrameBufferSize, info.referenceFrameBufferSize);
}

struct Reader {
    ICMUnknown& format;

    // The member's declared type selects the GetParameter operation, so changing a type in the
    // record also changes the call made here. The result is not looked at: a key that the format
    // lacks doesn't stop the walk, and defaults set before reading survive.
    void operator()(const _zefUID& key, auto& member) const { format.GetParameter(key, &member); }
    // Labels need a length as well as a pointer. Being no template, this overload wins over the
    // generic one for a label.
    void operator()(const _zefUID& key, CompInfo_t::Label& label) const {
        // Passed by address, with the label's full capacity as its starting value.
        unsigned length = label.size();
        format.GetParameter(key, label.data(), &length);
        // Ends the text even if the host filled the whole label, at the cost of its last
        // character. This also happens when the key was not supplied.
        label.back() = 0;
    }
};

struct Writer {
    ICMUnknown& format;

    // Sends the member whatever its value, so fields that were never filled in reach the format
    // too. As in Reader, a failed call doesn't stop the rest.
    void operator()(const _zefUID& key, auto member) const { format.SetParameter(key, member); }
    void operator()(const _zefUID& key, const CompInfo_t::Label& label) const {
        // The length is the label's whole capacity, not that of the text, so the bytes after the
        // terminator are passed along.
        format.SetParameter(key, label.data(), label.size());
    }
};

}  // namespace

void ReadProperties(IDataFormat& format, UncompInfo_t& info) { ForEachProperty(info, Reader{format}); }
void ReadProperties(IDataFormat& format, CompInfo_t& info) { ForEachProperty(info, Reader{format}); }

// The record is taken by value because ForEachProperty wants a mutable reference, which Reader
// needs; the caller's record stays untouched.
void WriteProperties(IDataFormat& format, UncompInfo_t info) { ForEachProperty(info, Writer{format}); }
void WriteProperties(IDataFormat& format, CompInfo_t info) { ForEachProperty(info, Writer{format}); }

}  // namespace quarn

// The input formatter that makes YCbCr macroblocks and planes out of any reader's spans.
#pragma once

#include "formatters/macroblock_read.h"
#include "formatters/planar_read.h"

namespace quarn::reading {

/// Converts spans for word planes exactly as for macroblocks.
template <class Reader>
class WordPlaneConverter : public SpanConverter {
public:
    // Takes the depth for the reader and the level shift for the range, so both are fixed for a
    // whole planar call.
    WordPlaneConverter(const FormatterInfo_t& info, int bits, int levelShift)
        : m_reader({info, bits, ReadTarget::kWordPlanes}), m_range(info, levelShift) {}

    // Each row is converted on its own, so the partner row is ignored.
    PlaneSamples Convert(const SourceSpan& source, const SourceSpan* /*partner*/) const override {
        return Finished(m_range, m_reader.Read(source));
    }

private:
    Reader m_reader;
    typename Reader::Range m_range;
};

// ParametersChanged builds m_frame from the current parameters, and both extraction calls then
// only read it. A call made while it is empty ends with kFormatterBadFieldOrder, unless an earlier
// check fails first.
template <class Reader>
class SpanInputFormatter : public CDCTInputFormatter {
public:
    int ExtractMBDataFromInterleavedData(const uint8_t* src, uint8_t* mbData, unsigned, unsigned count,
                                         InPutFormattingStruct* request) override;
    int ExtractPlanarDataFromInterleavedData(const uint8_t* src, uint8_t* planes, unsigned firstRow, unsigned endRow,
                                             InPutFormattingStruct* request) override;

protected:
    void ParametersChanged() override;

private:
    using Range = typename Reader::Range;
    static constexpr ReaderRules kRules = Reader::kRules;
    static constexpr bool kTwoPlanes = kRules.type == DF_ComponentType_t::k10Bit2_8;

    // What a macroblock call needs that depends on the parameters alone. The two ranges differ in
    // level shift, so a request's noLevelShift picks one without building it again.
    struct FrameSetup {
        SourceLines lines;
        MacroblockShape shape;
        Reader reader;
        Range plainRange;
        Range shiftedRange;
    };

    /// Nothing if a pointer is missing.
    static std::optional<SourceSpan> SourceOf(const uint8_t* src, const InPutFormattingStruct* request) {
        // A request is needed even for one-plane types, because the callers dereference it without
        // a further check.
        if (!request) return std::nullopt;
        // With two planes `src` is ignored, null or not; the pointers come from the request.
        if (!kTwoPlanes) return src ? std::optional(SourceSpan{src}) : std::nullopt;
        if (!request->pEightBitPlane || !request->pTwoBitPlane) return std::nullopt;
        return SourceSpan{request->pEightBitPlane, request->pTwoBitPlane};
    }

    void ReadMacroblock(const FrameSetup& frame, const SourceSpan& top, int16_t* samples,
                        const InPutFormattingStruct& request) const;

    std::optional<FrameSetup> m_frame;  ///< Empty while the field order is one that cannot be read.
};

template <class Reader>
void SpanInputFormatter<Reader>::ParametersChanged() {
    // Emptied first, so that a field order that cannot be read does not leave the setup of earlier
    // parameters in use.
    m_frame.reset();
    const auto lines = SourceLines::Of(m_info, kRules.type, ReadOrder(m_info.componentOrder, kRules.rgb));
    if (!lines) return;
    const int bits = SampleBits(m_info, kRules.depths);
    m_frame =
        FrameSetup{*lines, MacroblockShape(*this, kRules.spacing), Reader({m_info, bits, ReadTarget::kMacroblocks}),
                   Range(m_info, 0), Range(m_info, MidLevel(bits))};
}

template <class Reader>
int SpanInputFormatter<Reader>::ExtractMBDataFromInterleavedData(const uint8_t* src, uint8_t* mbData, unsigned,
                                                                 unsigned count, InPutFormattingStruct* request) {
    if (kRules.macroblocksCheckReady && !m_ready) return kFormatterNotReady;
    const std::optional<SourceSpan> source = SourceOf(src, request);
    if (!source || !mbData) return kFormatterNullPointer;
    if (!m_frame) return kFormatterBadFieldOrder;

    const FrameSetup& frame = *m_frame;
    SourceSpan top = *source;
    // Only a lone macroblock takes its phase from the request; a longer call starts from the
    // default phase, and Right carries it from one macroblock to the next.
    if (kRules.type == DF_ComponentType_t::kV210 && count == 1) top.phase = request->v210Phase;
    auto* samples = reinterpret_cast<int16_t*>(mbData);
    for (unsigned i = 0; i < count; ++i) {
        if (i != 0) {
            // A 4:1:1 macroblock is two spans wide, unless the request marks it as special.
            const bool wide = frame.shape.chroma == DF_ChromaSubSampling_t::k411 && !request->specialMB;
            top = frame.lines.Right(top, wide ? 2 * kSpanPixels : kSpanPixels);
            samples += frame.shape.stride;
        }
        ReadMacroblock(frame, top, samples, *request);
    }
    return kFormatterOk;
}

// The attribute has GCC and Clang inline the calls below into this function where they can, reader
// code included.
template <class Reader>
[[gnu::flatten]] void SpanInputFormatter<Reader>::ReadMacroblock(const FrameSetup& frame, const SourceSpan& top,
                                                                 int16_t* samples,
                                                                 const InPutFormattingStruct& request) const {
    HalfRows rows;
    if (request.preFill && m_info.partialRows != 0) [[unlikely]] {
        // Filling precedes reading, so the rows that the trimmed counts leave out keep the fill
        // instead of whatever the buffer held.
        PreFill(samples, frame.shape.samples, SampleBits(m_info, kRules.depths));
        rows = TrimmedRows(m_info, kRules.trim, request.specialMB);
    }
    // This follows the trimming, which replaces `rows` as a whole and would undo it.
    if (!frame.shape.hasSecondHalf) rows.second = 0;

    const MacroblockRead<Reader> read{frame.reader, request.noLevelShift ? frame.plainRange : frame.shiftedRange,
                                      frame.lines, frame.shape.halves, samples};
    switch (frame.shape.chroma) {
        case DF_ChromaSubSampling_t::k422: return read.Read422(top, rows);
        case DF_ChromaSubSampling_t::k420: return read.Read420(top, rows);
        case DF_ChromaSubSampling_t::k411: return read.Read411(top, request.specialMB, rows);
        // Other chroma codes read nothing, and the caller still returns kFormatterOk.
        default: return;
    }
}

template <class Reader>
int SpanInputFormatter<Reader>::ExtractPlanarDataFromInterleavedData(const uint8_t* src, uint8_t* planes,
                                                                     unsigned firstRow, unsigned endRow,
                                                                     InPutFormattingStruct* request) {
    if (kRules.planesCheckReady && !m_ready) return kFormatterNotReady;
    const std::optional<SourceSpan> source = SourceOf(src, request);
    if (!source || !planes) return kFormatterNullPointer;
    if (!m_frame) return kFormatterBadFieldOrder;

    // Byte planes go through ten bits, so a class that offers them tells only two depths apart in its planes.
    const bool twoDepths = kRules.planes == PlaneSupport::k422OrByte420;
    // The depth is settled anew, as it may differ from that of macroblocks. For that reason
    // m_frame lends only its lines here, not its reader or ranges.
    const int bits = SampleBits(m_info, twoDepths ? Depths::k8Or10 : kRules.depths);
    const int levelShift = request->noLevelShift ? 0 : MidLevel(bits);
    const PlanarRequest band{*source, planes, firstRow, endRow};
    // The branch is dropped at compile time for readers without byte planes, whose Range need not
    // have a BytePlaneConverter.
    if constexpr (kRules.planes == PlaneSupport::k422 || kRules.planes == PlaneSupport::k422OrByte420) {
        if (m_info.planarSampleCode == kBytePlanes) {
            const typename Range::template BytePlaneConverter<Reader> converter(m_info, bits, levelShift);
            return ReadPlanes(m_info, kRules, m_frame->lines, converter, band);
        }
    }
    // Any other sample code gives word planes, and so does kBytePlanes in a class whose rules
    // offer no byte planes.
    return ReadPlanes(m_info, kRules, m_frame->lines, WordPlaneConverter<Reader>(m_info, bits, levelShift), band);
}

}  // namespace quarn::reading

// The SSE2 formatters that write four-component RGB, at full size only.
#pragma once

#include "formatters/simd/rgb_sinks.h"
#include "formatters/simd/simd_output_formatter.h"

namespace quarn {

template <class Encoding>
class RgbOutputFormatter : public SimdOutputFormatter {
public:
    int ExtractInterleavedDataFromMBData(uint8_t* mbData, uint8_t* dst, unsigned, unsigned count,
                                         OutPutFormattingStruct* request) override;
    int ExtractInterleavedDataFromPlanarData(uint8_t* y, uint8_t* cb, uint8_t* cr, uint8_t* dst, unsigned firstRow,
                                             unsigned rowCount, OutPutFormattingStruct* request) override;
    int ExtractInterleavedDataFromMixedPlanarData(uint8_t* y, uint8_t* cbCr, uint8_t* dst, unsigned, unsigned rowCount,
                                                  OutPutFormattingStruct* request) override;

protected:
    using Sink = output::RgbSink<Encoding>;

    /// Where the classes' planar operations differ.
    struct PlanarRules {
        bool anyOtherChromaIs420 = false;  ///< Else only DF_ChromaSubSampling_t::k420Planes is.
        FormatterResult otherChromaFormat = kFormatterOk;
        output::BottomChroma bottom = output::BottomChroma::kRowAbove;
        bool joinsInterlacedRuns = false;  ///< Interlaced 4:2:0 chroma is interpolated from one run into the next.
    };

    explicit RgbOutputFormatter(PlanarRules rules)
        : SimdOutputFormatter(Encoding::kType, HostPixels::kAlphaRgb), m_rules(rules) {}

    void Write422(const PlanarCall& call);

    /// The first pixels of a row, in whole runs.
    virtual void WriteRuns(output::PlanarRow row, int pixels, uint8_t* dst) const;
    /// At most a run of a row's tail, which has only whole levels.
    virtual void WriteTail(const output::ByteRun& run, int pixels, uint8_t* dst) const;

private:
    void Write420(const PlanarCall& call);
    void WriteJoinedRuns(output::PlanarRow row, int pixels, uint8_t* dst) const;

    PlanarRules m_rules;
};

extern template class RgbOutputFormatter<output::Rgb8>;
extern template class RgbOutputFormatter<output::RgbShort>;
extern template class RgbOutputFormatter<output::Rgb10_6>;
extern template class RgbOutputFormatter<output::Rgb2_14>;

class COptDCTOutputFormatter_RGB_UCHAR : public RgbOutputFormatter<output::Rgb8> {
public:
    COptDCTOutputFormatter_RGB_UCHAR() : RgbOutputFormatter({.anyOtherChromaIs420 = true}) {}
};

class COptDCTOutputFormatter_RGB_USHORT_10_6 : public RgbOutputFormatter<output::Rgb10_6> {
public:
    COptDCTOutputFormatter_RGB_USHORT_10_6()
        : RgbOutputFormatter(
              {.otherChromaFormat = kFormatterBadPlanarChroma, .bottom = output::BottomChroma::kOwnRow}) {}
};

class OptOutputFormatter_RGB_USHORT_2_14 : public RgbOutputFormatter<output::Rgb2_14> {
public:
    OptOutputFormatter_RGB_USHORT_2_14()
        : RgbOutputFormatter({.anyOtherChromaIs420 = true, .joinsInterlacedRuns = true}) {}
};

/// Its planar rows have arithmetic of their own, in rgb_short_rows.h.
class COptDCTOutputFormatter_RGB_SHORT : public RgbOutputFormatter<output::RgbShort> {
public:
    COptDCTOutputFormatter_RGB_SHORT() : RgbOutputFormatter(PlanarRules{}) {}

    /// The planar operation for 4:2:2 planes, whatever the formatter's chroma format.
    int ExtractInterleavedDataFromPlanarDataCSS4220(uint8_t* y, uint8_t* cb, uint8_t* cr, uint8_t* dst,
                                                    unsigned firstRow, unsigned rowCount,
                                                    OutPutFormattingStruct* request);

protected:
    void WriteRuns(output::PlanarRow row, int pixels, uint8_t* dst) const override;
    void WriteTail(const output::ByteRun& run, int pixels, uint8_t* dst) const override;
};

}  // namespace quarn

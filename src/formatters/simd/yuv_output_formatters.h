// The SSE2 formatters that write 4:2:2 YCbCr.
#pragma once

#include "formatters/simd/simd_output_formatter.h"
#include "formatters/simd/yuv_sinks.h"

namespace quarn {

/// Eight bits; the one format that is also written at half and quarter size.
class COptDCTOutputFormatter_YUV_UCHAR : public SimdYCbCrOutputFormatter {
public:
    COptDCTOutputFormatter_YUV_UCHAR() : SimdYCbCrOutputFormatter(DF_ComponentType_t::kUChar) {}

    int ExtractInterleavedDataFromMBData(uint8_t* mbData, uint8_t* dst, unsigned, unsigned count,
                                         OutPutFormattingStruct* request) override;
    // A `rowCount` of 1 means that the plane pointers already point to the row, so `firstRow` is
    // then ignored.
    int ExtractInterleavedDataFromPlanarData(uint8_t* y, uint8_t* cb, uint8_t* cr, uint8_t* dst, unsigned firstRow,
                                             unsigned rowCount, OutPutFormattingStruct* request) override;
    int ExtractInterleavedDataFromMixedPlanarData(uint8_t* y, uint8_t* cbCr, uint8_t* dst, unsigned, unsigned rowCount,
                                                  OutPutFormattingStruct* request) override;

protected:
    // The walk differs from the base class's only at half and quarter size, where the depth of a
    // trim depends on whether the blocks hold separate fields.
    output::MacroblockWalk PlanWalk(const OutPutFormattingStruct& request) override;

    /// Every second or fourth pixel of a row, as the resolution says, in the line buffers.
    output::PlanarRow Thinned(output::PlanarRow row);

private:
    // Returns a result because an odd width fails after part of a row is written. Write420 has no
    // such failure and returns nothing.
    int Write422(const PlanarCall& call);
    void Write420(const PlanarCall& call);
};

/// Ten bits in two planes, which the request points to.
class COptOutputFormatter_YUV_10Bit_2_8 : public SimdYCbCrOutputFormatter {
public:
    COptOutputFormatter_YUV_10Bit_2_8() : SimdYCbCrOutputFormatter(DF_ComponentType_t::k10Bit2_8) {}

    // Both pEightBitPlane and pTwoBitPlane must be set in the request. No samples are written to
    // `dst`.
    int ExtractInterleavedDataFromMBData(uint8_t* mbData, uint8_t* dst, unsigned, unsigned count,
                                         OutPutFormattingStruct* request) override;
    // Ignores `dst` as well. The eight-bit plane gets the rows, and the two-bit plane gets zeros.
    int ExtractInterleavedDataFromPlanarData(uint8_t* y, uint8_t* cb, uint8_t* cr, uint8_t* dst, unsigned firstRow,
                                             unsigned rowCount, OutPutFormattingStruct* request) override;
    /// Writes full-size 8-bit rows to `dst`, and no remainders.
    int ExtractInterleavedDataFromMixedPlanarData(uint8_t* y, uint8_t* cbCr, uint8_t* dst, unsigned, unsigned rowCount,
                                                  OutPutFormattingStruct* request) override;
};

/// Components of 16 or 32 bits.
template <class Encoding>
class WideYuvOutputFormatter : public SimdYCbCrOutputFormatter {
public:
    // Stores samples only at full size. The limits are those of the encoding and not of
    // PlanarRules.
    int ExtractInterleavedDataFromMBData(uint8_t* mbData, uint8_t* dst, unsigned, unsigned count,
                                         OutPutFormattingStruct* request) override;
    int ExtractInterleavedDataFromPlanarData(uint8_t* y, uint8_t* cb, uint8_t* cr, uint8_t* dst, unsigned firstRow,
                                             unsigned rowCount, OutPutFormattingStruct* request) override;
    int ExtractInterleavedDataFromMixedPlanarData(uint8_t* y, uint8_t* cbCr, uint8_t* dst, unsigned, unsigned rowCount,
                                                  OutPutFormattingStruct* request) override;

protected:
    using Sink = output::WideYuvSink<Encoding>;

    /// Where the classes' planar operations differ.
    struct PlanarRules {
        // Applies to 4:2:2 pixels from TailStart() on. Those before it are limited to
        // kLegalWholeLevels whatever is set here.
        output::LevelRange tailRange = output::kLegalWholeLevels;
        // What a planar call returns for chroma that is neither 4:2:2 nor 4:2:0. Nothing is
        // written in that case.
        FormatterResult otherChromaFormat = kFormatterOk;
    };

    // The component type comes from the encoding, so a derived class has only the planar rules to
    // choose.
    explicit WideYuvOutputFormatter(PlanarRules rules) : SimdYCbCrOutputFormatter(Encoding::kType), m_rules(rules) {}

private:
    int Write422(const PlanarCall& call);
    // Limits the samples before the conversion and not after it, so tailRange has no effect on
    // these rows.
    void Write420(const PlanarCall& call);

    PlanarRules m_rules;
};

// The member functions have no bodies in this header, so other files rely on the instantiations in
// the .cpp file.
extern template class WideYuvOutputFormatter<output::Yuv2_14>;
extern template class WideYuvOutputFormatter<output::Yuv10_6>;
extern template class WideYuvOutputFormatter<output::YuvFloat>;

class COptDCTOutputFormatterYUV_USHORT_2_14 : public WideYuvOutputFormatter<output::Yuv2_14> {
public:
    // The tail may keep a fraction above 254, up to 0xFEFF, while the pixels before it stop at
    // 0xFE00.
    COptDCTOutputFormatterYUV_USHORT_2_14() : WideYuvOutputFormatter({.tailRange = output::kLegalLevels}) {}
};

class COptDCTOutputFormatterYUV_USHORT_10_6 : public WideYuvOutputFormatter<output::Yuv10_6> {
public:
    // Planar chroma of another format is reported as an error here, where the sibling classes
    // return kFormatterOk.
    COptDCTOutputFormatterYUV_USHORT_10_6()
        : WideYuvOutputFormatter({.otherChromaFormat = kFormatterBadPlanarChroma}) {}
};

class COptDCTOutputFormatter_YUV_FLOAT : public WideYuvOutputFormatter<output::YuvFloat> {
public:
    // The default rules limit whole 4:2:2 rows alike, tail included. Macroblocks are not limited
    // so, because the float encoding's own range is kAnyLevel.
    COptDCTOutputFormatter_YUV_FLOAT() : WideYuvOutputFormatter(PlanarRules{}) {}
};

}  // namespace quarn

// The quality resamplers, for pictures of full size: they narrow 16-bit planes into planes, or widen them into the
// host's picture. Their samplers serve single lines of 16 or 8 bits.
#pragma once

#include "resample/filter_walk.h"
#include "resample/resampler.h"

namespace quarn {

/// 16-bit samples are on a 10-bit scale with 8-bit precision. The 16-bit samplers, and so Resample, round their input
/// to that precision in place. A sampler refuses a bank that is malformed.
class CBaseQualityPolyLine : public CResampler {
public:
    int Resample(int16_t* src, int16_t* dst, CDCTOutputFormatter* formatter, const FilterStruct* lines) override;

    /// Gives 4..1016.
    int PolyPhaseUpSampler(int16_t* in, int16_t* out, Component, const FILTERBANK*, DF_FilterType_t) override;
    /// Takes and gives samples that are centred on zero: -508..507.
    int PolyPhaseDownSampler(int16_t* in, int16_t* out, Component, const FILTERBANK*, DF_FilterType_t) override;
    int PolyPhaseDownSampler_3To2_FourTap(const int16_t*, int16_t*, Component, const FILTERBANK*,
                                          DF_FilterType_t) override {
        return kResampleOk;
    }

    /// Its bytes are unsigned, as those of the others are.
    int PolyPhaseUcharUpSampler(const int8_t* in, int8_t* out, Component, const FILTERBANK*, DF_FilterType_t) override;
    int PolyPhaseUcharDownSampler(const uint8_t* in, uint8_t* out, Component, const FILTERBANK*,
                                  DF_FilterType_t) override;
    int PolyPhaseUcharDownSampler4_1(const uint8_t* in, uint8_t* out, Component, const FILTERBANK*,
                                     DF_FilterType_t) override;
    /// The bank is one for a line in which three zeros follow every sample.
    int PolyPhaseUcharUpSampler4_1(const uint8_t* in, uint8_t* out, Component, const FILTERBANK*,
                                   DF_FilterType_t) override;
    // These two have filters of their own.
    int PolyPhaseUcharDownSampler2_1(const uint8_t* in, uint8_t* out, Component, const FILTERBANK*,
                                     DF_FilterType_t) override;
    int PolyPhaseUcharUpSampler2_1(const uint8_t* in, uint8_t* out, Component, const FILTERBANK*,
                                   DF_FilterType_t) override;

private:
    // Where the twins differ.
    virtual resample::SumFunction Sums() const { return resample::PlainSums; }
    virtual bool Serves(DF_FilterType_t) const { return true; }
    /// How many 16-bit outputs of a line, at most, are brought into their final range.
    virtual int FinishedSamples(Component component) const { return std::max(OutSamples(component), 0); }
    virtual ptrdiff_t RowStep() const { return m_params.rowBytes != 0 ? m_params.rowBytes : PackedRowStep(); }
    /// The lines of the two stored fields together.
    virtual int StoredLines() const { return m_params.lines; }

    int Narrow(int16_t* src, int16_t* dst, const FilterStruct& lines);
    int Widen(int16_t* src, CDCTOutputFormatter* formatter, const FilterStruct& lines);

    /// What sets the two 16-bit samplers apart.
    struct WordRanges {
        int inputZero;
        int highest;
        int outputZero;
    };
    int SampleWords(int16_t* in, int16_t* out, Component component, const FILTERBANK& bank, WordRanges ranges) const;
    int Walk(const auto& line, const FILTERBANK& bank, auto* out, auto finish) const;
};

class COptQualityPolyLine : public CBaseQualityPolyLine {
private:
    resample::SumFunction Sums() const override { return resample::Sse2Sums; }
    bool Serves(DF_FilterType_t type) const override {
        return type >= DF_FilterType_t::k960To1280 && type <= DF_FilterType_t::k320To1280;
    }
    int FinishedSamples(Component) const override { return INT32_MAX; }
    ptrdiff_t RowStep() const override { return PositiveRowStep(); }
    int StoredLines() const override {
        return m_params.fieldGap <= 0 && m_params.bufferLines != 0 ? m_params.bufferLines : m_params.lines;
    }
};

}  // namespace quarn

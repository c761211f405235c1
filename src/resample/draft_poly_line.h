// The draft resamplers: they widen 8-bit planes, decoded at half or quarter size, by 4:3 or 3:2 with seven taps.
#pragma once

#include "resample/resampler.h"

namespace quarn {

/// Filters through a delay line, with the ratio, taps and divisor of the parameters.
class CBaseDraftPolyLine : public CResampler {
public:
    /// `src` holds bytes, and `dst` is not used. A two-plane picture cannot be written.
    int Resample(int16_t* src, int16_t* dst, CDCTOutputFormatter* formatter, const FilterStruct* lines) override;

    /// Takes in the samples that the phase has passed, then writes the outputs that lie before the next one.
    int PolyphaseFilter(int16_t* delayLine, int up, int down, int* phase, int* remaining, int count,
                        const uint8_t** src, uint8_t** dst, int step, const int16_t* coefficients, int divisor,
                        int* produced) override;

    /// The taking in alone. Entry 0 is the newest, and a line that has run out repeats its last sample.
    int FillDelayLine(int16_t* delayLine, int taps, int up, int* phase, int* remaining, const uint8_t** src, int step);

    int PolyPhaseUpSampler(int16_t*, int16_t*, Component, const FILTERBANK*, DF_FilterType_t) override {
        return kResampleOk;
    }
    int PolyPhaseUcharUpSampler(const int8_t*, int8_t*, Component, const FILTERBANK*, DF_FilterType_t) override {
        return kResampleOk;
    }
    int PolyPhaseDownSampler(int16_t*, int16_t*, Component, const FILTERBANK*, DF_FilterType_t) override {
        return kResampleOk;
    }
    int PolyPhaseDownSampler_3To2_FourTap(const int16_t*, int16_t*, Component, const FILTERBANK*,
                                          DF_FilterType_t) override {
        return kResampleOk;
    }
    int PolyPhaseUcharDownSampler(const uint8_t*, uint8_t*, Component, const FILTERBANK*, DF_FilterType_t) override {
        return kResampleOk;
    }
    int PolyPhaseUcharDownSampler4_1(const uint8_t*, uint8_t*, Component, const FILTERBANK*, DF_FilterType_t) override {
        return kResampleOk;
    }
    int PolyPhaseUcharUpSampler4_1(const uint8_t*, uint8_t*, Component, const FILTERBANK*, DF_FilterType_t) override {
        return kResampleOk;
    }
    int PolyPhaseUcharDownSampler2_1(const uint8_t*, uint8_t*, Component, const FILTERBANK*, DF_FilterType_t) override {
        return kResampleOk;
    }
    int PolyPhaseUcharUpSampler2_1(const uint8_t*, uint8_t*, Component, const FILTERBANK*, DF_FilterType_t) override {
        return kResampleOk;
    }

private:
    virtual bool CanWiden() const;
    virtual void Widen(output::PlanarRow in, output::PlanarRowOf<uint8_t> out);
};

/// Takes its ratio from the filter type, and makes 960 luma samples at half size and 480 at any other.
class COptiDraftPolyLine : public CBaseDraftPolyLine {
public:
    /// Narrows 1440 bytes of luma to 960, or 720 of chroma, one in every other byte, to 480 neighbouring bytes.
    int PolyPhaseDownSampler_3To2_FourTap(const int16_t* in, int16_t* out, Component component, const FILTERBANK*,
                                          DF_FilterType_t) override;

private:
    bool CanWiden() const override { return true; }
    void Widen(output::PlanarRow in, output::PlanarRowOf<uint8_t> out) override;
};

}  // namespace quarn

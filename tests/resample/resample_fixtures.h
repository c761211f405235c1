// Resamplers from the factory, planes of exact size, and a formatter that notes its calls.
#pragma once

#include <gmock/gmock.h>

#include <vector>

#include "factory/factory.h"
#include "resample/resampler.h"
#include "support/guarded_buffer.h"

namespace quarn {

using Line = std::vector<int>;

inline Factory TwinFactory(bool reference) {
    Factory factory;
    factory.SetBaseline(reference ? _zefBool::kTrue : _zefBool::kFalse);
    return factory;
}

// A refused parameter set is only recorded as a test failure, and the resampler is still returned.
// The factory's result is dereferenced unchecked, so it must have had memory for the object.
inline std::unique_ptr<CResampler> Configured(bool reference, const ICodecResampleData_t& params) {
    auto resampler = TwinFactory(reference).NewResampler(params.resolution);
    EXPECT_EQ(resampler->SetResamplerParameters(&params), kResampleOk);
    return resampler;
}

inline void ForBothTwins(auto check) {
    for (const bool reference : {true, false}) {
        SCOPED_TRACE(reference ? "reference" : "SSE2");
        check(reference);
    }
}

/// A luma, a Cb and a Cr plane.
template <class Sample>
struct Planes {
    // The sample count is computed from the members width and lines, so they must stay declared
    // before samples. Chroma has half the width but all the lines: 12 by 2 gives 24 luma, 12 Cb
    // and 12 Cr samples.
    Planes(int planeWidth, int planeLines, int low, int high)
        : width(planeWidth), lines(planeLines), samples(RandomValues<Sample>(2 * width * lines, low, high, width)) {}

    int16_t* data() { return reinterpret_cast<int16_t*>(samples.data()); }

    // The planes follow each other without gaps: at 12 by 2, plane 1 starts at 2 * 6 * 2 = 24 and
    // plane 2 at 36. This needs an even width.
    Line Row(int plane, int line) const {
        const int length = plane == 0 ? width : width / 2;
        const auto start = samples.begin() + (plane == 0 ? 0 : (plane + 1) * length * lines) + line * length;
        return {start, start + length};
    }

    int width;
    int lines;
    std::vector<Sample> samples;
};

template <class Sample>
struct RecordingFormatter : CDCTOutputFormatter {
    struct Call {
        std::array<Line, 3> rows;
        uint8_t* dst;
        OutPutFormattingStruct request;
    };

    explicit RecordingFormatter(int rowWidth) : width(rowWidth) {}

    // Rows and request are copied, so later writes to the caller's buffers cannot change the
    // record. A refused call is recorded too, and a width of 0 gives empty rows.
    int ExtractInterleavedDataFromPlanarData(uint8_t* y, uint8_t* cb, uint8_t* cr, uint8_t* dst, unsigned firstRow,
                                             unsigned rowCount, OutPutFormattingStruct* request) override {
        EXPECT_EQ(firstRow, 0u);
        EXPECT_EQ(rowCount, 1u);
        const auto row = [](const uint8_t* bytes, int count) {
            const auto* samples = reinterpret_cast<const Sample*>(bytes);
            return Line(samples, samples + count);
        };
        calls.push_back({{row(y, width), row(cb, width / 2), row(cr, width / 2)}, dst, *request});
        return result;
    }

    int width;
    int result = kFormatterOk;
    std::vector<Call> calls;
};

/// The taps times the samples from `first` on, of a line whose ends go on for ever.
inline int SumAt(const Line& line, int first, const Line& taps) {
    // The line must hold at least one sample, or there is no end to repeat. For {0, 100} from -1
    // with taps {180, 1688, 180}, the samples 0, 0 and 100 give 18000.
    int sum = 0;
    for (const int tap : taps) sum += tap * line[std::clamp<int>(first++, 0, std::ssize(line) - 1)];
    return sum;
}

}  // namespace quarn

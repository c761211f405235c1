/*
 * Checks the chroma filters in three ways: short rows against fixed numbers, vector forms against
 * plain ones, and the planar form against the interleaved one. The fixed numbers and the planar
 * comparison go through Filtered, which wraps a list of chroma samples into a row and unwraps the
 * result.
 */
#include "dv/chroma_filters.h"

#include <gtest/gtest.h>

#include "support/guarded_buffer.h"

namespace quarn {
namespace {

using Samples = std::vector<uint8_t>;
using Filter = void(const PictureGeometry&, int, int);

/// Runs a filter over one row whose Cb and Cr both hold `chroma`, and returns its Cr.
Samples Filtered(Filter* filter, const Samples& chroma) {
    Samples row;
    // Each sample becomes four bytes, with chroma at 0 and 2 and fixed luma at 1 and 3, so Cr is
    // read back from index 2 in steps of 4.
    for (const uint8_t sample : chroma) row.insert(row.end(), {sample, 50, sample, 60});
    filter({row.data(), 0, 0, 1}, static_cast<int>(row.size()), 0);
    Samples result;
    for (size_t i = 2; i < row.size(); i += 4) result.push_back(row[i]);
    return result;
}

TEST(ChromaFilters, StepAndImpulseResponses) {
    // The step at pair 4 shows at the even pairs 2 and 4 as 9 and 87, while odd pairs come out as
    // they went in.
    EXPECT_EQ(Filtered(Downsampling_7_Tap_ChromaFilter, {0, 0, 0, 0, 128, 128, 128, 128}),
              (Samples{0, 0, 9, 0, 87, 128, 128, 128}));
    // The odd pairs hold no coded sample and must not matter.
    EXPECT_EQ(Filtered(Upsampling_15_Tap_ChromaFilter, {0, 9, 0, 9, 0, 9, 0, 9, 255, 9, 255, 9, 255, 9, 255, 9}),
              (Samples{0, 0, 4, 4, 0, 0, 16, 128, 239, 255, 255, 251, 251, 255, 255, 255}));
    EXPECT_EQ(Filtered(Upsampling_15_Tap_ChromaFilter, {0, 9, 0, 9, 0, 9, 255, 9, 0, 9, 0, 9, 0, 9, 0, 9}),
              (Samples{4, 8, 0, 0, 28, 155, 223, 155, 28, 0, 0, 8, 4, 0, 0, 0}));
}

TEST(ChromaFilters, VectorFormsEqualThePlainOnesOnPaddedRows) {
    constexpr int kRowBytes = 1440;
    constexpr int kPitch = kRowBytes + 7;
    const std::pair<Filter*, Filter*> twins[] = {
        {Downsampling_7_Tap_ChromaFilter, Downsampling_7_Tap_ChromaFilter_Baseline},
        {Upsampling_15_Tap_ChromaFilter, Upsampling_15_Tap_ChromaFilter_Baseline},
    };
    for (const auto& [vector, plain] : twins) {
        for (const int firstChroma : {0, 1}) {
            // Rows start 1447 bytes apart, so the second begins at an odd offset. Comparing whole
            // buffers also covers the padding; firstChroma doubles as the last argument for the
            // random values.
            Samples actual = RandomValues<uint8_t>(3 * kPitch + kRowBytes, 0, 255, firstChroma);
            Samples expected = actual;
            vector({actual.data(), kPitch, 2 * kPitch, 4}, kRowBytes, firstChroma);
            plain({expected.data(), kPitch, 2 * kPitch, 4}, kRowBytes, firstChroma);
            EXPECT_EQ(actual, expected);
        }
    }
}

TEST(ChromaFilters, PlanarFormEqualsTheInterleavedOne) {
    const Samples source = RandomValues<uint8_t>(2 * 192, 0, 255, 3);
    Samples destination(2 * 368);
    Upsampling_Planar_15_Tap_ChromaFilter(source.data(), destination.data(), 2, 720);

    for (int line = 0; line < 2; ++line) {
        Samples repeated;
        // Repeating each planar sample puts it on an even pair, where the interleaved filter reads
        // it, and on the odd pair that it ignores.
        for (int i = 0; i < 360; ++i) repeated.push_back(source[line * 192 + i / 2]);
        const auto row = destination.begin() + line * 368;
        EXPECT_EQ(Samples(row, row + 360), Filtered(Upsampling_15_Tap_ChromaFilter_Baseline, repeated));
    }
}

}  // namespace
}  // namespace quarn

// Runs of sixteen pixels in planes of 16-bit words that hold 10-bit samples.
#pragma once

#include "formatters/simd/sink.h"
#include "formatters/ten_bit_rows.h"
#include "formatters/vector_converter.h"

namespace quarn::output {

/// The four vectors of a PixelRun, at the scale of the planes.
using WordRun = conversion::Run;
using TenBitConverter = conversion::VectorConverter<10>;

/// The shift from a 10-bit sample to a level with six fraction bits.
inline constexpr int kTenBitShift = 4;

/// Reads only the first pixels, an even number of them. The last chroma sample is repeated.
WordRun LoadWords(WordRow from, int pixels = kRunPixels);

/// What a step leaves of its results in the caller's planes.
enum class WriteBack { kNothing, kLuma, kAll };

void StoreWords(const WordRun& run, WriteBack planes, WordRow to, int pixels = kRunPixels);

inline Words LowBits(Words words, int bits) { return words & Words((1 << bits) - 1); }

inline Words MeanOfTenBits(Words a, Words b) { return Average(LowBits(a, 10), LowBits(b, 10)); }

/// The luma of `own` and the chroma of both runs, each through `mean`, which may also change their scale.
template <class Run>
Run Blended(const WordRun& own, const WordRun& other, auto mean) {
    return {mean(own.left, own.left), mean(own.right, own.right), mean(own.cb, other.cb), mean(own.cr, other.cr)};
}

}  // namespace quarn::output

/*
 * Converts the chroma of picture rows between 4:2:2 and 4:1:1, in vector code and in plain integer
 * code that share the same tap formulas. A formula takes its samples through a callable, so one
 * text serves both Words and int. The vector paths copy a row's chroma into a padded buffer,
 * filter from that copy and then write back, so results do not feed later taps. The in-place paths
 * put the luma back unchanged, while the planar path reads one chroma plane and writes another.
 */
#include "dv/chroma_filters.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "xplat/simd/words.h"

namespace quarn {
namespace {

constexpr int kPairBytes = 4;

// The taps, over int or Words: s(k) is the sample k places to the right. No sum leaves 16 bits.

template <class T, class Samples>
T LowPass(Samples s) {
    // The weights 9, 32, 46, 32 and 9 are positive and add up to 128, so the result needs no
    // clamp. For samples of 255 the sum is 255 * 128 + 64 = 32704, just below the limit of a
    // signed word, and the shift gives 255.
    return (T(9) * (s(-2) + s(2)) + ((s(-1) + s(1)) << 5) + T(46) * s(0) + T(64)) >> 7;
}

// The even and the odd taps of [-1 1 2 -4 -8 7 39 56 39 7 -8 -4 2 1 -1] / 64.
template <class T, class Samples>
T AtSample(Samples s) {
    // The weights add up to 64, but some are negative, so the result can run from (-8 * 255 + 32)
    // >> 6 = -32 to (72 * 255 + 32) >> 6 = 287.
    return (T(7) * ((s(0) << 3) + s(-1) + s(1)) - ((s(-2) + s(2)) << 2) + s(-3) + s(3) + T(32)) >> 6;
}

template <class T, class Samples>
T BetweenSamples(Samples s) {
    // Reads four samples on each side of the gap, s(-3) to s(4), which sets the padding a row
    // needs. This result can leave 0..255 too.
    return (T(39) * (s(0) + s(1)) - ((s(-1) + s(2)) << 3) + ((s(-2) + s(3)) << 1) - s(-3) - s(4) + T(32)) >> 6;
}

/// A row of samples with room for the taps on both sides. A sample is one word, or a Cb word and a Cr word.
template <int kWords>
class PaddedRow {
public:
    static constexpr int kSamplesPerVector = 8 / kWords;

    int16_t* At(int sample) { return &m_words[(kMargin + sample) * kWords]; }
    Words Load(int sample) { return Words::Load(At(sample)); }
    void Set(int sample, const int16_t* value) { std::memmove(At(sample), value, kWords * sizeof *value); }

    /// Repeats the first and the last of `count` samples.
    void Pad(int count) {
        const auto repeated = [this](int sample) { return Words::Pairs(At(sample)[0], At(sample)[kWords - 1]); };
        // Padding must follow the filling of the row, which stores whole vectors and may spill
        // past `count`. With 180 samples in vectors of eight, the last fill covers 176..183.
        // Sample 179 then replaces 180..195, and the furthest tap load, at 176 + 4, reads
        // 180..187.
        repeated(0).Store(At(-kSamplesPerVector));
        repeated(count - 1).Store(At(count));
        repeated(count - 1).Store(At(count + kSamplesPerVector));
    }

    /// The taps of the samples from `sample` on.
    auto From(int sample) {
        return [this, sample](int k) { return Load(sample + k); };
    }

private:
    static constexpr int kMargin = 8;
    // Eight spare samples lie on the left and sixteen on the right. For one-word samples that is
    // exactly what Pad stores.
    alignas(16) std::array<int16_t, (kPictureWidth / 4 + 3 * kMargin) * kWords> m_words;
};

/// Eight pixel pairs of a host row, with their chroma at byte kFirst.
template <int kFirst>
class PixelPairs {
public:
    explicit PixelPairs(uint8_t* at) : m_at(at), m_left(Longs::Load(at)), m_right(Longs::Load(at + 16)) {}

    Words EvenChroma() const { return Chroma(EvenLanes(m_left, m_right)); }
    Words OddChroma() const { return Chroma(OddLanes(m_left, m_right)); }

    /// The samples are 0..255.
    void StoreChroma(Words even, Words odd) const {
        // Selects the luma byte of each word. With kFirst 0, a sample of 256 would set a bit in
        // the luma byte, hence the range asked for above.
        const Longs luma = As<Longs>(Words(kFirst == 0 ? 0xFF00 : 0x00FF));
        const Longs evenPairs = As<Longs>(even << 8 * kFirst);
        const Longs oddPairs = As<Longs>(odd << 8 * kFirst);
        ((m_left & luma) | InterleaveLow(evenPairs, oddPairs)).Store(m_at);
        ((m_right & luma) | InterleaveHigh(evenPairs, oddPairs)).Store(m_at + 16);
    }

private:
    static Words Chroma(Longs pairs) {
        // Each word holds one chroma and one luma byte, and byte 0 is the low half.
        return kFirst == 0 ? As<Words>(pairs) & Words(0xFF) : ShiftRightUnsigned(As<Words>(pairs), 8);
    }

    uint8_t* m_at;
    Longs m_left;
    Longs m_right;
};

using ChromaRow = PaddedRow<2>;
constexpr int kGroupBytes = 2 * kPairBytes;  // The four pixels of one 4:1:1 sample.

template <int kFirst>
void Downsample(const PictureGeometry& picture, int groups) {
    ChromaRow even;
    ChromaRow odd;
    for (int line = 0; line < picture.lines; ++line) {
        uint8_t* row = picture.Line(line);
        for (int i = 0; i < groups; i += ChromaRow::kSamplesPerVector) {
            const PixelPairs<kFirst> pairs(row + i * kGroupBytes);
            pairs.EvenChroma().Store(even.At(i));
            pairs.OddChroma().Store(odd.At(i));
        }
        // Entry i of `even` is pair 2i and of `odd` pair 2i + 1. The taps reach two pairs either
        // way, so pairs -2 and -1 become pair 0, and the pair after the end becomes the last one,
        // which is odd.
        even.Set(-1, even.At(0));
        odd.Set(-1, even.At(0));
        even.Set(groups, odd.At(groups - 1));
        for (int i = 0; i < groups; i += ChromaRow::kSamplesPerVector) {
            // Tap k of sample i is pair 2i + k. The shift rounds down, so k = -1 finds odd entry i
            // - 1 and k = 1 finds odd entry i; a division would give entry i for both.
            const auto taps = [&](int k) { return (k % 2 == 0 ? even : odd).Load(i + (k >> 1)); };
            PixelPairs<kFirst>(row + i * kGroupBytes).StoreChroma(LowPass<Words>(taps), odd.Load(i));
        }
    }
}

template <int kFirst>
void Upsample(const PictureGeometry& picture, int groups) {
    const auto level = [](Words value) { return Clamp(value, Words::Zero(), Words(255)); };
    ChromaRow coded;
    for (int line = 0; line < picture.lines; ++line) {
        uint8_t* row = picture.Line(line);
        for (int i = 0; i < groups; i += ChromaRow::kSamplesPerVector) {
            PixelPairs<kFirst>(row + i * kGroupBytes).EvenChroma().Store(coded.At(i));
        }
        coded.Pad(groups);
        for (int i = 0; i < groups; i += ChromaRow::kSamplesPerVector) {
            const Words at = level(AtSample<Words>(coded.From(i)));
            const Words between = level(BetweenSamples<Words>(coded.From(i)));
            PixelPairs<kFirst>(row + i * kGroupBytes).StoreChroma(at, between);
        }
    }
}

/// Calls filter(sample, taps) for the Cb and the Cr of each even pixel pair. The taps see the row as it was, one
/// sample for every `stride` pairs.
template <class Filter>
void ForEachEvenPair(const PictureGeometry& picture, int rowBytes, int firstChroma, int stride, Filter filter) {
    const int pairs = rowBytes / kPairBytes;
    std::array<uint8_t, kPacked422RowBytes> before;
    for (int line = 0; line < picture.lines; ++line) {
        uint8_t* row = picture.Line(line);
        // The filter overwrites pairs that later taps still need, so they read this copy.
        std::copy_n(row, rowBytes, before.begin());
        for (const int channel : {firstChroma, firstChroma + 2}) {
            for (int pair = 0; pair < pairs; pair += 2) {
                filter(row + pair * kPairBytes + channel, [&](int k) -> int {
                    // With stride 2 the upper limit is the last even pair. In a row of 360 pairs,
                    // pair 356 with k = 4 asks for 364 and gets 358.
                    return before[std::clamp(pair + k * stride, 0, pairs - stride) * kPairBytes + channel];
                });
            }
        }
    }
}

}  // namespace

void Downsampling_7_Tap_ChromaFilter(const PictureGeometry& picture, int rowBytes, int firstChroma) {
    (firstChroma == 0 ? Downsample<0> : Downsample<1>)(picture, rowBytes / kGroupBytes);
}

void Downsampling_7_Tap_ChromaFilter_Baseline(const PictureGeometry& picture, int rowBytes, int firstChroma) {
    ForEachEvenPair(picture, rowBytes, firstChroma, 1,
                    [](uint8_t* sample, auto taps) { *sample = LowPass<int>(taps); });
}

void Upsampling_15_Tap_ChromaFilter(const PictureGeometry& picture, int rowBytes, int firstChroma) {
    (firstChroma == 0 ? Upsample<0> : Upsample<1>)(picture, rowBytes / kGroupBytes);
}

void Upsampling_15_Tap_ChromaFilter_Baseline(const PictureGeometry& picture, int rowBytes, int firstChroma) {
    ForEachEvenPair(picture, rowBytes, firstChroma, 2, [](uint8_t* sample, auto taps) {
        sample[0] = std::clamp(AtSample<int>(taps), 0, 255);
        sample[kPairBytes] = std::clamp(BetweenSamples<int>(taps), 0, 255);
    });
}

void Upsampling_Planar_15_Tap_ChromaFilter(const uint8_t* source, uint8_t* destination, int lines, int width) {
    using PlaneRow = PaddedRow<1>;
    const int samples = width / 4;
    PlaneRow coded;
    for (int line = 0; line < lines; ++line) {
        for (int i = 0; i < samples; i += PlaneRow::kSamplesPerVector) {
            WidenLow(Bytes::LoadLow(source + i)).Store(coded.At(i));
        }
        coded.Pad(samples);
        for (int i = 0; i < samples; i += PlaneRow::kSamplesPerVector) {
            const Words at = AtSample<Words>(coded.From(i));
            const Words between = BetweenSamples<Words>(coded.From(i));
            // The words are not clamped first, so Pack has to deal with values outside 0..255.
            // Whole vectors are stored: 180 samples make 360 bytes, but the last store covers
            // bytes 352..367, so a row needs that slack.
            Pack(InterleaveLow(at, between), InterleaveHigh(at, between)).Store(destination + 2 * i);
        }
        source += ChromaPlanePitch(samples);
        destination += ChromaPlanePitch(2 * samples);
    }
}

}  // namespace quarn

#include "formatters/simd/mixed_ycbcr.h"

#include "zef/pixel_layout.h"

namespace quarn::output {
namespace {

/// The runs of a row that keeps every second pixel and pair of one that is `pixels` long.
auto Halved(auto runAt, int pixels) {
    return [=](int x) {
        const LevelRun a = runAt(2 * x);
        const LevelRun b = 2 * x + kRunPixels < pixels ? runAt(2 * x + kRunPixels) : a;
        return LevelRun{EvenLanes(a.left, a.right), EvenLanes(b.left, b.right), EvenLanes(a.cb, b.cb),
                        EvenLanes(a.cr, b.cr)};
    };
}

auto Quartered(auto runAt, int pixels) { return Halved(Halved(runAt, pixels), pixels / 2); }

}  // namespace

void WriteMixedYuv8(const FormatterInfo_t& info, const MixedCall& call, DF_Resolution_t resolution) {
    const int shift = ReductionShift(resolution);
    if (!IsMixedChroma(info.chroma) || (shift == 0 && resolution != DF_Resolution_t::kFull)) return;
    const int pixels = MixedPixels(info);
    // Converted after the thinning, both pixels of a pair are corrected by the chroma that the pair keeps.
    const bool thinFirst = info.chroma == DF_ChromaSubSampling_t::k420Planes && call.request.chromaOnOddRows;
    const auto converted = [convert = MixedConverter(info)](auto runAt) {
        return [=](int x) { return convert(runAt(x)); };
    };

    MixedRows(info, call, pixels, resolution).ForEach([&](const MixedRow& row) {
        const auto source = [row](int x) { return LoadRun(row, x); };
        const auto write = [&](auto runAt) {
            WriteMixedRow(Yuv8Sink{}, info.componentOrder, runAt, pixels >> shift, row.dst);
        };
        if (resolution == DF_Resolution_t::kFull) return write(converted(source));
        if (resolution == DF_Resolution_t::kHalf) return write(Halved(converted(source), pixels));
        thinFirst ? write(converted(Quartered(source, pixels))) : write(Quartered(converted(source), pixels));
    });
}

}  // namespace quarn::output

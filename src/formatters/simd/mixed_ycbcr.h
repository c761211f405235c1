// The SSE2 writers of YCbCr from mixed planes. A chroma format that mixed planes cannot have writes nothing.
#pragma once

#include "formatters/simd/mixed_run.h"
#include "formatters/simd/yuv_sinks.h"
#include "zef/pixel_layout.h"

namespace quarn::output {

/// Takes a run to the host's colour space, if the formatter is set to convert.
class MixedConverter {
public:
    explicit MixedConverter(const FormatterInfo_t& info)
        : m_convert(conversion::DirectionTo(info.colorSpace)), m_enabled(info.convertTo709) {}

    LevelRun operator()(const LevelRun& run) const { return m_enabled ? m_convert(run) : run; }

private:
    conversion::VectorConverter<8> m_convert;
    bool m_enabled;
};

inline PixelRun Scaled(const LevelRun& run) { return {run.left << 6, run.right << 6, run.cb << 6, run.cr << 6}; }

/// Writes a row whose run at pixel x is `runAt(x)`. Every order but Y Cb Y Cr gives Cb Y Cr Y.
template <class Sink>
[[gnu::flatten]] void WriteMixedRow(const Sink sink, DF_ColorComponentOrder_t order, auto runAt, int pixels,
                                    uint8_t* dst) {
    using enum DF_ColorComponentOrder_t;
    WithOrder<Sink>(order == kYCbYCr ? kYCbYCr : kCbYCrY, [&](auto tag) {
        int x = 0;
        for (; x + kRunPixels <= pixels; x += kRunPixels) sink.Put(tag, dst + x * Sink::kPixelBytes, Scaled(runAt(x)));
        if (x < pixels) PutPart(sink, tag, dst + x * Sink::kPixelBytes, Scaled(runAt(x)), pixels - x);
    });
}

/// Reduced sizes keep every second or fourth pixel. An unknown resolution writes nothing.
void WriteMixedYuv8(const FormatterInfo_t& info, const MixedCall& call, DF_Resolution_t resolution);

/// Integer components are limited to 1..254 before the conversion, whose results may be 0 or 255.
template <class Encoding>
void WriteMixedWideYuv(const FormatterInfo_t& info, const MixedCall& call) {
    if (!IsMixedChroma(info.chroma)) return;
    const auto legal = [](Words levels) {
        return Encoding::kType == DF_ComponentType_t::kFloat
                   ? levels
                   : Clamp(levels, Words(kMinLegalLevel), Words(kMaxLegalLevel));
    };
    const MixedConverter convert(info);
    MixedRows(info, call, MixedPixels(info)).ForEach([&](const MixedRow& row) {
        const auto runAt = [=](int x) {
            const LevelRun run = LoadRun(row, x);
            return convert({legal(run.left), legal(run.right), legal(run.cb), legal(run.cr)});
        };
        WriteMixedRow(WideYuvSink<Encoding>(kAnyLevel), info.componentOrder, runAt, MixedPixels(info), row.dst);
    });
}

}  // namespace quarn::output

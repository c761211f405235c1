#include "formatters/reference/portable_sinks.h"

#include <algorithm>
#include <cstring>

#include "formatters/fixed_2_14.h"
#include "formatters/video_levels.h"

namespace quarn::portable {
namespace {

using enum DF_ComponentType_t;

/// Host memory need not be aligned.
template <class Component>
void Store(uint8_t* pixels, int index, Component component) {
    std::memcpy(pixels + index * sizeof component, &component, sizeof component);
}

uint8_t NearestByte(int level) { return static_cast<uint8_t>(std::min((level + 128) >> 8, 255)); }
uint8_t HighByte(int level) { return static_cast<uint8_t>(level >> 8); }
uint16_t Word(int level) { return static_cast<uint16_t>(level); }

int16_t FixedLuma(int level) { return FixedOfLuma(Word(level)); }

int16_t FixedChroma(int level) {
    constexpr int64_t kGain = C_S214_Mul_Const_1 + C_S214_Mul_Const_2;
    return static_cast<int16_t>((Word(level) * kGain - C_S214_Add_Const) >> 17);
}

float FloatOf(int level, reading::LevelScale scale) {
    return static_cast<float>(Word(level) - 256 * scale.zero) * (1 / scale.FloatGain());
}
float FloatLuma(int level) { return FloatOf(level, reading::kLumaScale); }
float FloatChroma(int level) { return FloatOf(level, reading::kChromaScale); }

}  // namespace

uint8_t RemainderByte(Pair pair, PairPositions at) {
    const auto bits = [](int level, int position) { return (level >> 6 & 3) << (2 * position); };
    return static_cast<uint8_t>(bits(pair.y0, at.y0) | bits(pair.cb, at.cb) | bits(pair.y1, at.y1) |
                                bits(pair.cr, at.cr));
}

void YCbCrSink::Put(HostRow row, int index, YCbCr left, YCbCr right) const {
    const Pair mean = {left.y, (left.cb + right.cb) / 2, right.y, (left.cr + right.cr) / 2};
    const auto store = [&](auto luma, auto cb, auto cr) {
        Store(row.pixels, 4 * index + m_at.y0, luma(left.y));
        Store(row.pixels, 4 * index + m_at.y1, luma(right.y));
        Store(row.pixels, 4 * index + m_at.cb, cb);
        Store(row.pixels, 4 * index + m_at.cr, cr);
    };
    const auto storeMeanLevel = [&](auto encode) { store(encode, encode(mean.cb), encode(mean.cr)); };
    // Signed chroma is averaged in its own scale, so that an integer mean leans towards grey.
    const auto storeMeanComponent = [&](auto luma, auto chroma) {
        const auto meanOf = [&](int a, int b) { return static_cast<decltype(chroma(a))>((chroma(a) + chroma(b)) / 2); };
        store(luma, meanOf(left.cb, right.cb), meanOf(left.cr, right.cr));
    };

    switch (m_type) {
        case kUChar: return storeMeanLevel(NearestByte);
        case k10Bit2_8: row.remainders[index] = RemainderByte(mean, m_at); return storeMeanLevel(HighByte);
        case kUShort2_14: return storeMeanComponent(FixedLuma, FixedChroma);
        case kFloat: return storeMeanComponent(FloatLuma, FloatChroma);
        default: return storeMeanLevel(Word);
    }
}

void RgbSink::Put(uint8_t* row, int x, Rgb levels) const {
    const int first = x * m_layout.components;
    const auto store = [&](auto encode, int opaque) {
        Store(row, first + m_layout.at.r, encode(levels.r));
        Store(row, first + m_layout.at.g, encode(levels.g));
        Store(row, first + m_layout.at.b, encode(levels.b));
        const auto alpha = static_cast<decltype(encode(0))>(m_style.opaque ? opaque : 0);
        if (m_layout.components == 4) Store(row, first + m_layout.alpha, alpha);
    };

    switch (m_type) {
        case kUChar: return store([this](int level) { return std::max(NearestByte(level), m_style.lowestByte); }, 0xFF);
        case kUShort2_14: return store(FixedLuma, kOne2_14);
        default: return store(Word, 0xFFFF);
    }
}

}  // namespace quarn::portable

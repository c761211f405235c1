/*
 * Encodes 16-bit levels as host components and stores them where the component order wants them.
 * Both sinks choose an encoder by component type, then write through Store, whose index counts
 * components rather than bytes. Nothing is kept between calls, so pairs and pixels can be written
 * in any order.
 */
#include "formatters/reference/portable_sinks.h"

#include <algorithm>
#include <array>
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

void StorePair(uint8_t* pixels, int index, PairPositions at, auto components) {
    // The array must be in the order y0, cb, y1, cr, whatever the order in memory, which `at`
    // decides.
    const auto [y0, cb, y1, cr] = components;
    Store(pixels, 4 * index + at.y0, y0);
    Store(pixels, 4 * index + at.cb, cb);
    Store(pixels, 4 * index + at.y1, y1);
    Store(pixels, 4 * index + at.cr, cr);
}

// Level 32896, or 128.5, becomes 129. Levels near 65535 would round to 256, hence the ceiling.
// There is no floor, so levels must not be negative.
uint8_t NearestByte(int level) { return static_cast<uint8_t>(std::min((level + 128) >> 8, 255)); }
// Cuts rather than rounds, because RemainderByte stores the next two bits. Level 0x80C0 gives byte
// 0x80 and remainder 3, together the ten-bit level 515.
uint8_t HighByte(int level) { return static_cast<uint8_t>(level >> 8); }
uint16_t Word(int level) { return static_cast<uint16_t>(level); }

int16_t FixedLuma(int level) { return FixedOfLuma(Word(level)); }

int16_t FixedChroma(int level) {
    constexpr int64_t kGain = C_S214_Mul_Const_1 + C_S214_Mul_Const_2;
    // The offset is subtracted at the scale of the product, before the shift, which rounds
    // negative results down.
    return static_cast<int16_t>((Word(level) * kGain - C_S214_Add_Const) >> 17);
}

float FloatOf(int level, reading::LevelScale scale) {
    // scale.zero is an 8-bit level, so it is multiplied by 256 first. Multiplying by the
    // reciprocal can differ from a division in the last bit.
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

void YCbCrSink::Put(HostRow row, int index, Pair pair) const {
    const auto store = [&](auto luma, auto chroma) {
        StorePair(row.pixels, index, m_at, std::array{luma(pair.y0), chroma(pair.cb), luma(pair.y1), chroma(pair.cr)});
    };
    // Only this type touches row.remainders, so callers with other types can leave it unset.
    if (m_type == k10Bit2_8) row.remainders[index] = RemainderByte(pair, m_at);
    switch (m_type) {
        case kUChar: return store(NearestByte, NearestByte);
        case k10Bit2_8: return store(HighByte, HighByte);
        case kUShort2_14: return store(FixedLuma, FixedChroma);
        case kFloat: return store(FloatLuma, FloatChroma);
        default: return store(Word, Word);
    }
}

void YCbCrSink::Put(HostRow row, int index, YCbCr left, YCbCr right) const {
    // Signed chroma is averaged in its own scale, so that an integer mean leans towards grey.
    const auto store = [&](auto luma, auto chroma) {
        // Encoded chroma of -3 and 0 gives -3 / 2 = -1, where a mean rounded down would give -2.
        const auto mean = [&](int a, int b) { return static_cast<decltype(chroma(a))>((chroma(a) + chroma(b)) / 2); };
        StorePair(row.pixels, index, m_at,
                  std::array{luma(left.y), mean(left.cb, right.cb), luma(right.y), mean(left.cr, right.cr)});
    };
    switch (m_type) {
        case kUShort2_14: return store(FixedLuma, FixedChroma);
        case kFloat: return store(FloatLuma, FloatChroma);
        // The other types average levels first, so the remainder bits of k10Bit2_8 come from the
        // mean itself.
        default: return Put(row, index, PairOf(left, right));
    }
}

void RgbSink::Put(uint8_t* row, int x, Rgb levels) const {
    const int first = x * m_layout.components;
    const auto store = [&](auto encode, int opaque) {
        Store(row, first + m_layout.at.r, encode(levels.r));
        Store(row, first + m_layout.at.g, encode(levels.g));
        Store(row, first + m_layout.at.b, encode(levels.b));
        // Takes the encoder's own type, because Store writes as many bytes as its argument has; a
        // plain int would overwrite neighbouring components.
        const auto alpha = static_cast<decltype(encode(0))>(m_style.opaque ? opaque : 0);
        if (m_layout.components == 4) Store(row, first + m_layout.alpha, alpha);
    };

    switch (m_type) {
        // The floor applies to colours only. With lowestByte at 1 a black component is stored as
        // 1, while transparent alpha stays 0.
        case kUChar: return store([this](int level) { return std::max(NearestByte(level), m_style.lowestByte); }, 0xFF);
        case kUShort2_14: return store(FixedLuma, kOne2_14);
        default: return store(Word, 0xFFFF);
    }
}

}  // namespace quarn::portable

/*
 * Reads eight interleaved RGB pixels at a time and stores them as separate rows of R, G and B, ten
 * bits wide and centred on zero. The base class drives the extraction, and ReadEightPixels
 * supplies its pixels. One transposition serves every component order and type; only the widening
 * and TenBitsOf depend on the type.
 */
#include "formatters/simd/compressed_rgb_input_formatters.h"

#include <cstring>

#include "formatters/component_positions.h"
#include "formatters/simd/simd_reader.h"
#include "zef/pixel_layout.h"

namespace quarn::reading {
namespace {

constexpr int kBits = 10;

Words TenBitsOf(DF_ComponentType_t type, Words x) {
    // Halving with a rounding average after a shift by 5 divides by 64 to the nearest, without an
    // addition that could overflow 16 bits.
    const auto rounded = [](Words level) { return Average(ShiftRightUnsigned(level, 5), Words::Zero()); };
    switch (type) {
        case DF_ComponentType_t::kUChar: return x << 2;
        // 65535 rounds up to 1024, one more than ten bits hold.
        case DF_ComponentType_t::kUShort10_6: return Min(rounded(x), Words((1 << kBits) - 1));
        // Scaling by 255/256 first takes 65535 to 65279 and then to 1020, the same level that
        // 8-bit 255 gets.
        case DF_ComponentType_t::kShort: return rounded(MulHighUnsigned(x, Words(255 << 8)));
        default: return TenBitsOfLowered(LoweredLevelsOfFixed(x, kLumaScale));
    }
}

}  // namespace

int SimdCompressedRgbInput::ExtractMBDataFromInterleavedData(const uint8_t* src, uint8_t* mbData, unsigned unused,
                                                             unsigned count, InPutFormattingStruct* request) {
    if (!HasRgbOrder()) return kFormatterNotSupported;
    return CompressedRgbInputFormatter::ExtractMBDataFromInterleavedData(src, mbData, unused, count, request);
}

void SimdCompressedRgbInput::ReadEightPixels(const uint8_t* pixels, const RgbRows& to) const {
    // Each pixel is loaded as eight bytes, which may be more than the row has left.
    const bool bytes = m_rules.type == DF_ComponentType_t::kUChar;
    const size_t pixelBytes = ComponentsPerPixel(m_info.componentOrder) * (bytes ? 1 : 2);
    // With three-byte pixels the last load covers bytes 21 to 28 of a 24-byte row, so it must read
    // from this larger buffer.
    std::array<uint8_t, kRowSamples * sizeof(uint64_t)> copy{};
    std::memcpy(copy.data(), pixels, kRowSamples * pixelBytes);

    WordBlock byPixel;
    for (int x = 0; x < kRowSamples; ++x) {
        const Bytes pixel = Bytes::LoadLow(&copy[x * pixelBytes]);
        byPixel[x] = bytes ? WidenLow(pixel) : As<Words>(pixel);
    }
    // Vector i now holds component i of all eight pixels. Positions past the last component hold
    // leftovers of the next pixel and are not stored.
    const WordBlock byPosition = Transpose(byPixel);

    const auto store = [&](int position, int16_t* row) {
        (TenBitsOf(m_rules.type, byPosition[position]) - Words(MidLevel(kBits))).Store(row);
    };
    const RgbPositions at = RgbPositionsOf(m_info.componentOrder);
    store(at.r, to.r);
    store(at.g, to.g);
    store(at.b, to.b);
}

}  // namespace quarn::reading

// A naive model of the SSE2 writers' pixels, one component at a time, and a host picture to compare them in.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>

#include "factory/factory.h"
#include "support/guarded_buffer.h"
#include "zef/pixel_layout.h"

namespace quarn::output_model {

using Type = DF_ComponentType_t;
using Order = DF_ColorComponentOrder_t;
using Chroma = DF_ChromaSubSampling_t;
using FieldOrder = DF_BufferFieldOrder_t;
using Values = std::vector<int>;

// Describes what the host wants to receive. InfoFor translates it into writer settings, and the
// model functions take it to choose component order and type.
struct Format {
    Type type;
    Order order;
    bool rec709 = false;  ///< The host's colour space, or for RGB the matrix.

    bool IsRgb() const { return IsAlphaRgb(order) || order == Order::kRgb || order == Order::kBgr; }
    std::string Name() const {
        return "type " + std::to_string(static_cast<int>(type)) + " order " + std::to_string(static_cast<int>(order)) +
               (rec709 ? " 709" : " 601");
    }
};

// Gives 38 formats, 19 for either value of rec709. Float comes only as YCbCr, kShort only as RGB,
// and V210 in a single order, and tests that branch on the type count on this.
inline std::vector<Format> AllFormats() {
    std::vector<Format> formats;
    for (const bool rec709 : {false, true}) {
        for (const Type type : {Type::kUChar, Type::k10Bit2_8, Type::kUShort2_14, Type::kUShort10_6, Type::kFloat}) {
            for (const Order order : {Order::kCbYCrY, Order::kYCbYCr}) formats.push_back({type, order, rec709});
        }
        formats.push_back({Type::kV210, Order::kCbYCrY, rec709});
        for (const Type type : {Type::kUChar, Type::kShort, Type::kUShort2_14, Type::kUShort10_6}) {
            for (const Order order : {Order::kArgb, Order::kBgra}) formats.push_back({type, order, rec709});
        }
    }
    return formats;
}

// Leaves pitch, matrix index and mixedPlanarStep alone, so a test that needs them has to assign
// them afterwards.
inline FormatterInfo_t InfoFor(const Format& format, Chroma chroma, int width, int height) {
    const auto ycbcr = format.rec709 ? DF_ColorSpace_t::kYCbCr709 : DF_ColorSpace_t::kYCbCr601;
    FormatterInfo_t info;
    info.chroma = chroma;
    info.fieldOrder = FieldOrder::kInterleavedUpper;
    info.componentOrder = format.order;
    info.resolution = DF_Resolution_t::kFull;
    info.colorSpace = format.IsRgb() ? DF_ColorSpace_t::kRgb : ycbcr;
    info.frameWidth = width;
    info.frameHeight = height;
    info.layout = chroma == Chroma::k422 ? MacroblockLayout::k50Mbps : MacroblockLayout::k25Mbps;
    // Conversion applies to YCbCr output only. For RGB the same flag picks the matrix through
    // rec601Matrix instead.
    info.convertTo709 = format.rec709 && !format.IsRgb();
    info.rec601Matrix = !format.rec709;
    return info;
}

enum class Input { kPlain, kTenBits, kCodedRgb };

inline auto NewUnconfiguredWriter(Type type, const FormatterInfo_t& info, bool baseline, Input input) {
    // The factory is gone when this function returns, so the writer is used without it from then
    // on.
    Factory factory;
    factory.SetBaseline(baseline ? _zefBool::kTrue : _zefBool::kFalse);
    factory.SetCompressedRGB(input == Input::kCodedRgb ? _zefBool::kTrue : _zefBool::kFalse);
    const bool tenBits = input == Input::kTenBits;
    const bool reduced = info.resolution != DF_Resolution_t::kFull;
    // With ten-bit input at a reduced size the type asked for is replaced by kUShort, and the
    // caller's type has no effect.
    return factory.NewCDCTOutputFormatter(tenBits && reduced ? Type::kUShort : type, info.resolution,
                                          tenBits ? _zefBool::kTrue : _zefBool::kFalse, info.colorSpace);
}

inline auto NewWriter(Type type, const FormatterInfo_t& info, bool baseline = false, Input input = Input::kPlain) {
    auto writer = NewUnconfiguredWriter(type, info, baseline, input);
    // EXPECT and not ASSERT, because ASSERT can only return from a void function. After a failure
    // here the test goes on with the writer as it is.
    EXPECT_EQ(writer->OutputDataFormatSetParameters(&info), kFormatterOk);
    return writer;
}

/// Every SSE2 class, and the portable one of V210.
inline void ForEachWriter(auto check) {
    for (const Format& format : AllFormats()) {
        SCOPED_TRACE(format.Name());
        check(format, false);
        SCOPED_TRACE("portable");
        if (format.type == Type::kV210) check(format, true);
    }
}

/// A misaligned picture with an odd pitch. Its lines are numbered as stored, `gap` bytes lying before line `split`.
class HostPicture {
public:
    // With a split the picture has two fields of `split` lines, and `lines` is not used. A field
    // holds its two-bit lines first, if the type has them, then its byte lines and then the gap.
    // The extra 12 bytes of pitch for k10Bit2_8 keep a row length that divides by four divisible,
    // as the two-bit pitch is a quarter of it.
    HostPicture(const Format& format, int width, int lines, int split = 0, int gap = 0)
        : m_type(format.type),
          m_pitch(PackedRowBytes(format.type, format.order, width) + (format.type == Type::k10Bit2_8 ? 12 : 7)),
          m_fieldLines(split != 0 ? split : lines),
          m_twoBitBytes(format.type == Type::k10Bit2_8 ? m_fieldLines * (m_pitch / 4) : 0),
          m_fieldBytes(m_twoBitBytes + m_fieldLines * m_pitch + gap),
          m_bytes((split != 0 ? 2 : 1) * m_fieldBytes, 3) {}

    int Pitch() const { return m_pitch; }
    uint8_t* Line(int n) { return Field(n) + m_twoBitBytes + n % m_fieldLines * m_pitch; }
    uint8_t* TwoBitLine(int n) { return Field(n) + n % m_fieldLines * (m_pitch / 4); }

    /// Stores components from index `first` of a line on; floats come as their bits.
    void Put(int line, int first, const Values& components) {
        for (const int value : components) Put(line, first++, value);
    }

    ::testing::AssertionResult Equals(const HostPicture& other) const {
        if (!m_bytes.GuardsIntact()) return ::testing::AssertionFailure() << "written outside the buffer";
        const auto [mine, theirs] =
            std::mismatch(m_bytes.data(), m_bytes.data() + m_bytes.size(), other.m_bytes.data());
        const size_t at = mine - m_bytes.data();
        if (at == m_bytes.size()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "byte " << at << " (pitch " << m_pitch << ") is " << int{*mine} << ", not " << int{*theirs};
    }

private:
    uint8_t* Field(int line) { return m_bytes.data() + line / m_fieldLines * m_fieldBytes; }

    // Writes the lowest bit first and leaves the neighbouring bits alone, so fields can share a
    // byte and be stored in any order.
    static void PutBits(uint8_t* bytes, int firstBit, int count, int value) {
        for (int bit = 0; bit < count; ++bit) {
            uint8_t& byte = bytes[(firstBit + bit) / 8];
            const int shift = (firstBit + bit) % 8;
            byte = (byte & ~(1 << shift)) | (value >> bit & 1) << shift;
        }
    }

    void Put(int line, int index, int value) {
        if (m_type == Type::kV210) {
            // Three components share a 32-bit word. The third is written with 12 bits, which
            // clears the two spare bits at the top: index 5 covers bits 52 to 63, the end of the
            // second word.
            PutBits(Line(line), index / 3 * 32 + index % 3 * 10, index % 3 == 2 ? 12 : 10, value);
        } else if (m_type == Type::k10Bit2_8) {
            // The upper eight bits go to the byte plane and the lower two to the other one: 679 is
            // stored as 169 and 3.
            Line(line)[index] = value >> 2;
            PutBits(TwoBitLine(line), 2 * index, 2, value);
        } else {
            std::memcpy(Line(line) + index * BytesPerComponent(m_type), &value, BytesPerComponent(m_type));
        }
    }

    Type m_type;
    // Each of these is computed from the ones before it, and m_bytes from m_fieldBytes, so the
    // order of declaration must stay.
    int m_pitch, m_fieldLines, m_twoBitBytes, m_fieldBytes;
    GuardedBuffer m_bytes;
};

template <class T>
uint8_t* BytesOf(std::vector<T>& values, size_t first = 0) {
    // Counts `first` in elements: 3 in a vector of 16-bit values is 6 bytes in. The pointer holds
    // until the vector reallocates.
    return reinterpret_cast<uint8_t*>(values.data() + first);
}

// Points into the picture, which has to outlive the request. Without a two-bit plane both pointers
// are the same.
inline OutPutFormattingStruct RequestFor(HostPicture& picture) {
    return {.pTwoBitPlane = picture.TwoBitLine(0), .pEightBitPlane = picture.Line(0)};
}

/// The stored line of a picture row, or -1.
inline int StoredLine(FieldStorage storage, int row, int height) {
    const bool upper = row % 2 == 0;
    if (storage == FieldStorage::kFrame) return row;
    if (HoldsOneField(storage)) return upper == (storage == FieldStorage::kUpperOnly) ? row / 2 : -1;
    return row / 2 + (upper == (storage == FieldStorage::kUpperFirst) ? 0 : height / 2);
}

/// A row of 4:2:2 samples at any one scale.
struct Row {
    Values y, cb, cr;

    Row Mapped(auto map) const {
        Row row = *this;
        for (Values* plane : {&row.y, &row.cb, &row.cr}) std::ranges::transform(*plane, plane->begin(), map);
        return row;
    }
};

// Keeps one sample in `factor` and averages nothing. Luma and chroma are thinned alike, so 16 luma
// and 8 Cb samples become 4 and 2 with a factor of 4, and the row is still 4:2:2.
inline Row Thinned(const Row& row, size_t factor) {
    const auto thin = [&](const Values& all) {
        Values kept;
        for (size_t i = 0; i < all.size(); i += factor) kept.push_back(all[i]);
        return kept;
    };
    return {thin(row.y), thin(row.cb), thin(row.cr)};
}

/// Rich in 0 and 255. Its block ends with its last byte, so that the sanitizer sees any overrun.
inline std::vector<uint8_t> NoisePlane(size_t size, int seed) {
    // Drawing beyond both ends and clamping afterwards is what makes the extremes frequent.
    const Values levels = RandomValues<int>(size, -15, 270, seed);
    std::vector<uint8_t> plane(size);
    std::ranges::transform(levels, plane.begin(), [](int level) { return std::clamp(level, 0, 255); });
    return plane;
}

// Reads both chroma offsets before it overwrites them, and applies one pair to two luma samples,
// so luma needs twice the length of chroma. At 8 bits, 100, 200, 60 has offsets 72 and -68 and
// becomes 106, 194, 64. Limiting is to the full range of the bit depth, not to video levels.
inline Row ConvertedTo709(Row row, int bits) {
    const auto limit = [&](int value) { return std::clamp(value, 0, (1 << bits) - 1); };
    for (size_t i = 0; i < row.cb.size(); ++i) {
        const int u = row.cb[i] - (1 << (bits - 1));
        const int v = row.cr[i] - (1 << (bits - 1));
        for (const size_t x : {2 * i, 2 * i + 1}) row.y[x] = limit(row.y[x] - ((15145 * u + 27255 * v + 65536) >> 17));
        row.cb[i] = limit(row.cb[i] + ((4886 * u + 30046 * v + 131072) >> 18));
        row.cr[i] = limit(row.cr[i] + ((19674 * u + 6639 * v + 131072) >> 18));
    }
    return row;
}

/// From a level with eight fraction bits.
inline int YCbCrComponent(Type type, int level, bool luma) {
    switch (type) {
        case Type::kUChar: return std::clamp((level + 128) >> 8, 1, 254);
        case Type::kUShort10_6: return level;
        case Type::kUShort2_14:
            // Maps luma 16 to 0 and 235 to 16384. The chroma product needs 64 bits: 255 * 256 *
            // 37449 is already more than an int holds.
            return luma ? (level * 1197 - 4900743) >> 12 : static_cast<int>((level * 37449LL - 1227067392) >> 17);
        case Type::kFloat:
            // Multiplies by a rounded reciprocal. A division could differ in the last bit, and
            // floats are compared by their bits. Luma 16 to 235 becomes 0 to 1, chroma 16 to 240
            // becomes -0.5 to 0.5.
            return std::bit_cast<int>(static_cast<float>(level - (luma ? 4096 : 32768)) *
                                      (1 / (luma ? 56064.F : 57344.F)));
        default: return level >> 6;
    }
}

inline Values YCbCrComponents(const Format& format, const Row& levels) {
    Values out;
    for (size_t x = 0; x < levels.y.size(); ++x) {
        const int luma = YCbCrComponent(format.type, levels.y[x], true);
        // Even pixels carry Cb and odd ones Cr, both from the pair x / 2.
        const int chroma = YCbCrComponent(format.type, (x % 2 == 0 ? levels.cb : levels.cr)[x / 2], false);
        out.push_back(format.order == Order::kYCbYCr ? luma : chroma);
        out.push_back(format.order == Order::kYCbYCr ? chroma : luma);
    }
    return out;
}

/// R, G and B at the scale of the arguments, with the mean of the terms of two centred chroma pairs.
inline std::array<int, 3> RgbOf(bool rec709, int luma, int cbSum, int crSum, int most) {
    const std::array<int64_t, 4> k =
        rec709 ? std::array<int64_t, 4>{25226, 3001, 7499, 29724} : std::array<int64_t, 4>{22458, 5512, 11439, 28384};
    const auto finish = [&](int64_t term) {
        return std::clamp(static_cast<int>((luma * 16384 + term + 8192) >> 14), 0, most);
    };
    return {finish(crSum * k[0] >> 1), finish(-((cbSum * k[1] + crSum * k[2]) >> 1)), finish(cbSum * k[3] >> 1)};
}

/// From a level with eight fraction bits; the 16-bit type stays as it is.
inline int RgbComponent(Type type, int level) {
    switch (type) {
        // The limit keeps the rounding from reaching 256: 65407 + 128 is 65535, which still gives
        // 255.
        case Type::kUChar: return (std::min(level, 65407) + 128) >> 8;
        case Type::kUShort10_6: return level & 0xFFC0;
        // Drops the lowest bit of the level before scaling, so 4096 and 4097 both become 0.
        case Type::kUShort2_14: return ((level >> 1) * 1197 * 2 - 4900743) >> 12;
        default: return level;
    }
}

inline void AppendRgb(Values& out, const Format& format, std::array<int, 3> levels) {
    // Opaque alpha skips RgbComponent. It therefore keeps its low six bits in the 10.6 type, and a
    // byte picture stores just its low byte, 255.
    const int alpha = format.type == Type::kUShort2_14 ? 16384 : 0xFFFF;
    const int r = RgbComponent(format.type, levels[0]);
    const int g = RgbComponent(format.type, levels[1]);
    const int b = RgbComponent(format.type, levels[2]);
    for (const int value : format.order == Order::kArgb ? Values{alpha, r, g, b} : Values{b, g, r, alpha})
        out.push_back(value);
}

}  // namespace quarn::output_model

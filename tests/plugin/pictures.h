// Packed pictures in any pixel format, a scene to fill them with, and a fixture that takes them through the bundle.
#pragma once

#include <gtest/gtest.h>

#include <bit>

#include "dv_component/format_tables.h"
#include "host/bundle.h"
#include "host/data_format.h"
#include "support/guarded_buffer.h"
#include "support/source_picture.h"

namespace quarn {

using Bytes = std::vector<uint8_t>;

/// What a picture holds, whatever raster it lies in.
struct Pixels {
    int frameLines = 480;
    DF_ComponentType_t type = DF_ComponentType_t::kUChar;
    DF_ColorComponentOrder_t order = DF_ColorComponentOrder_t::kCbYCrY;
    DF_ColorSpace_t space = IsAlphaRgb(order) ? DF_ColorSpace_t::kRgb : DF_ColorSpace_t::kYCbCr601;
    DF_Resolution_t resolution = DF_Resolution_t::kFull;
    bool oddLines = false;  ///< The field that a reduced picture is made from.

    auto operator<=>(const Pixels&) const = default;

    int Reduction() const { return static_cast<int>(resolution); }
    int Width() const { return 720 / Reduction(); }
    int Lines() const { return frameLines / Reduction(); }
    int RowBytes() const { return PackedRowBytes(type, order, Width()); }
    int RemainderRowBytes() const { return type == DF_ComponentType_t::k10Bit2_8 ? RowBytes() / 4 : 0; }
    size_t Size() const { return Lines() * (RemainderRowBytes() + RowBytes()); }
    /// Where a row starts; the rows of remainders come before them all.
    size_t RowAt(int line) const { return Lines() * RemainderRowBytes() + line * RowBytes(); }

    /// The host's format for just these pixels, top to bottom.
    UncompInfo_t PackedFormat(const CompInfo_t& format) const {
        using enum DF_BufferFieldOrder_t;
        UncompInfo_t picture = host::PlainPictureFormat(format);
        picture.colorSpace = space;
        picture.componentOrder = order;
        picture.componentType = type;
        picture.resolution = resolution;
        if (Reduction() > 1) picture.fieldOrder = oddLines ? kUpperOnly : kLowerOnly;
        return picture;
    }
};

inline int FrameLines(const CompInfo_t& format) { return format.storedHeight * format.numFields; }

/// `level` gives 8-bit levels, with any fraction.
inline Bytes DrawPicture(const Pixels& pixels, const PixelFunction& level) {
    const auto picture = SourcePicture::OfLevels({pixels.type, pixels.order}, {pixels.Width(), pixels.Lines()}, level);
    return {picture.data(), picture.data() + pixels.Size()};
}

/// Waves that DV codes almost without loss and that stay within RGB. The two fields differ in brightness.
inline double SceneLevel(double x, double y, bool oddLine, int component, DF_ColorSpace_t space) {
    const auto wave = [](double cycles) {
        const double phase = 2 * (cycles - static_cast<int>(cycles)) - 1;
        return 4 * phase * (1 - std::abs(phase));
    };
    const double luma = 125 + 25 * wave(x / 90) + 20 * wave(y / 70 + x / 400) + (oddLine ? 8 : -8);
    const double cb = 22 * wave(x / 290 + y / 470), cr = 22 * wave(9 + x / 330 - y / 410);
    if (space == DF_ColorSpace_t::kYCbCr601) return std::array{luma, 128 + cb, 128 + cr}[component];

    constexpr double kChromaScale = 219.0 / 224;
    const double red = luma + 1.402 * kChromaScale * cr, blue = luma + 1.772 * kChromaScale * cb;
    const double green = (luma - 0.299 * red - 0.114 * blue) / 0.587;
    if (space == DF_ColorSpace_t::kRgb) return std::array{red, green, blue}[component];

    const double luma709 = 0.2126 * red + 0.7152 * green + 0.0722 * blue;
    return std::array{luma709, 128 + (blue - luma709) / (1.8556 * kChromaScale),
                      128 + (red - luma709) / (1.5748 * kChromaScale)}[component];
}

inline Bytes DrawScene(const Pixels& pixels) {
    const int n = pixels.Reduction();
    const double rounding = pixels.type == DF_ComponentType_t::kUChar ? 0.5 : 0;
    return DrawPicture(pixels, [&](int x, int y, int component) {
        // A reduced sample lies at the centre of the columns, and of the lines of one field, that it stands for.
        const int line = n == 1 ? y : n * y + pixels.oddLines;
        return SceneLevel(n * x + (n - 1) / 2.0, line + n / 4, line % 2, component, pixels.space) + rounding;
    });
}

/// The stored value of a picture's component number `index`, counted from its first.
inline double ComponentAt(const Pixels& pixels, const Bytes& picture, size_t index) {
    const auto word = [&](size_t at) { return picture[2 * at] | picture[2 * at + 1] << 8; };
    switch (pixels.type) {
        using enum DF_ComponentType_t;
        case kUChar: return picture[index];
        case kUShort2_14: return static_cast<int16_t>(word(index));
        case k10Bit2_8: return picture[pixels.RowAt(0) + index] << 2 | (picture[index / 4] >> index % 4 * 2 & 3);
        case kV210: return (word(index / 3 * 2) | (word(index / 3 * 2 + 1) & 0x3FFF) << 16) >> index % 3 * 10 & 0x3FF;
        case kFloat: return std::bit_cast<float>(word(2 * index) | word(2 * index + 1) << 16);
        default: return word(index);
    }
}

/// Whether no colour component differs by more than `levels` 8-bit levels. Any alpha of `actual` must be
/// opaque, but for half-size RGB, where it is zero.
inline testing::AssertionResult IsNear(const Pixels& pixels, const Bytes& actual, const Bytes& expected, int levels) {
    if (actual.size() != expected.size()) return testing::AssertionFailure() << actual.size() << " bytes";
    const SourceFormat format{pixels.type, pixels.order};
    const double tolerance = StoredValue(format, 16 + levels, 0) - StoredValue(format, 16, 0);
    using enum DF_ComponentType_t;
    const int opaque = pixels.type == kUChar ? 0xFF : pixels.type == kUShort2_14 ? 1 << 14 : 0xFFFF;
    const int alpha = pixels.Reduction() == 1 ? opaque : 0;
    const size_t alphaAt = !format.IsRgb() ? 4 : pixels.order == DF_ColorComponentOrder_t::kArgb ? 0 : 3;

    const size_t perRow = pixels.Width() * ComponentsPerPixel(pixels.order), count = perRow * pixels.Lines();
    for (size_t n = 0; n < count; ++n) {
        const bool isAlpha = n % 4 == alphaAt;
        const double is = ComponentAt(pixels, actual, n), shouldBe = isAlpha ? alpha : ComponentAt(pixels, expected, n);
        if (!(std::abs(is - shouldBe) <= (isAlpha ? 0 : tolerance))) {
            return testing::AssertionFailure()
                   << "component " << n % perRow << " of line " << n / perRow << " is " << is << ", not " << shouldBe;
        }
    }
    return testing::AssertionSuccess();
}

/// In 8-bit levels: what coding and subsampling take from the scene. RGB multiplies the error of the chroma.
inline int CodingLoss(const Pixels& pixels) { return IsAlphaRgb(pixels.order) ? 8 : 4; }

/// One codec of the loaded bundle, negotiated afresh for every frame.
class PictureTest : public testing::Test {
protected:
    Bytes Encode(const CompInfo_t& format, const UncompInfo_t& picture, const host::Buffer& in) {
        GuardedBuffer frame(format.maxCompressedFrameSize);
        EXPECT_EQ(m_codec.Negotiate(picture, format), kCMSuccess);
        EXPECT_EQ(m_codec.Execute(in, {frame.data(), frame.size()}), kCMSuccess) << m_bundle.TakeMessages();
        EXPECT_TRUE(frame.GuardsIntact());
        return {frame.data(), frame.data() + frame.size()};
    }

    Bytes Encode(const CompInfo_t& format, const Pixels& pixels, const Bytes& picture) {
        GuardedBuffer aligned(picture.size());
        std::ranges::copy(picture, aligned.data());
        return Encode(format, pixels.PackedFormat(format), {aligned.data(), aligned.size()});
    }

    void Decode(const CompInfo_t& format, Bytes frame, bool filter, const UncompInfo_t& picture,
                const host::Buffer& out) {
        EXPECT_EQ(m_codec.Negotiate(format, picture), kCMSuccess);
        EXPECT_EQ(m_codec.Execute({.data = frame.data(), .size = frame.size(), .chromaFilter = filter}, out),
                  kCMSuccess)
            << m_bundle.TakeMessages();
    }

    Bytes Decode(const CompInfo_t& format, const Bytes& frame, const Pixels& pixels, bool filter = false) {
        Bytes picture(pixels.Size());
        Decode(format, frame, filter, pixels.PackedFormat(format), {picture.data(), picture.size()});
        return picture;
    }

    host::Bundle m_bundle{DV_BUNDLE_PATH};
    host::Codec m_codec = m_bundle.CreateCodec();
};

}  // namespace quarn

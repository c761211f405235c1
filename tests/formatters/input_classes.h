// Every input formatter class, as the factory makes it, and what each should make of a pixel.
#pragma once

#include <gmock/gmock.h>

#include <ostream>

#include "support/source_picture.h"

namespace quarn::input_test {

using Type = DF_ComponentType_t;
using Order = DF_ColorComponentOrder_t;
using Chroma = DF_ChromaSubSampling_t;
using FieldOrder = DF_BufferFieldOrder_t;
using Samples = std::vector<int16_t>;

// Fills a buffer before a read, so that samples the formatter skipped can be recognised. Its
// value, 31354, is far above the highest ceiling the tests set, which is 2000.
inline constexpr int16_t kUnwritten = 0x7A7A;

// The choices that select a formatter class, kept as an aggregate so that tables of cases can list
// it in braces. The component order does not reach the factory; it takes effect through the
// settings.
struct InputClass {
    SourceFormat format;
    bool portable = false;
    bool compressedRgb = false;

    bool Is(Type type, bool rgb) const { return format.type == type && format.IsRgb() == rgb; }

    // The result is null for a combination the factory does not know, such as YCbCr in full-scale
    // words.
    std::unique_ptr<CDCTInputFormatter> New() const {
        Factory factory;
        factory.SetBaseline(portable ? _zefBool::kTrue : _zefBool::kFalse);
        factory.SetCompressedRGB(compressedRgb ? _zefBool::kTrue : _zefBool::kFalse);
        return factory.NewCDCTInputFormatter(format.type,
                                             format.IsRgb() ? DF_ColorSpace_t::kRgb : DF_ColorSpace_t::kYCbCr601);
    }

    // Use this with known combinations only, since the pointer is dereferenced without a check.
    std::unique_ptr<CDCTInputFormatter> New(const FormatterInfo_t& info) const {
        auto formatter = New();
        EXPECT_EQ(formatter->InputDataFormatSetParameters(&info), kFormatterOk);
        return formatter;
    }

    /// The studio-range formula, on a picture of 8-bit levels.
    double Expected(const PixelFunction& level, int x, int y, int component) const {
        // YCbCr levels pass through as stored. RGB goes through the 601 matrix: red at 235 over 16
        // gives a luma of 81.5, and Cr = 128 + 224 / 219 * 153.5 / 1.402 = 240.
        if (!format.IsRgb()) return level(x, y, component);
        const double r = level(x, y, 0), g = level(x, y, 1), b = level(x, y, 2);
        const double luma = 0.299 * r + 0.587 * g + 0.114 * b;
        if (component == 0) return luma;
        return 128 + 224.0 / 219 * (component == 1 ? (b - luma) / 1.772 : (r - luma) / 1.402);
    }

    /// The portable class takes a full-scale word to the nearest 256th, which can be a level too high.
    double Tolerance() const { return !format.IsRgb() ? 0 : portable && format.type == Type::kShort ? 1.55 : 0.55; }
};

inline std::ostream& operator<<(std::ostream& out, const InputClass& input) {
    return out << (input.portable ? "portable" : "SSE2") << " type " << static_cast<int>(input.format.type) << " order "
               << static_cast<int>(input.format.order);
}

// V210 appears in one order, and full-scale words appear as RGB only. Classes for coded RGB are
// not in the list.
inline std::vector<InputClass> AllInputClasses() {
    std::vector<InputClass> classes;
    for (const bool portable : {false, true}) {
        for (const Type type : {Type::kUChar, Type::kUShort10_6, Type::kUShort2_14, Type::k10Bit2_8, Type::kFloat}) {
            for (const Order order : {Order::kYCbYCr, Order::kCbYCrY}) classes.push_back({{type, order}, portable});
        }
        classes.push_back({{Type::kV210, Order::kCbYCrY}, portable});
        for (const Type type : {Type::kUChar, Type::kUShort10_6, Type::kUShort2_14, Type::kShort}) {
            for (const Order order : {Order::kArgb, Order::kBgra}) classes.push_back({{type, order}, portable});
        }
    }
    return classes;
}

/// A packed frame, and both orders of separate fields with a padded pitch and a gap that leave rows unaligned.
inline std::vector<SourceGeometry> Geometries(int width = 80) {
    // Tests pick entries by index, so their order matters: entry 2 is the one with the upper field
    // first, padding and a gap.
    return {{.width = width},
            {.width = width, .fieldOrder = FieldOrder::kProgressive, .padding = 7},
            {.width = width, .fieldOrder = FieldOrder::kSeparateUpperFirst, .padding = 12, .gap = 33},
            {.width = width, .fieldOrder = FieldOrder::kSeparateLowerFirst, .gap = 6}};
}

// The buffer must have room for the class's own distance between macroblocks, which can exceed the
// samples it writes. A failed read is reported, but the buffer is still returned.
inline Samples ReadMacroblocks(CDCTInputFormatter& formatter, InPutFormattingStruct request, unsigned count = 1,
                               size_t bufferSamples = kMacroblockSamples) {
    Samples samples(bufferSamples, kUnwritten);
    EXPECT_EQ(formatter.ExtractMBDataFromInterleavedData(
                  request.pEightBitPlane, reinterpret_cast<uint8_t*>(samples.data()), 0, count, &request),
              kFormatterOk);
    return samples;
}

inline PixelFunction Flat(double a, double b, double c) {
    return [=](int, int, int component) { return component == 0 ? a : component == 1 ? b : c; };
}

}  // namespace quarn::input_test

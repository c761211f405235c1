// A naive model of the portable writers' pixels, and those writers as the factory makes them.
#pragma once

#include "formatters/output_model.h"

namespace quarn::output_model::portable {

/// V210 has its tests with its SSE2 twin.
inline std::vector<Format> Formats() {
    std::vector<Format> formats = AllFormats();
    std::erase_if(formats, [](const Format& format) { return format.type == Type::kV210; });
    return formats;
}

inline auto NewUnconfigured(Input input, Type type, const FormatterInfo_t& info) {
    return NewUnconfiguredWriter(type, info, true, input);
}

inline auto New(Input input, Type type, const FormatterInfo_t& info) { return NewWriter(type, info, true, input); }

/// From levels with eight fraction bits.
inline Values YCbCrRow(const Format& format, const Row& levels) {
    if (format.type != Type::kUChar) return YCbCrComponents(format, levels);
    return YCbCrComponents({Type::kUShort10_6, format.order},
                           levels.Mapped([](int level) { return std::min((level + 128) >> 8, 255); }));
}

/// `pixelAt(x)` gives R, G and B at `bits` bits. Only 8-bit arithmetic reaches the byte 0.
inline Values RgbRow(const Format& format, int width, int bits, auto pixelAt) {
    const auto component = [&](int value) {
        const int level = std::clamp(value, 0, (1 << bits) - 1) << (16 - bits);
        if (format.type == Type::kUChar) return std::clamp((level + 128) >> 8, bits == 8 ? 0 : 1, 255);
        return format.type == Type::kUShort2_14 ? (level * 1197 - 4900743) >> 12 : level;
    };
    Values out;
    for (int x = 0; x < width; ++x) {
        const std::array<int, 3> rgb = pixelAt(x);
        Values pixel = {0, component(rgb[0]), component(rgb[1]), component(rgb[2])};
        if (format.order == Order::kBgra) std::ranges::reverse(pixel);
        out.insert(out.end(), pixel.begin(), pixel.end());
    }
    return out;
}

/// Odd pixels take the mean with the next pair's chroma, but for each sixteenth and the last.
inline Values RgbRowOf422(const Format& format, const Row& row, int bits, int rounding) {
    const int width = static_cast<int>(row.y.size());
    return RgbRow(format, width, bits, [&](int x) {
        const int next = x % 16 == 15 || x == width - 1 ? x / 2 : (x + 1) / 2;
        const auto twice = [&](const Values& c) { return (c[x / 2] + c[next] + rounding) / 2 * 2 - (1 << bits); };
        return RgbOf(format.rec709, row.y[x], twice(row.cb), twice(row.cr), (1 << bits) - 1);
    });
}

inline Values MacroblockComponents(const Format& format, const Row& samples) {
    if (format.IsRgb()) return RgbRowOf422(format, samples.Mapped([](int s) { return s >> 4; }), 10, 1);
    return YCbCrRow(format, samples.Mapped([](int s) { return 4 * s; }));
}

}  // namespace quarn::output_model::portable

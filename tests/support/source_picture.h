// A host picture of any pixel type and field order, laid out naively, for the input formatters to read.
#pragma once

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "factory/factory.h"
#include "zef/pixel_layout.h"

namespace quarn {

// Builds a synthetic picture in a chosen pixel type, component order and field layout, and
// describes it to an input formatter. A function of position and component supplies the values,
// either as stored or as 8-bit levels that are converted first. The constructor sizes the buffer
// and writes it sample by sample; the parameters and requests are then derived from the same
// format, geometry and pitch. Requests point into the picture's own buffer, so it must outlive
// them.
struct SourceFormat {
    DF_ComponentType_t type;
    DF_ColorComponentOrder_t order;

    bool IsRgb() const { return !IsPacked422(order); }
};

struct SourceGeometry {
    int width = 80;
    int height = 32;
    DF_BufferFieldOrder_t fieldOrder = DF_BufferFieldOrder_t::kInterleavedUpper;
    int padding = 0;  ///< Bytes after each row; without any, the formatter is told no pitch.
    // Bytes between the end of the first stored field and the start of the second; it moves no
    // sample when the fields are interleaved.
    int gap = 0;
};

/// The value of component 0, 1 or 2 (Y, Cb, Cr or R, G, B) of a pixel.
using PixelFunction = std::function<double(int x, int y, int component)>;

/// A level in 16..235 that depends on all three coordinates.
inline double PositionCode(int x, int y, int component) {
    // Unsigned products wrap, and the shift drops the lowest bits, which depend only on the low
    // bits of the coordinates. The remainder is 0..219, hence 16..235.
    return 16 + (((x + 1) * 2654435761U ^ (y + 1) * 2246822519U ^ (component + 1) * 3266489917U) >> 9) % 220;
}

/// What a format stores for an 8-bit level.
inline double StoredValue(SourceFormat format, double level, int component) {
    // Luma and RGB map 16 to 0 and 235 to 1; chroma is centred, so 128 gives 0 and 240 gives 0.5.
    const double unit = component == 0 || format.IsRgb() ? (level - 16) / 219 : (level - 128) / 224;
    switch (format.type) {
        using enum DF_ComponentType_t;
        case kUChar: return level;
        case kShort: return 257 * level;
        case kUShort10_6: return 256 * level;
        case kUShort2_14: return std::round(16384 * unit);
        case kFloat: return unit;
        // The ten-bit types: level 235 is stored as 940.
        default: return 4 * level;
    }
}

/// Its buffer ends with its last pixel, so that the sanitizer sees any read beyond it.
class SourcePicture {
public:
    /// `stored` gives the values as the format stores them.
    SourcePicture(SourceFormat format, SourceGeometry geometry, const PixelFunction& stored)
        : m_format(format),
          m_geometry(geometry),
          m_pitch(PackedRowBytes(format.type, format.order, geometry.width) + geometry.padding) {
        // The last row goes without its padding. Two fields of 16 rows at a pitch of 160 with a
        // gap of 100 put the second field at 2660 and end at 5220. Padding, gap and alpha bytes
        // keep the fill value.
        m_bytes.assign(FieldStart(HasFields() ? 1 : 0) + FieldBytes() - geometry.padding, 0xDB);
        for (int y = 0; y < geometry.height; ++y) {
            for (int x = 0; x < geometry.width; ++x) {
                for (int c = 0; c < 3; ++c) {
                    // In 4:2:2 two pixels share one chroma pair, taken from the even one. Writing
                    // it at odd x too would overwrite neighbours: in Y Cb Y Cr order, Cb of x = 1
                    // would land on index 3, the Cr of x = 0.
                    if (c == 0 || format.IsRgb() || x % 2 == 0) Put(y, IndexInRow(x, c), stored(x, y, c));
                }
            }
        }
    }

    static SourcePicture OfLevels(SourceFormat format, SourceGeometry geometry, const PixelFunction& level) {
        // Capturing by reference is enough, because the constructor calls the function but does
        // not keep it.
        return {format, geometry, [&](int x, int y, int c) { return StoredValue(format, level(x, y, c), c); }};
    }

    /// The parameters that the frame codec would set.
    FormatterInfo_t Info(DF_ChromaSubSampling_t chroma) const {
        FormatterInfo_t info;
        info.chroma = chroma;
        info.layout = chroma == DF_ChromaSubSampling_t::k422 ? MacroblockLayout::k50Mbps : MacroblockLayout::k25Mbps;
        info.fieldOrder = m_geometry.fieldOrder;
        info.componentOrder = m_format.order;
        info.lumaMax = info.chromaMax = 254;
        info.lumaMin = info.chromaMin = 1;
        info.bitsPerSample = 8;
        info.encodeRowBytes = m_geometry.padding != 0 ? m_pitch : 0;
        info.interFieldGap = m_geometry.gap;
        info.frameWidth = m_geometry.width;
        info.frameHeight = m_geometry.height;
        info.rec601Matrix = true;
        return info;
    }

    const uint8_t* data() const { return m_bytes.data(); }
    size_t size() const { return m_bytes.size(); }

    /// The request for the area at (x, y), whose source address is its pEightBitPlane.
    InPutFormattingStruct RequestAt(int x, int y) const {
        // With separate fields the addresses lie in the field stored first, where each row stands
        // for two picture lines.
        const int row = HasFields() ? y / 2 : y;
        const int index = x * ComponentsPerPixel(m_format.order);
        // V210 packs three components into each 32-bit word, so the address is that of the word
        // and the phase is the bit offset in it: index 16 gives byte 20 and phase 10.
        const int byte = IsV210() ? index / 3 * 4 : index * BytesPerComponent(m_format.type);
        return {.noLevelShift = true,
                .pTwoBitPlane = data() + row * RemainderPitch() + x / 2,
                .pEightBitPlane = data() + FieldRows() * RemainderPitch() + row * m_pitch + byte,
                .v210Phase = static_cast<V210_BROKEN_LONG>(index % 3 * 10)};
    }

private:
    bool IsV210() const { return m_format.type == DF_ComponentType_t::kV210; }
    bool HasFields() const { return HoldsSeparateFields(StorageOf(m_geometry.fieldOrder)); }
    // Four 2-bit remainders fit in a byte, so this plane, which precedes the field's 8-bit plane,
    // has a quarter of its pitch.
    int RemainderPitch() const { return m_format.type == DF_ComponentType_t::k10Bit2_8 ? m_pitch / 4 : 0; }
    int FieldRows() const { return HasFields() ? m_geometry.height / 2 : m_geometry.height; }
    int FieldBytes() const { return FieldRows() * (m_pitch + RemainderPitch()); }
    int FieldStart(int field) const { return field * (FieldBytes() + m_geometry.gap); }

    int IndexInRow(int x, int c) const {
        switch (m_format.order) {
            using enum DF_ColorComponentOrder_t;
            case kYCbYCr: return 2 * x + (c == 0 ? 0 : 2 * c - 1);
            case kCbYCrY: return 2 * x + (c == 0 ? 1 : 2 * c - 2);
            case kArgb: return 4 * x + 1 + c;
            case kBgra: return 4 * x + 2 - c;
            case kRgb: return 3 * x + c;
            default: return 3 * x + 2 - c;
        }
    }

    template <class T>
    static void PutBits(uint8_t* at, uint32_t value, int shift, int bits) {
        T word;
        std::memcpy(&word, at, sizeof word);
        // Clears only the target bits, so that components already packed in the same word survive.
        word = static_cast<T>((word & ~(((1U << bits) - 1) << shift)) | (value & ((1U << bits) - 1)) << shift);
        std::memcpy(at, &word, sizeof word);
    }

    void Put(int y, int index, double value) {
        const bool lowerFirst = StorageOf(m_geometry.fieldOrder) == FieldStorage::kLowerFirst;
        // Even lines go to the first stored field, or to the second when the lower field comes
        // first.
        uint8_t* field = &m_bytes[HasFields() ? FieldStart((y + lowerFirst) % 2) : 0];
        const int line = HasFields() ? y / 2 : y;
        uint8_t* row = field + FieldRows() * RemainderPitch() + line * m_pitch;
        if (m_format.type == DF_ComponentType_t::kFloat) {
            const auto single = static_cast<float>(value);
            std::memcpy(row + 4 * index, &single, sizeof single);
            return;
        }
        // Goes through int because converting a negative double straight to unsigned is undefined;
        // -8192 ends up as 0xE000 in 16 bits.
        const auto bits = static_cast<uint32_t>(static_cast<int>(value));
        switch (m_format.type) {
            using enum DF_ComponentType_t;
            case kUChar: return PutBits<uint8_t>(row + index, bits, 0, 8);
            case kV210: return PutBits<uint32_t>(row + index / 3 * 4, bits, index % 3 * 10, 10);
            case k10Bit2_8:
                // The low two bits go to the remainder plane, first component lowest, and the
                // upper eight to the main plane: 941 at index 5 puts 1 into bits 2..3 of byte 1,
                // and 235 into byte 5.
                PutBits<uint8_t>(field + line * RemainderPitch() + index / 4, bits, index % 4 * 2, 2);
                return PutBits<uint8_t>(row + index, bits >> 2, 0, 8);
            default: return PutBits<uint16_t>(row + 2 * index, bits, 0, 16);
        }
    }

    SourceFormat m_format;
    SourceGeometry m_geometry;
    int m_pitch;
    std::vector<uint8_t> m_bytes;
};

}  // namespace quarn

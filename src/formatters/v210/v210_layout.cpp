#include "formatters/v210/v210_layout.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "formatters/reference/portable_reader.h"

namespace quarn {
namespace v210 {
namespace {

uint32_t LoadWord(const uint8_t* from) {
    uint32_t word = 0;
    std::memcpy(&word, from, sizeof word);
    return word;
}

void StoreWord(uint8_t* to, uint32_t word) { std::memcpy(to, &word, sizeof word); }

/// Replaces some fields of one word, from field `first` on.
void MergeWord(std::span<const uint16_t> fields, uint8_t* dst, int first) {
    if (fields.empty()) return;
    uint32_t word = LoadWord(dst);
    int shift = first * kFieldBits;
    for (const uint32_t field : fields) {
        word = (word & ~(kFieldMask << shift)) | (field & kFieldMask) << shift;
        shift += kFieldBits;
    }
    if (shift == kFieldsPerWord * kFieldBits) word &= PackWord(kFieldMask, kFieldMask, kFieldMask);
    StoreWord(dst, word);
}

}  // namespace

void Unpack(const uint8_t* src, V210_BROKEN_LONG phase, std::span<uint16_t> fields) {
    int index = FieldsBefore(phase);
    for (uint16_t& field : fields) {
        const uint32_t word = LoadWord(src + index / kFieldsPerWord * kWordBytes);
        field = word >> (index % kFieldsPerWord * kFieldBits) & kFieldMask;
        ++index;
    }
}

void Pack(std::span<const uint16_t> fields, uint8_t* dst, V210_BROKEN_LONG phase) {
    if (const int before = FieldsBefore(phase); before != 0) {
        const size_t head = std::min<size_t>(kFieldsPerWord - before, fields.size());
        MergeWord(fields.first(head), dst, before);
        fields = fields.subspan(head);
        dst += kWordBytes;
    }
    for (; fields.size() >= kFieldsPerWord; fields = fields.subspan(kFieldsPerWord), dst += kWordBytes) {
        StoreWord(dst, PackWord(fields[0], fields[1], fields[2]));
    }
    MergeWord(fields, dst, 0);
}

void PackPair(std::array<int, 4> cbYCrY, uint8_t* row, Position position) {
    std::array<uint16_t, 4> fields{};
    std::ranges::copy(cbYCrY, fields.begin());
    Pack(fields, row + position.byteOffset, position.phase);
}

}  // namespace v210

V210_BROKEN_LONG Extract_From_V210(const void* src, V210_BROKEN_LONG phase, int16_t* y, int16_t* cb, int16_t* cr,
                                   unsigned count, uint16_t offset, uint8_t bits, uint16_t lumaMin, uint16_t lumaMax,
                                   uint16_t chromaMin, uint16_t chromaMax) {
    const reading::ClipLimits luma{lumaMin, lumaMax}, chroma{chromaMin, chromaMax};
    const int depth = std::min<int>(bits, v210::kFieldBits);
    const auto sample = [&](int field, reading::ClipLimits limits) {
        return static_cast<int16_t>(limits(reading::Rescale(field, v210::kFieldBits, depth)) - offset);
    };
    const int pairs = static_cast<int>(count / 2);
    for (int pair = 0; pair < pairs; ++pair) {
        const v210::Position position = v210::PositionOf(2 * pair, phase);
        std::array<uint16_t, 4> fields{};
        v210::Unpack(static_cast<const uint8_t*>(src) + position.byteOffset, position.phase, fields);
        *cb++ = sample(fields[0], chroma);
        *y++ = sample(fields[1], luma);
        *cr++ = sample(fields[2], chroma);
        *y++ = sample(fields[3], luma);
    }
    return v210::PositionOf(2 * pairs, phase).phase;
}

}  // namespace quarn

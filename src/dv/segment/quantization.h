// The quantisers: a block's QNO and class choose a right shift for each of the four areas of its scan.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "dv/format/transformed_segment.h"

namespace quarn {

inline constexpr int kQnoCount = 16;
inline constexpr int kClassCount = 4;
inline constexpr int kDctAreas = 4;

constexpr bool IsDctMode(int mode) { return mode == kDct88 || mode == kDct248; }
constexpr bool IsClass(int blockClass) { return blockClass >= 0 && blockClass < kClassCount; }
constexpr bool IsQno(int qno) { return qno >= 0 && qno < kQnoCount; }

/// The first scan position of each area, in both DCT modes, and the end of the last.
inline constexpr std::array<int, kDctAreas + 1> kDctAreaStart = {1, 6, 21, 43, kCoefficientsPerBlock};

/// The shifts of the four areas, from the finest quantiser to the coarsest. Class 3 adds one to each.
inline constexpr int kShiftRowCount = 9;
inline constexpr std::array<std::array<uint8_t, kDctAreas>, kShiftRowCount> kShiftRows = {{
    {0, 0, 0, 0},
    {0, 0, 0, 1},
    {0, 0, 1, 1},
    {0, 1, 1, 2},
    {1, 1, 2, 2},
    {1, 2, 2, 3},
    {2, 2, 3, 3},
    {2, 3, 3, 4},
    {3, 3, 4, 4},
}};

/// The classes walk the same ladder of rows, each from its own rung.
constexpr int ShiftRowOf(int qno, int blockClass) {
    constexpr std::array<uint8_t, kQnoCount> kLadder = {8, 8, 7, 7, 6, 6, 5, 5, 4, 4, 3, 3, 2, 2, 1, 0};
    constexpr std::array<uint8_t, kClassCount> kFirstRung = {6, 3, 0, 1};
    return kLadder[std::min(qno + kFirstRung[blockClass], kQnoCount - 1)];
}

/// The quantisers come in four groups of kShiftRowCount: 2-4-8, 8-8, and the same two for class 3.
inline constexpr int kQuantizerCount = 4 * kShiftRowCount;

constexpr int QuantizerOfRow(int shiftRow, int mode, bool bigAmplitude) {
    return (2 * bigAmplitude + (mode == kDct88)) * kShiftRowCount + shiftRow;
}
constexpr DctMode ModeOfQuantizer(int quantizer) { return quantizer / kShiftRowCount % 2 ? kDct88 : kDct248; }

/// The quantiser by QNO and by 4 mode + class.
inline constexpr auto s_quantStepTable = [] {
    std::array<std::array<uint8_t, 2 * kClassCount>, kQnoCount> table{};
    for (int qno = 0; qno < kQnoCount; ++qno) {
        for (int column = 0; column < 2 * kClassCount; ++column) {
            const int blockClass = column % kClassCount;
            table[qno][column] =
                QuantizerOfRow(ShiftRowOf(qno, blockClass), column / kClassCount, blockClass == kBigAmplitudeClass);
        }
    }
    return table;
}();

constexpr int QuantizerOf(int qno, int mode, int blockClass) {
    return s_quantStepTable[qno][mode * kClassCount + blockClass];
}

template <class T>
using QuantizerTable = std::array<std::array<T, kCoefficientsPerBlock>, kQuantizerCount>;

/// entryOf(shift) by quantiser and scan position. The DC is never shifted.
template <class T, class EntryOf>
constexpr QuantizerTable<T> InitializeLUTS(EntryOf entryOf) {
    QuantizerTable<T> table{};
    for (int quantizer = 0; quantizer < kQuantizerCount; ++quantizer) {
        const bool bigAmplitude = quantizer >= kQuantizerCount / 2;
        table[quantizer][0] = entryOf(0);
        for (int area = 0; area < kDctAreas; ++area) {
            for (int p = kDctAreaStart[area]; p < kDctAreaStart[area + 1]; ++p)
                table[quantizer][p] = entryOf(kShiftRows[quantizer % kShiftRowCount][area] + bigAmplitude);
        }
    }
    return table;
}

/// The encoder's right shifts and the decoder's left shifts.
inline constexpr auto s_qStep = InitializeLUTS<uint8_t>([](int shift) { return shift; });
inline constexpr auto s_qStepIDCT = InitializeLUTS<uint16_t>([](int shift) { return shift + kDecodedFractionBits; });

}  // namespace quarn

// The look-up tables for reading the variable-length code. Short codes are found by their first bits; long ones, which
// all begin 1111, by the bits that follow. Escapes have no entries.
#pragma once

#include <span>

#include "dv/segment/code_list.h"

namespace quarn {

inline constexpr Code kLongCodePrefix{0b1111, 4};
inline constexpr int kLutIndexBits = 9;
inline constexpr int kLut1Entries = 480;
inline constexpr int kLut2Entries = 384;

struct LutEntry {
    uint8_t length;  ///< With the sign bit.
    uint8_t run;
    int16_t amplitude;
};

/// The run carries any position past the end of the block.
inline constexpr LutEntry kEndOfBlockEntry{kEndOfBlockCode.length, 96, 127};

struct PackedLutEntry {
    uint8_t runAndLength;  ///< 16 run + length.
    int8_t amplitude;
};

/// The entries of a table whose index of `indexBits` begins with the code, the long prefix taken off.
template <class Entry>
constexpr std::span<Entry> EntriesOf(Code code, int indexBits, std::span<Entry> shortCodes,
                                     std::span<Entry> longCodes) {
    const int rest = code.length - kLongCodePrefix.length;
    const bool isLong = code.length > indexBits;
    if (isLong) code = {code.bits & ((1u << rest) - 1), rest};
    const int freeBits = indexBits - code.length;
    return (isLong ? longCodes : shortCodes).subspan(code.bits << freeBits, 1u << freeBits);
}

/// Tables whose index takes in the sign bit.
template <class Entry>
struct SignedLuts {
    std::array<Entry, kLut1Entries> first;
    std::array<Entry, kLut2Entries> second;
};

template <class Entry, class MakeEntry>
constexpr SignedLuts<Entry> InitDecodeTables_New(MakeEntry makeEntry) {
    SignedLuts<Entry> luts{};
    const auto enter = [&](Code code, const CodeLine& line, int amplitude) {
        for (Entry& entry : EntriesOf<Entry>(code, kLutIndexBits, luts.first, luts.second))
            entry = makeEntry(code.length, line.run, amplitude);
    };
    for (const CodeLine& line : kCodeList) {
        const CodeType type = line.Type();
        if (type == kEndOfBlock) enter(line.Word(), line, kEndOfBlockEntry.amplitude);
        if (type == kZeroCode && line.run < kFirstEscapedRun) enter(line.Word(), line, 0);
        if (type == kSignedCode && line.amplitude < kFirstEscapedAmplitude) {
            enter(line.Word().Then({0, 1}), line, line.amplitude);
            enter(line.Word().Then({1, 1}), line, -line.amplitude);
        }
    }
    return luts;
}

inline constexpr auto kLuts = InitDecodeTables_New<LutEntry>([](int length, int run, int amplitude) {
    return run == kEndOfBlockMark ? kEndOfBlockEntry : LutEntry{uint8_t(length), uint8_t(run), int16_t(amplitude)};
});
inline constexpr const auto& s_lut1 = kLuts.first;
inline constexpr const auto& s_lut2 = kLuts.second;

inline constexpr auto kPackedLuts = InitDecodeTables_New<PackedLutEntry>([](int length, int run, int amplitude) {
    return PackedLutEntry{uint8_t(16 * run + length), int8_t(amplitude)};
});
inline constexpr const auto& s_decodeLUT1_New = kPackedLuts.first;
inline constexpr const auto& s_decodeLUT2_New = kPackedLuts.second;

/// An entry of the tables that are indexed by a byte and leave the sign to the reader.
struct ByteLutEntry {
    static constexpr uint8_t kInvalid = 0xFF;

    uint8_t length = kInvalid;  ///< With the sign bit.
    uint8_t run = kInvalid;
    uint8_t amplitude = kInvalid;
    uint8_t signFollows = kInvalid;
};

constexpr auto InitDecodeTables() {
    constexpr int kIndexBits = 8;
    std::array<std::array<ByteLutEntry, 1 << kIndexBits>, 2> luts{};
    for (const CodeLine& line : kCodeList) {
        const Code word = line.Word();
        if (word.length > kLongCodePrefix.length + kIndexBits) continue;
        const bool signFollows = line.Type() != kEndOfBlock && line.Type() != kZeroCode;
        for (ByteLutEntry& entry : EntriesOf<ByteLutEntry>(word, kIndexBits, luts[0], luts[1]))
            entry = {uint8_t(word.length + signFollows), uint8_t(line.run), uint8_t(line.amplitude), signFollows};
    }
    return luts;
}

inline constexpr auto kByteLuts = InitDecodeTables();
inline constexpr const auto& s_decodeLUT1 = kByteLuts[0];
inline constexpr const auto& s_decodeLUT2 = kByteLuts[1];

enum DecodeAction : uint8_t { kUseFirstTable, kUseSecondTable, kReadAmplitudeEscape, kReadRunEscape, kEndBlock };

/// By the first eight bits of a code.
inline constexpr auto s_actionTable = [] {
    std::array<DecodeAction, 256> actions{};
    const auto enter = [&](Code prefix, DecodeAction action) {
        std::ranges::fill(EntriesOf<DecodeAction>(prefix, 8, actions, {}), action);
    };
    enter(kEndOfBlockCode, kEndBlock);
    enter(kLongCodePrefix, kUseSecondTable);
    enter(kRunEscapeCode, kReadRunEscape);
    enter(kAmplitudeEscapeCode, kReadAmplitudeEscape);
    return actions;
}();

/// The code that begins these sixteen bits, escapes included.
constexpr LutEntry LookUpCode(uint16_t window) {
    constexpr int kRunEscapeBits = EscapedRun(0).length;
    switch (s_actionTable[window >> 8]) {
        case kUseSecondTable:
            return s_lut2[window >> (kLongestCodeBits - kLongCodePrefix.length - kLutIndexBits) & 0x1FF];
        case kReadRunEscape: return {kRunEscapeBits, uint8_t(window >> (kLongestCodeBits - kRunEscapeBits) & 0x3F), 0};
        case kReadAmplitudeEscape: return {kLongestCodeBits, 0, int16_t((window >> 1 & 0xFF) * (window & 1 ? -1 : 1))};
        default: return s_lut1[window >> (kLongestCodeBits - kLutIndexBits)];
    }
}

}  // namespace quarn

// The variable-length code of the AC coefficients. The code tree and every coding table follow from this one list.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quarn {

/// Run, amplitude, bits and type. Four lines restate an escape with its payload; they must precede that escape.
// clang-format off
inline constexpr std::array<std::string_view, 94> gCodeTable = {
    "0 1 00 s",                "0 2 010 s",               "1 1 0111 s",              "0 3 1000 s",
    "0 4 1001 s",              "2 1 10100 s",             "1 2 10101 s",             "0 5 10110 s",
    "0 6 10111 s",             "3 1 110000 s",            "4 1 110001 s",            "0 7 110010 s",
    "0 8 110011 s",            "5 1 1101000 s",           "6 1 1101001 s",           "2 2 1101010 s",
    "1 3 1101011 s",           "1 4 1101100 s",           "0 9 1101101 s",           "0 10 1101110 s",
    "0 11 1101111 s",          "7 1 11100000 s",          "8 1 11100001 s",          "9 1 11100010 s",
    "10 1 11100011 s",         "3 2 11100100 s",          "4 2 11100101 s",          "2 3 11100110 s",
    "1 5 11100111 s",          "1 6 11101000 s",          "1 7 11101001 s",          "0 12 11101010 s",
    "0 13 11101011 s",         "0 14 11101100 s",         "0 15 11101101 s",         "0 16 11101110 s",
    "0 17 11101111 s",         "11 1 111100000 s",        "12 1 111100001 s",        "13 1 111100010 s",
    "14 1 111100011 s",        "5 2 111100100 s",         "6 2 111100101 s",         "3 3 111100110 s",
    "4 3 111100111 s",         "2 4 111101000 s",         "2 5 111101001 s",         "1 8 111101010 s",
    "0 18 111101011 s",        "0 19 111101100 s",        "0 20 111101101 s",        "0 21 111101110 s",
    "0 22 111101111 s",        "5 3 1111100000 s",        "3 4 1111100001 s",        "3 5 1111100010 s",
    "2 6 1111100011 s",        "1 9 1111100100 s",        "1 10 1111100101 s",       "1 11 1111100110 s",
    "0 0 11111001110 z",       "1 0 11111001111 z",       "6 3 11111010000 s",       "4 4 11111010001 s",
    "3 6 11111010010 s",       "1 12 11111010011 s",      "1 13 11111010100 s",      "1 14 11111010101 s",
    "2 0 111110101100 z",      "3 0 111110101101 z",      "4 0 111110101110 z",      "5 0 111110101111 z",
    "7 2 111110110000 s",      "8 2 111110110001 s",      "9 2 111110110010 s",      "10 2 111110110011 s",
    "7 3 111110110100 s",      "8 3 111110110101 s",      "4 5 111110110110 s",      "3 7 111110110111 s",
    "2 7 111110111000 s",      "2 8 111110111001 s",      "2 9 111110111010 s",      "2 10 111110111011 s",
    "2 11 111110111100 s",     "1 15 111110111101 s",     "1 16 111110111110 s",     "1 17 111110111111 s",
    "6 0 1111110000110 z",     "7 0 1111110000111 z",     "-1 0 1111110 run",        "0 23 111111100010111 s",
    "0 24 111111100011000 s",  "0 -1 1111111 amp",
};
// clang-format on

enum CodeType : int {
    kNoCode = 0,
    kInnerNode = 1,
    kSignedCode = 2,       ///< A sign bit follows, 1 for negative.
    kAmplitudeEscape = 3,  ///< Eight bits of amplitude and a sign bit follow.
    kRunEscape = 4,        ///< Six bits of run follow.
    kZeroCode = 5,         ///< Amplitude 0, so run + 1 zeros; no sign bit.
    kEndOfBlock = 6,
};

/// Bits in the order of transmission, right-aligned.
struct Code {
    uint32_t bits = 0;
    int length = 0;

    constexpr Code Then(Code next) const { return {bits << next.length | next.bits, length + next.length}; }
};

inline constexpr Code kEndOfBlockCode{0b0110, 4};
inline constexpr Code kRunEscapeCode{0b1111110, 7};
inline constexpr Code kAmplitudeEscapeCode{0b1111111, 7};
inline constexpr int kEscapedRunBits = 6;
inline constexpr int kEscapedAmplitudeBits = 8;
inline constexpr int kLongestCodeBits = 16;

inline constexpr int kFirstEscapedRun = 6;
inline constexpr int kLongestEscapedRun = 61;
inline constexpr int kFirstEscapedAmplitude = 23;
inline constexpr int kMaxAmplitude = 255;

/// The bounds of the tables that are indexed by the run and the amplitude of a listed code.
inline constexpr int kListedRuns = 16;
inline constexpr int kListedAmplitudes = 25;
template <class T>
using ByRunAndAmplitude = std::array<std::array<T, kListedAmplitudes>, kListedRuns>;

/// kNoCode for a word that names no type.
constexpr CodeType CodeTypeOf(std::string_view word) {
    switch (word.empty() ? ' ' : word[0]) {
        case 's': return kSignedCode;
        case 'a': return kAmplitudeEscape;
        case 'r': return kRunEscape;
        case 'z': return kZeroCode;
        case 'E': return kEndOfBlock;
        default: return kNoCode;
    }
}

struct CodeLine {
    int run = 0;
    int amplitude = 0;
    std::string_view bits;
    std::string_view typeWord;

    constexpr CodeType Type() const { return CodeTypeOf(typeWord); }
    constexpr bool IsPair() const { return Type() == kSignedCode || Type() == kZeroCode; }
    constexpr Code Word() const {
        Code word;
        for (const char bit : bits) word = word.Then({bit == '1', 1});
        return word;
    }
    /// With the sign bit of a positive amplitude, where one follows.
    constexpr Code Positive() const { return Word().Then({0, Type() == kSignedCode}); }
};

/// Removes the first word from the text.
constexpr std::string_view TakeWord(std::string_view& text) {
    const auto take = [&text](bool blanks) {
        size_t count = 0;
        while (count < text.size() && (text[count] <= ' ') == blanks) ++count;
        const std::string_view taken(text.data(), count);
        text.remove_prefix(count);
        return taken;
    };
    take(true);
    return take(false);
}

constexpr std::optional<int> DecimalOf(std::string_view word) {
    constexpr size_t kMostDigits = 9;
    const bool negative = !word.empty() && word[0] == '-';
    word.remove_prefix(negative);
    if (word.empty() || word.size() > kMostDigits) return std::nullopt;
    int value = 0;
    for (const char digit : word) {
        if (digit < '0' || digit > '9') return std::nullopt;
        value = value * 10 + (digit - '0');
    }
    return negative ? -value : value;
}

/// False unless the text has all four fields. The line refers to the text.
constexpr bool ParseCodeLine(std::string_view text, CodeLine& line) {
    const std::optional<int> run = DecimalOf(TakeWord(text));
    const std::optional<int> amplitude = DecimalOf(TakeWord(text));
    if (!run || !amplitude) return false;
    line = {*run, *amplitude, TakeWord(text), TakeWord(text)};
    return !line.typeWord.empty();
}

inline constexpr int kCodeWordCount = gCodeTable.size() + 1;
/// Stands for both the run and the amplitude of the end-of-block code.
inline constexpr int kEndOfBlockMark = 254;

/// The lines, with the end-of-block code in its place among them.
inline constexpr auto kCodeList = [] {
    constexpr int kEndOfBlockIndex = 2;
    std::array<CodeLine, kCodeWordCount> list{};
    for (int i = 0; i < kCodeWordCount - 1; ++i) ParseCodeLine(gCodeTable[i], list[i + (i >= kEndOfBlockIndex)]);
    list[kEndOfBlockIndex] = {kEndOfBlockMark, kEndOfBlockMark, "0110", "EOB"};
    return list;
}();

/// The positive code of each listed pair; length 0 for the others.
inline constexpr auto kListedCodes = [] {
    ByRunAndAmplitude<Code> codes{};
    for (const CodeLine& line : kCodeList) {
        if (line.IsPair()) codes[line.run][line.amplitude] = line.Positive();
    }
    return codes;
}();

/// By amplitude: the longest run that a single code can carry.
inline constexpr auto kMaxRuns = [] {
    std::array<int, kListedAmplitudes> runs{kLongestEscapedRun};
    for (const CodeLine& line : kCodeList) {
        if (line.IsPair()) runs[line.amplitude] = std::max(runs[line.amplitude], line.run);
    }
    return runs;
}();

constexpr Code EscapedRun(int run) { return kRunEscapeCode.Then({static_cast<uint32_t>(run), kEscapedRunBits}); }

constexpr Code EscapedAmplitude(int magnitude) {
    return kAmplitudeEscapeCode.Then({static_cast<uint32_t>(magnitude) << 1, kEscapedAmplitudeBits + 1});
}

/// The code of `count` zero coefficients, 0 to 64.
constexpr Code ZerosCode(int count) {
    if (count == 0) return {};
    return count - 1 < kFirstEscapedRun ? kListedCodes[count - 1][0] : EscapedRun(count - 1);
}

/// The shortest way to say `run` zeros and then a positive coefficient: one code, or one for each.
constexpr Code CodeFor(int run, int magnitude) {
    if (magnitude >= kFirstEscapedAmplitude) return ZerosCode(run).Then(EscapedAmplitude(magnitude));
    if (magnitude == 0 && run < kListedRuns) return ZerosCode(run + 1);
    if (magnitude > 0 && run <= kMaxRuns[magnitude]) return kListedCodes[run][magnitude];
    return ZerosCode(run).Then(kListedCodes[0][magnitude]);
}

}  // namespace quarn

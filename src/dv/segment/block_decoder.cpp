/*
 * Decodes a block's variable-length codes from one bit area at a time and carries a code that the
 * area cuts off into the next call. The entry points all lead to Continue, which looks a code up,
 * checks it with IsAllowed and writes it with Store; a Form picks tables, strictness and scaling.
 * Progress lives in the two accounts: used bits in the area, next position and carried bits in the
 * block, so the same block account must be passed on from area to area.
 */
#include "dv/segment/block_decoder.h"

#include <cstdlib>

#include "dv/format/dv_error.h"
#include "dv/segment/decode_tables.h"
#include "dv/segment/quantization.h"
#include "dv/segment/segment_layout.h"
#include "dv/segment/source_register.h"

namespace quarn {
namespace {

/// The `indexBits` that select a listed code in the first table or, after the long prefix, in the second.
int LutIndex(uint16_t window, bool isLong, int indexBits) {
    return static_cast<uint16_t>(window << (isLong ? kLongCodePrefix.length : 0)) >> (kLongestCodeBits - indexBits);
}

LutEntry FromPackedTables(uint16_t window, bool isLong) {
    const int index = LutIndex(window, isLong, kLutIndexBits);
    const PackedLutEntry entry = isLong ? s_decodeLUT2_New[index] : s_decodeLUT1_New[index];
    // The low four bits hold the length and the high four the run: 0x25 is a 5-bit code with a run
    // of 2.
    return {uint8_t(entry.runAndLength % 16), uint8_t(entry.runAndLength / 16), entry.amplitude};
}

LutEntry FromByteTables(uint16_t window, bool isLong) {
    const ByteLutEntry entry = (isLong ? s_decodeLUT2 : s_decodeLUT1)[LutIndex(window, isLong, 8)];
    // The length counts the sign, which is the last bit of the code: for a length of 4 it is bit
    // 12 of the window.
    const bool negative = entry.signFollows && window >> (kLongestCodeBits - entry.length) & 1;
    return {entry.length, entry.run, int16_t(negative ? -entry.amplitude : entry.amplitude)};
}

struct Form {
    LutEntry (*lookUp)(uint16_t window, bool isLong);
    bool strict;
    bool dequantizes = true;
};

bool IsAllowed(DecodeAction action, const LutEntry& code, int position, bool strict) {
    if (action == kReadAmplitudeEscape && std::abs(code.amplitude) < kFirstEscapedAmplitude) return false;
    if (!strict) return true;
    if (action == kReadRunEscape && (code.run < kFirstEscapedRun || code.run > kLongestEscapedRun)) return false;
    // A run may end exactly at 64, one past the last coefficient: from position 60 a run of 4
    // passes and one of 5 does not. From then on only a run of 0 with amplitude 1 or -1 is
    // allowed.
    if (position >= kCoefficientsPerBlock) return code.run == 0 && std::abs(code.amplitude) == 1;
    return position + code.run <= kCoefficientsPerBlock;
}

void Store(BlockAccount& block, const LutEntry& code, bool dequantize) {
    const int position = block.nextPosition += code.run;
    // Landing on 64 stores nothing but leaves the block open for its end-of-block code; only a run
    // beyond that completes it here.
    block.complete = position > kCoefficientsPerBlock;
    if (position >= kCoefficientsPerBlock) return;
    const int value = code.amplitude * (dequantize ? 1 << block.qTable[position] : 1);
    block.coefficients[block.nextPosition++] = std::clamp(value, INT16_MIN, INT16_MAX);
}

int Continue(AreaAccount& area, BlockAccount& block, const Form& form) {
    int left = area.bits - area.bitsUsed;
    SourceRegister reader;
    if (reader.FillSrcReg(area.bytes, area.bitsUsed, left, block.leftoverCount, block.leftoverBits)) return kDVVldError;
    left += block.leftoverCount;
    block.leftoverCount = 0;
    block.leftoverBits = 0;

    while (left > 0 && !block.complete) {
        const uint16_t window = reader.Window();
        const DecodeAction action = s_actionTable[window >> 8];
        const bool listed = action == kUseFirstTable || action == kUseSecondTable;
        const LutEntry code = listed ? form.lookUp(window, action == kUseSecondTable) : LookUpCode(window);
        // The window can show bits from beyond the area, so a code counts only if it fits in what
        // is left. Otherwise those bits are kept: with 3 left, the top 3 of the window, moved down
        // by 13.
        if (code.length > left) {
            block.leftoverCount = left;
            block.leftoverBits = window >> (kLongestCodeBits - left);
            left = 0;
            break;
        }
        reader.FlushBitsFromSrcReg(code.length);
        left -= code.length;

        if (action == kEndBlock) {
            block.complete = true;
        } else if (IsAllowed(action, code, block.nextPosition, form.strict)) {
            Store(block, code, form.dequantizes);
        } else {
            return kDVVldError;
        }
    }
    area.bitsUsed = area.bits - left;
    return kDVSuccess;
}

int CheckAndContinue(AreaAccount* area, BlockAccount* block, const Form& form) {
    if (!area || !block || !area->bytes || !block->coefficients || (form.dequantizes && !block->qTable))
        return kDVInvalidParameter;
    const auto within = [](int value, int most) { return value >= 0 && value <= most; };
    if (!within(block->nextPosition, kCoefficientsPerBlock) || !within(area->bitsUsed, area->bits) ||
        !within(block->leftoverCount, SourceRegister::kMaxLeftoverBits))
        return kDVInvalidParameter;
    return Continue(*area, *block, form);
}

}  // namespace

int DecodeCodeWordsFirstPass(AreaAccount& area, BlockAccount& block, int qno, int blockIndex, uint32_t& dctModeMask) {
    // The cast makes the shift keep the sign of the DC, which lies above the mode bit and the two
    // class bits.
    const int header = static_cast<int16_t>(area.bytes[0] << 8 | area.bytes[1]) >> (16 - kBlockHeaderBits);
    const int mode = header >> 2 & 1;
    dctModeMask |= static_cast<uint32_t>(mode) << blockIndex;
    // Resets everything but the coefficient pointer, so the block starts at position 1 with
    // nothing carried. The DC below needs the new shifts.
    block = {block.coefficients, s_qStepIDCT[QuantizerOf(qno, mode, header & 3)].data()};
    block.coefficients[0] = (header >> 3) * (1 << block.qTable[0]);
    area.bitsUsed = kBlockHeaderBits;
    return Continue(area, block, {.lookUp = FromPackedTables, .strict = true});
}

int DecodeCodeWordsOpt(AreaAccount& area, BlockAccount& block) {
    return Continue(area, block, {.lookUp = FromPackedTables, .strict = false});
}

int DecodeCodeWordsFirstPass(AreaAccount* area, BlockAccount* block) {
    return CheckAndContinue(area, block, {.lookUp = FromByteTables, .strict = true});
}

int DecodeCodeWordsOpt(AreaAccount* area, BlockAccount* block) {
    constexpr int kMostCarriedBits = 12;
    if (const int error = DecodeCodeWordsFirstPass(area, block)) return error;
    // The limit is tested after decoding, so both accounts have already moved on when it is
    // exceeded.
    return block->leftoverCount > kMostCarriedBits ? kDVVldError : kDVSuccess;
}

int DecodeCodeWords(AreaAccount* area, BlockAccount* block) {
    return CheckAndContinue(area, block, {.lookUp = FromByteTables, .strict = false, .dequantizes = false});
}

}  // namespace quarn

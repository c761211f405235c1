/*
 * Makes damaged DV frames from an honest one, with the choices drawn from the fuzzer's input.
 * Damaged picks one segment, applies up to fifteen changes to a copy of the frame, and may then
 * spread that segment over the others. The helpers work in place and expect the full length, so
 * the frame is cut only when it is returned.
 */
#include "fuzz/dv_frames.h"

#include <algorithm>
#include <random>
#include <span>

#include "dv/format/dif_layout.h"

namespace quarn::fuzz {
namespace {

std::span<uint8_t> Segment(Bytes& frame, size_t index) { return {&frame[s_vidSegmentStart[index]], kSegmentBytes}; }

// Counts whole sequences only: 120000 bytes are 10 sequences of 12000, and so 270 segments.
size_t SegmentCount(const Bytes& frame) { return frame.size() / kSequenceBytes * kSegmentsPerSequence; }

void Overwrite(Choices& choices, std::span<uint8_t> bytes) {
    bytes = bytes.subspan(choices.Below(bytes.size()));
    // Copies fewer bytes when the input runs short, and none when it is empty.
    choices.ConsumeData(bytes.data(), 1 + choices.Below(std::min<size_t>(bytes.size(), kSegmentBytes)));
}

void FlipBits(Choices& choices, Bytes& frame) {
    // A single word of input seeds up to 8192 flips, so large damage costs the fuzzer few bytes.
    std::minstd_rand random(choices.Word());
    for (size_t count = 1 << choices.Below(14); count > 0; --count) frame[random() % frame.size()] ^= 1 << random() % 8;
}

/// Takes whatever a segment has become to every place in the picture.
void Repeat(size_t source, Bytes& frame) {
    for (size_t index = 0; index < SegmentCount(frame); ++index) {
        // The source is skipped because a copy must not start inside its own range.
        if (index != source) std::ranges::copy(Segment(frame, source), Segment(frame, index).begin());
    }
}

void RestoreIdentifiers(const Bytes& original, Bytes& frame) {
    for (size_t at = 0; at < frame.size(); at += kDifBlockBytes) {
        std::copy_n(&original[at], kDifIdentifierBytes, &frame[at]);
    }
}

}  // namespace

Bytes Damaged(Choices& choices, const Bytes& original) {
    const bool keepsIdentifiers = !choices.OneIn(16);
    const size_t length = choices.OneIn(16) ? 1 + choices.Below(original.size()) : original.size();
    const size_t segment = choices.Below(SegmentCount(original));
    const bool repeats = choices.ConsumeBool();

    Bytes frame = original;
    for (size_t wounds = choices.Below(16); wounds > 0; --wounds) {
        switch (choices.Below(8)) {
            case 0: Overwrite(choices, frame); break;
            case 1: FlipBits(choices, frame); break;
            case 2: frame[choices.PickValueInArray<size_t>({3, 4, kFormatBytes - 1})] = choices.Below(256); break;
            case 3:
                std::ranges::fill(Segment(frame, segment).subspan(choices.Below(kSegmentBytes)), choices.Below(256));
                break;
            default: Overwrite(choices, Segment(frame, segment));
        }
    }
    if (repeats) Repeat(segment, frame);
    // Has to follow Repeat, which copies the source segment's block identifiers along with its
    // data.
    if (keepsIdentifiers) RestoreIdentifiers(original, frame);
    return {frame.data(), frame.data() + length};
}

Bytes VouchedFrame(const Bytes& frame, size_t vouchedBytes) {
    Bytes vouched(vouchedBytes);
    std::copy_n(frame.begin(), std::min(frame.size(), vouched.size()), vouched.begin());
    return vouched;
}

}  // namespace quarn::fuzz

// What a DV stream can be: its standards, rates and samplings, and the sizes that follow from them.
#pragma once

#include <cstdint>

namespace quarn {

enum class DV_VideoStandard : uint32_t { kNone = 0, k525_60 = 1, k625_50 = 2 };
enum class DV_Bitrate : uint32_t { kNone = 0, k50Mbps = 1, k25Mbps = 2 };
enum class DV_ColorSpace : uint32_t { kNone = 0, k422 = 2, k420 = 4, k411 = 8 };

inline constexpr int kPictureWidth = 720;
inline constexpr int kPictureHeight525 = 480;
inline constexpr int kPictureHeight625 = 576;

inline constexpr int kDifBlockBytes = 80;
inline constexpr int kDifBlocksPerSequence = 150;
inline constexpr int kSequenceBytes = kDifBlocksPerSequence * kDifBlockBytes;
inline constexpr int kSegmentsPerSequence = 27;

/// A video segment is five macroblocks from all over the picture, each in a DIF block, that share their bits.
inline constexpr int kMacroblocksPerSegment = 5;
inline constexpr int kSegmentBytes = kMacroblocksPerSegment * kDifBlockBytes;

inline constexpr int kCoefficientsPerBlock = 64;
inline constexpr int kMaxBlocksPerMacroblock = 6;
inline constexpr int kMaxBlocksPerSegment = kMacroblocksPerSegment * kMaxBlocksPerMacroblock;

/// Y0 Y1 Y2 Y3 Cr Cb at 25 Mb/s, Y0 Y1 Cr Cb at 50.
constexpr int BlocksPerMacroblock(DV_Bitrate rate) { return rate == DV_Bitrate::k25Mbps ? 6 : 4; }

/// The bits that the AC codes of a segment may take, end-of-block codes included.
constexpr int SegmentBudgetBits(DV_Bitrate rate) { return rate == DV_Bitrate::k25Mbps ? 2680 : 2640; }

/// Decoded coefficients have this many fraction bits, and the inverse transform keeps them.
inline constexpr int kDecodedFractionBits = 6;

/// How a block is transformed: whole, or as the sum and the difference of its two fields.
enum DctMode : int { kDct88 = 0, kDct248 = 1 };

/// The top left pixel of a macroblock.
struct macroBlockOffsets {
    int32_t x = 0;
    int32_t y = 0;
    int32_t special = 0;  ///< 1 for the 16 x 16 macroblocks at the right edge of a 4:1:1 picture.

    friend bool operator==(const macroBlockOffsets&, const macroBlockOffsets&) = default;
};

/// One of the five kinds of DV frame.
struct DVFormat {
    DV_VideoStandard standard = DV_VideoStandard::kNone;
    DV_Bitrate rate = DV_Bitrate::kNone;
    DV_ColorSpace sampling = DV_ColorSpace::kNone;

    constexpr bool Is625() const { return standard == DV_VideoStandard::k625_50; }
    constexpr int Height() const { return Is625() ? kPictureHeight625 : kPictureHeight525; }
    constexpr int Channels() const { return rate == DV_Bitrate::k25Mbps ? 1 : 2; }
    constexpr int SequencesPerChannel() const { return Is625() ? 12 : 10; }
    constexpr int Sequences() const { return Channels() * SequencesPerChannel(); }
    constexpr int Segments() const { return Sequences() * kSegmentsPerSequence; }
    constexpr int FrameBytes() const { return Sequences() * kSequenceBytes; }

    friend bool operator==(const DVFormat&, const DVFormat&) = default;
};

}  // namespace quarn

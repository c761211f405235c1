// The transform kernels: pixels to coefficients a segment at a time, coefficients to pixels a macroblock at a time,
// and the routines around a decoded frame. They trust their arguments, and return a FormatterResult.
//
// The SSE2 and MMX sets go with the optimised formatters and the scalar (NonAsm) set with the portable ones, because
// they lay out chroma and reduced blocks differently. Every set runs on SSE2; a suffix names the arithmetic.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dv/format/scans.h"
#include "dv/format/transformed_segment.h"
#include "dv/kernels/preload.h"

namespace quarn {

// Encoding. The picture is the one given to FDCT_Preload.

struct SegmentSource {
    const macroBlockOffsets* macroblocks = nullptr;  ///< The segment's five.
    CDCTInputFormatter* formatter = nullptr;
    /// Only the first macroblock. The vector kernels then take block 0 from direct samples.
    bool singleMacroblock = false;
};

/// Writes every entry of the segment afresh; stops at the first macroblock that the formatter refuses.
using ForwardKernel = int(const SegmentSource& source, KernelPreload& preload, TransformedSegment& segment);

ForwardKernel FDCT_IntelSSE2;
/// The MMX set's. It reads 8-bit pictures itself, and asks the formatter for all others.
ForwardKernel FDCT_IntelSSE_Intrinsics;
/// The scalar set's. It assigns no classes.
ForwardKernel FDCT_NonAsm;

// In no set. The first two read 8-bit pictures themselves and assign no classes.
ForwardKernel FDCT_IntelSSE;
/// One macroblock, into the first blocks of the segment.
void FDCT_IntelSSE2_Intrinsics(const MacroblockAddress& address, KernelPreload& preload, TransformedSegment& segment);

/// The scalar kernel's transforms: from levels times 16, `rowStep` samples a line, to coefficients in scan order.
void FDCT_8_8_NonAsm(const int16_t* block, ptrdiff_t rowStep, int16_t* coefficients);
void FDCT_2_4_8_NonAsm(const int16_t* block, ptrdiff_t rowStep, int16_t* coefficients);

// Decoding. The picture is the one given to IDCT_Preload.

/// Dequantised coefficients times 64, block after block.
struct CodedMacroblock {
    const int16_t* coefficients = nullptr;
    uint32_t modeBits = 0;  ///< Bit b is the DctMode of block b.
    CoefficientOrder order = CoefficientOrder::kScan;

    const int16_t* Block(int b) const { return coefficients + b * kCoefficientsPerBlock; }
    DctMode Mode(int b) const { return static_cast<DctMode>(modeBits >> b & 1); }
};

/// Transforms a macroblock and has the formatter write it at `address`, which comes from AddressOf.
using InverseKernel = int(const CodedMacroblock& macroblock, KernelPreload& preload, const MacroblockAddress& address,
                          CDCTOutputFormatter& formatter);

InverseKernel IDCT_FullRes_IntelSSE_Intrinsics;
InverseKernel IDCT_HalfRes_IntelSSE2_Intrinsics;
InverseKernel IDCT_QuarterRes_IntelSSE_Intrinsics;
/// Keeps six fraction bits in every sample, for the RGB formatters.
InverseKernel IDCT_FullRes_RGB_IntelSSE_Intrinsics;
/// These two write 8-bit pixels themselves, 4:2:2 and RGB, and never call the formatter.
InverseKernel IDCT_HalfRes_IntelSSE_Intrinsics;
InverseKernel IDCT_HalfRes_RGB_IntelSSE_Intrinsics;
/// The scalar set's, for every resolution.
InverseKernel IDCT_NonAsm;

/// The scalar kernel's transforms: from a block in CoefficientOrder::kColumns to its slot of the sample buffer.
void IDCT_8_8_NonAsm(const int16_t* columns, int blockIndex, KernelPreload& preload);
void IDCT_2_4_8_NonAsm(const int16_t* columns, int blockIndex, KernelPreload& preload);

/// Writes a macroblock as 8-bit or 2.14 RGB, from a sample buffer that holds its lines as Y Cb Y Cr groups, each line
/// in the room of a full-size one. Returns the number of pixel pairs in one field.
int AssignToOutput(const KernelPreload& preload, const MacroblockAddress& address);

/// A 4:1:1 picture as three planes of bytes.
struct Planes411 {
    /// The luma plane starts at `base`; Cb follows it, then Cr.
    Planes411(uint8_t* base, int width, int lines)
        : lumaPitch(width),
          chromaPitch(ChromaPlanePitch(width / 4)),
          luma(base),
          cb(luma + lumaPitch * lines),
          cr(cb + chromaPitch * lines) {}

    static constexpr int Bytes(int width, int lines) { return (width + 2 * ChromaPlanePitch(width / 4)) * lines; }

    ptrdiff_t lumaPitch;
    ptrdiff_t chromaPitch;
    uint8_t* luma;
    uint8_t* cb;
    uint8_t* cr;
};

/// Decodes a 4:1:1 macroblock at full size into planes, for the chroma filter to work on.
void IDCT_FullRes_IntelSSE_Intrinsics_WithFilter(const CodedMacroblock& macroblock, const KernelPreload& preload,
                                                 const macroBlockOffsets& origin, const Planes411& planes);

/// Zeroes `bytes` (a multiple of 32) of coefficients, and starts fetching the segment that will be decoded into them.
using ClearKernel = void(void* area, size_t bytes, const void* segment);

ClearKernel ClearDctArea_IntelSSE_Intrinsics;
ClearKernel ClearDctArea_AMD_MMX_Ext_Intrinsics;
ClearKernel ClearDctArea_NonAsm;

/// Smooths the chroma of a decoded picture across the borders of its macroblocks. Reduced pictures, 4:2:2 frames, and
/// components that are neither 8-bit, two-plane nor 2.14 are left alone.
using FixupKernel = void(const KernelPreload& preload);

FixupKernel FixupMacroblockBorders_IntelSSE_Intrinsics;
FixupKernel FixupMacroblockBorders_NonAsm;

/// Ends a decoded frame.
using FrameDoneKernel = void();

FrameDoneKernel IDCT_FrameDone_IntelSSE_Intrinsics;
FrameDoneKernel IDCT_FrameDone_NonAsm;

/// Leaves a block of 64 bytes at `dst`, for inspection.
using TestBlockKernel = void(const uint8_t* src, uint8_t* dst);

/// Copies them from `src`.
TestBlockKernel IDCT_ExtractTestBlock_IntelSSE_Intrinsics;
/// Takes every second one of the 128 bytes at `dst` itself.
TestBlockKernel IDCT_ExtractTestBlock_NonAsm;

}  // namespace quarn

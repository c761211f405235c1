// Which host pixel becomes which sample of a macroblock.
//
// A macroblock is two halves of 16 x 8 pixels. The second lies below the first, or to its right in an ordinary 4:1:1
// macroblock; at 50 Mb/s there is none.
#pragma once

#include "formatters/input_formatter.h"
#include "formatters/reader.h"
#include "formatters/source_lines.h"

namespace quarn::reading {

inline constexpr int kHalfRows = 8;

/// The rows to read in each half.
struct HalfRows {
    int first = kHalfRows;
    int second = kHalfRows;
};

/// The rows of a macroblock at the bottom of a picture that lacks `partialRows` rows.
HalfRows TrimmedRows(const FormatterInfo_t& info, Trim trim, bool specialMB);

/// Fills macroblocks with the grey that stands in for missing rows.
void PreFill(int16_t* samples, size_t sampleCount, int bits);

/// Where the blocks of one half start in the sample buffer.
struct HalfBlocks {
    int left, right, cb, cr;
};

/// What the frame parameters say about every macroblock.
struct MacroblockShape {
    MacroblockShape(const Formatter& formatter, Spacing spacing);

    DF_ChromaSubSampling_t chroma;
    bool hasSecondHalf = true;
    std::array<HalfBlocks, 2> halves;  ///< In 4:2:0 and 4:1:1 both name the same chroma blocks.
    int samples = 0;
    int stride = 0;  ///< Samples from one macroblock of a call to the next.
};

/// Reads one macroblock. It holds copies, so that the compiler need not reload them after each store.
template <class Reader>
class MacroblockRead {
public:
    using Range = typename Reader::Range;

    Reader reader;
    Range range;
    SourceLines lines;
    std::array<HalfBlocks, 2> halves;
    int16_t* samples;

    void Read422(const SourceSpan& top, HalfRows rows) const {
        for (int row = 0; row < rows.first; ++row) ReadLine422(lines.Down(top, row), halves[0], row);
        for (int row = 0; row < rows.second; ++row) ReadLine422(lines.Down(top, kHalfRows + row), halves[1], row);
    }

    /// The line pairs give Cr and Cb in turn, so that the lines of each field alternate too.
    void Read420(const SourceSpan& top, HalfRows rows) const {
        for (int line = 0; line < rows.first + rows.second; ++line) {
            const HalfBlocks& blocks = halves[line >> 3];
            const int chromaRow = (line >> 2 << 1) | (line & 1);
            if ((line & 2) == 0) {
                range.StoreChroma(ReadLuma(lines.Down(top, line), blocks, line & 7).cr, At(blocks.cr, chromaRow));
            } else {
                range.StoreChroma(ReadLuma(lines.Down(top, line), blocks, line & 7).cb, At(blocks.cb, chromaRow));
            }
        }
    }

    /// A chroma row takes every fourth pixel of a row of the first half, then of the same row of the second.
    void Read411(const SourceSpan& top, bool specialMB, HalfRows rows) const {
        const SourceSpan secondTop = specialMB ? top : lines.Right(top, kSpanPixels);
        const int secondTopLine = specialMB ? kHalfRows : 0;
        for (int row = 0; row < rows.first; ++row) {
            const SourceSpan firstSpan = lines.Down(top, row);
            const auto first = ReadLuma(firstSpan, halves[0], row);
            auto second = first;
            if (row < rows.second) {
                SourceSpan secondSpan = lines.Down(secondTop, secondTopLine + row);
                secondSpan.previous = firstSpan.pixels;
                second = ReadLuma(secondSpan, halves[1], row);
            }
            range.StoreChroma(Range::EvenSamples(first.cb, second.cb), At(halves[0].cb, row));
            range.StoreChroma(Range::EvenSamples(first.cr, second.cr), At(halves[0].cr, row));
        }
    }

private:
    int16_t* At(int block, int row) const { return samples + block + row * kRowSamples; }

    /// Stores the luma and leaves the chroma to the caller. Once inlined, chroma that is not used costs nothing.
    [[gnu::always_inline]] auto ReadLuma(const SourceSpan& source, const HalfBlocks& blocks, int row) const {
        const auto span = reader.Read(source);
        range.StoreLuma(span.left, At(blocks.left, row));
        range.StoreLuma(span.right, At(blocks.right, row));
        return span;
    }

    [[gnu::always_inline]] void ReadLine422(const SourceSpan& source, const HalfBlocks& blocks, int row) const {
        const auto span = ReadLuma(source, blocks, row);
        range.StoreChroma(span.cb, At(blocks.cb, row));
        range.StoreChroma(span.cr, At(blocks.cr, row));
    }
};

}  // namespace quarn::reading

// The variable-length code as a binary tree, with a coder that works a bit at a time. It is the plain statement of
// the code; the segment coders use tables.
#pragma once

#include <cstdio>
#include <memory>

#include "dv/segment/bit_array.h"
#include "dv/segment/code_list.h"

namespace quarn {

struct Codeword {
    char bits[20] = {};  ///< '0' and '1', closed by an 'e'.
    int amp = 0;
    int run = 0;
    CodeType type = kNoCode;
};

struct BinaryNode {
    std::array<std::unique_ptr<BinaryNode>, 2> child;
    CodeType type = kNoCode;
    int run = -1;
    int amp = -1;
};

class DVCodeTree {
public:
    // What the coding operations return in place of a bit position.
    static constexpr int kInvalid = -1;
    static constexpr int kRoomForEndOfBlockOnly = -998;
    static constexpr int kNoRoom = -999;

    DVCodeTree() { InitializeCodeWordLengthTable(); }

    /// Enters the whole code list. True when that *fails*.
    bool ReadCodeTree();
    bool InsertCodeWord(const CodeLine& line);
    bool FillCodeWordTable(int index, const CodeLine& line);
    void InitializeCodeWordLengthTable();
    static void DeleteTree(std::unique_ptr<BinaryNode>& node) { node.reset(); }

    /// False unless there are four fields, and the two words fit their buffers.
    static bool ReadCodeEntryLine(const char* line, char* bits, unsigned bitsSize, char* type, unsigned typeSize,
                                  int* run, int* amp);
    static bool ReadCodeEntryLine(FILE* file, char* bits, unsigned bitsSize, char* type, unsigned typeSize, int* run,
                                  int* amp);

    bool GetCodeWord(Codeword* out, int index) const;
    /// With the sign bit; -1 for a pair without a code of its own.
    int CodeLength(int run, int amplitude) const { return m_codeLengths[run][amplitude]; }
    static int MaxRun(int amplitude) { return kMaxRuns[amplitude]; }

    /// Returns the position after the code. The end of a block reads as a run of kEndOfBlockMark.
    int DecodeDatum(const BitArray* bits, int pos, int* amp, int* run) const;

    // The encoders write from `pos` and stay below `end`. They return the position after what they wrote, and write
    // nothing when CheckEndOfStream objects.

    /// 0 when `length` bits fill the area exactly or leave room for the end-of-block code.
    static int CheckEndOfStream(int pos, int end, int length);
    static int EncodeEOB(BitArray* bits, int pos);
    /// The run escape.
    static int EncodeZeros(BitArray* bits, int pos, int run, int end);
    /// `count` zeros, then the amplitude escape.
    static int EncodeAmplitude(BitArray* bits, int pos, int amp, int count, int end);
    /// A pair that has a code of its own.
    static int EncodeSymbol(BitArray* bits, int pos, int amp, int run, int negative, int end);
    static int EncodeGenericValue(BitArray* bits, int pos, int amp, int run, int end);
    /// Closes the block, and returns `end`, when there is room for nothing more.
    static int EncodeDatum(BitArray* bits, int pos, int amp, int run, int end);

private:
    BinaryNode m_root;
    std::array<Codeword, kCodeWordCount> m_codeWords;
    ByRunAndAmplitude<int> m_codeLengths;
};

}  // namespace quarn

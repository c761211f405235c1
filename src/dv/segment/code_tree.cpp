#include "dv/segment/code_tree.h"

#include <cstdlib>

namespace quarn {
namespace {

bool IsCodable(int amp, int run) {
    return amp >= -kMaxAmplitude && amp <= kMaxAmplitude && run >= 0 && run < 1 << kEscapedRunBits;
}

bool HasOwnCode(int run, int magnitude) {
    return run >= 0 && run < kListedRuns && magnitude >= 0 && magnitude <= kFirstEscapedAmplitude &&
           run <= kMaxRuns[magnitude];
}

Code WithSign(Code positive, bool negative) { return {positive.bits | negative, positive.length}; }

int Write(BitArray& bits, int pos, Code code) {
    for (int i = code.length - 1; i >= 0; --i) bits.SetBit(code.bits >> i & 1, pos++);
    return pos;
}

int WriteIfRoom(BitArray& bits, int pos, Code code, int end) {
    const int objection = DVCodeTree::CheckEndOfStream(pos, end, code.length);
    return objection ? objection : Write(bits, pos, code);
}

int Read(const BitArray& bits, int& pos, int count) {
    int value = 0;
    while (count-- > 0) value = value << 1 | bits.GetBit(pos++);
    return value;
}

bool CopyWord(std::string_view word, char* to, size_t size) {
    if (word.size() >= size) return false;
    to[word.copy(to, word.size())] = '\0';
    return true;
}

}  // namespace

bool DVCodeTree::ReadCodeTree() {
    for (int i = 0; i < kCodeWordCount; ++i) {
        if (!InsertCodeWord(kCodeList[i]) || !FillCodeWordTable(i, kCodeList[i])) return true;
    }
    return false;
}

bool DVCodeTree::InsertCodeWord(const CodeLine& line) {
    if (line.Type() == kNoCode || line.bits.find_first_not_of("01") != std::string_view::npos) return false;
    BinaryNode* node = &m_root;
    for (const char bit : line.bits) {
        node->type = kInnerNode;
        std::unique_ptr<BinaryNode>& child = node->child[bit - '0'];
        if (!child) child = std::make_unique<BinaryNode>();
        node = child.get();
    }
    node->type = line.Type();
    if (node->type != kEndOfBlock) {
        node->run = line.run;
        node->amp = line.amplitude;
    }
    return true;
}

bool DVCodeTree::FillCodeWordTable(int index, const CodeLine& line) {
    if (index < 0 || index >= kCodeWordCount || line.Type() == kNoCode) return false;
    Codeword word{.amp = line.amplitude, .run = line.run, .type = line.Type()};
    if (!CopyWord(line.bits, word.bits, sizeof word.bits - 1)) return false;
    word.bits[line.bits.size()] = 'e';
    m_codeWords[index] = word;
    return true;
}

void DVCodeTree::InitializeCodeWordLengthTable() {
    for (int run = 0; run < kListedRuns; ++run) {
        for (int amplitude = 0; amplitude < kListedAmplitudes; ++amplitude)
            m_codeLengths[run][amplitude] = HasOwnCode(run, amplitude) ? CodeFor(run, amplitude).length : -1;
    }
}

bool DVCodeTree::ReadCodeEntryLine(const char* line, char* bits, unsigned bitsSize, char* type, unsigned typeSize,
                                   int* run, int* amp) {
    CodeLine fields;
    if (!ParseCodeLine(line, fields)) return false;
    *run = fields.run;
    *amp = fields.amplitude;
    return CopyWord(fields.bits, bits, bitsSize) && CopyWord(fields.typeWord, type, typeSize);
}

bool DVCodeTree::ReadCodeEntryLine(FILE* file, char* bits, unsigned bitsSize, char* type, unsigned typeSize, int* run,
                                   int* amp) {
    char line[128];
    return file && std::fscanf(file, " %127[^\n]", line) == 1 &&
           ReadCodeEntryLine(line, bits, bitsSize, type, typeSize, run, amp);
}

bool DVCodeTree::GetCodeWord(Codeword* out, int index) const {
    if (!out || index < 0 || index >= kCodeWordCount) return false;
    *out = m_codeWords[index];
    return true;
}

int DVCodeTree::DecodeDatum(const BitArray* bits, int pos, int* amp, int* run) const {
    const BinaryNode* node = &m_root;
    while (node && node->type == kInnerNode) node = node->child[bits->GetBit(pos++)].get();
    if (!node || node->type == kNoCode) return kInvalid;

    *run = node->run;
    *amp = node->amp;
    if (node->type == kRunEscape) *run = Read(*bits, pos, kEscapedRunBits);
    if (node->type == kAmplitudeEscape) *amp = Read(*bits, pos, kEscapedAmplitudeBits);
    if ((node->type == kSignedCode || node->type == kAmplitudeEscape) && Read(*bits, pos, 1)) *amp = -*amp;
    if (node->type == kEndOfBlock) {
        *run = kEndOfBlockMark;
        *amp = 0;
    }
    return pos <= bits->GetTotalNumBits() ? pos : kInvalid;
}

int DVCodeTree::CheckEndOfStream(int pos, int end, int length) {
    const int room = end - pos;
    if (room == length || room >= length + kEndOfBlockCode.length) return 0;
    return room < kEndOfBlockCode.length ? kNoRoom : kRoomForEndOfBlockOnly;
}

int DVCodeTree::EncodeEOB(BitArray* bits, int pos) { return Write(*bits, pos, kEndOfBlockCode); }

int DVCodeTree::EncodeZeros(BitArray* bits, int pos, int run, int end) {
    return IsCodable(0, run) ? WriteIfRoom(*bits, pos, EscapedRun(run), end) : kInvalid;
}

int DVCodeTree::EncodeAmplitude(BitArray* bits, int pos, int amp, int count, int end) {
    if (count < 0) return pos;
    if (!IsCodable(amp, count)) return kInvalid;
    return WriteIfRoom(*bits, pos, WithSign(ZerosCode(count).Then(EscapedAmplitude(std::abs(amp))), amp < 1), end);
}

int DVCodeTree::EncodeSymbol(BitArray* bits, int pos, int amp, int run, int negative, int end) {
    return HasOwnCode(run, amp) ? EncodeGenericValue(bits, pos, negative ? -amp : amp, run, end) : kInvalid;
}

int DVCodeTree::EncodeGenericValue(BitArray* bits, int pos, int amp, int run, int end) {
    if (!IsCodable(amp, run)) return kInvalid;
    return WriteIfRoom(*bits, pos, amp ? WithSign(CodeFor(run, std::abs(amp)), amp < 0) : ZerosCode(run + 1), end);
}

int DVCodeTree::EncodeDatum(BitArray* bits, int pos, int amp, int run, int end) {
    if (!bits) return kInvalid;
    const int result = EncodeGenericValue(bits, pos, amp, run, end);
    if (result != kRoomForEndOfBlockOnly) return result;
    EncodeEOB(bits, pos);
    return end;
}

}  // namespace quarn

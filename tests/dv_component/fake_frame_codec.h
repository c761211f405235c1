// A frame codec that codes nothing: it remembers what it was told and answers as the test wishes.
#pragma once

#include <cstdio>

#include "dv_component/dv_codec_component.h"

namespace quarn {

// The state is static, so a test can set answers before the component has created an instance and
// can read the record without a pointer to it.
class FakeFrameCodec : public IQuarnCodecInterface {
public:
    // The first two lines are answers that a test sets; the rest is what the calls left behind.
    // Assigning a fresh State resets both.
    struct State {
        bool creatable = true;
        int initializeResult = 0, setUpResult = 0, frameResult = 0;

        int created = 0, frames = 0;
        UncompInfo_t picture{};
        // The pointer as passed, so that tests can check which table entry arrived.
        const CompInfo_t* format = nullptr;
        CodecOperation_t operation{};
        void* dv = nullptr;
        void* pixels = nullptr;
        unsigned dvBytes = 0, chromaFilter = 0;
        unsigned encodeRowBytes = 0, encodeGap = 0, decodeRowBytes = 0, decodeGap = 0;
    };
    static State state;

    static int Initialize() { return state.initializeResult; }
    // Adds a bool, so a refused creation counts as 0. The caller receives a new object or null.
    static IQuarnCodecInterface* Create(ICodecErrorLogger*, void*) {
        state.created += state.creatable;
        return state.creatable ? new FakeFrameCodec : nullptr;
    }

    // Records before it answers, so the arguments can be inspected even when setUpResult is a
    // failure.
    int SetInputOutputDataTypes(const UncompInfo_t* picture, const CompInfo_t* format, CodecOperation_t op) override {
        state.picture = *picture;
        state.format = format;
        state.operation = op;
        return state.setUpResult;
    }
    // Shares the counter and record with decoding, passing 0 as dvBytes. The output size is left
    // unwritten, so a test cannot mistake it for the component's own figure.
    int EncodeFrame(void* dv, void* pixels, unsigned, unsigned, unsigned*) override {
        return DecodeFrame(dv, pixels, 0, 0);
    }
    int DecodeFrame(void* dv, void* pixels, unsigned dvBytes, unsigned) override {
        // Counts calls, including those that answer with an error.
        ++state.frames;
        state.dv = dv;
        state.pixels = pixels;
        state.dvBytes = dvBytes;
        return state.frameResult;
    }

    int GetLastError() override { return state.frameResult; }
    int GetErrorString(int code, unsigned char* buffer, unsigned size) override {
        // Cuts the text to the buffer's size and ends it with a zero; the result is the length the
        // full text would have had.
        return std::snprintf(reinterpret_cast<char*>(buffer), size, "error %d", code);
    }

    // Each direction has its own fields, so a layout sent to the wrong one leaves the expected
    // field at its old value.
    int SetRowBytesForDecode(unsigned bytes) override { return Keep(state.decodeRowBytes, bytes); }
    int SetRowBytesForEncode(unsigned bytes) override { return Keep(state.encodeRowBytes, bytes); }
    int SetInterFieldGapForDecode(unsigned bytes) override { return Keep(state.decodeGap, bytes); }
    int SetInterFieldGapForEncode(unsigned bytes) override { return Keep(state.encodeGap, bytes); }
    int SetCustomCodecParameter(CodecParameterCode code, unsigned value) override {
        if (code != CodecParameterCode::kChromaFilterDVDecode) return kDVInvalidParameterCode;
        // A refused flag does not replace the last accepted one.
        return value > 1 ? kDVInvalidChromaFilterFlag : Keep(state.chromaFilter, value);
    }

    int SetNumThreadsForDecode(unsigned) override { return kDVNotSupported; }
    int SetNumThreadsForEncode(unsigned) override { return kDVNotSupported; }
    int GetNumThreadsForDecode() override { return kDVNotSupported; }
    int GetNumThreadsForEncode() override { return kDVNotSupported; }
    void GetCodecVersion(unsigned*, unsigned*) override {}
    int GetCustomCodecParameter(CodecParameterCode, unsigned&) override { return kDVNotSupported; }
    int VerifyCompressedFrame(unsigned, void*) override { return kDVNotSupported; }
    int InsertMetaData(void*, void*, unsigned, unsigned, unsigned*) override { return kDVNotSupported; }
    int ExtractMetaData(void*, void*) override { return kDVNotSupported; }

private:
    static int Keep(unsigned& kept, unsigned value) {
        kept = value;
        return kDVSuccess;
    }
};

// Inline, so that several test sources can include this header and still share a single state.
inline FakeFrameCodec::State FakeFrameCodec::state;

}  // namespace quarn

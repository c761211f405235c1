// The rows of a call that writes from mixed planes: one of 8-bit luma and one of Cb, Cr pairs, with lines of the same
// length. The planes hold a frame, of which a call takes every other line; only progressive chroma has none in between.
#pragma once

#include <cstddef>

#include "formatters/row_plan.h"

namespace quarn::output {

constexpr bool IsMixedChroma(DF_ChromaSubSampling_t chroma) {
    return chroma == DF_ChromaSubSampling_t::k422 || chroma == DF_ChromaSubSampling_t::k420Planes;
}

struct MixedCall {
    const uint8_t* y;
    const uint8_t* cbCr;
    uint8_t* dst;
    ptrdiff_t pitch;
    unsigned rowCount;
    OutPutFormattingStruct request;
};

/// The row's chroma is the mean of two lines, which may be the same one.
struct MixedRow {
    const uint8_t* y;
    const uint8_t* cbCr;
    const uint8_t* otherCbCr;
    uint8_t* dst;

    int ChromaSum(int byte) const { return cbCr[byte] + otherCbCr[byte]; }
    int Chroma(int byte) const { return (ChromaSum(byte) + 1) >> 1; }
};

class MixedRows {
public:
    /// Any chroma format but 4:2:2 counts as 4:2:0.
    MixedRows(const FormatterInfo_t& info, const MixedCall& call, int lineBytes,
              DF_Resolution_t resolution = DF_Resolution_t::kFull);

    void ForEach(auto write) const {
        for (int i = 0; i < m_plan.Rows(); ++i) write(Row(i));
    }

private:
    MixedRow Row(int index) const;

    MixedCall m_call;
    RowPlan m_plan;
    ptrdiff_t m_lumaStep;
    ptrdiff_t m_chromaStep;
    bool m_pairsStayTogether;  ///< The row step leaves an odd row directly below the even one before it.
};

}  // namespace quarn::output

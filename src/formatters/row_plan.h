// The row plan of the writers that take planes: which luma row and which one or two chroma rows make an output row.
#pragma once

#include "formatters/output_request.h"

namespace quarn::output {

/// Rows count from the pointers of a call, in steps that each writer knows. Row -1 lies above the call.
struct PlannedRow {
    int luma = 0;
    int chroma = 0;
    int otherChroma = 0;  ///< To be averaged with `chroma` where the two differ.

    bool Averaged() const { return chroma != otherChroma; }
    bool operator==(const PlannedRow&) const = default;
};

/// The chroma of a picture's last row, where progressive chroma lies between the rows and there is none below.
enum class BottomChroma { kRowAbove, kOwnRow };

class RowPlan {
public:
    /// A chroma row for every luma row, from `firstRow` on.
    static RowPlan For422(unsigned firstRow, unsigned rowCount);

    /// The request says where the chroma rows lie. Progressive chroma has a row for each row of the call. Interlaced
    /// chroma has one for each pair of rows, and an odd last row is left out.
    static RowPlan For420(const OutPutFormattingStruct& request, unsigned rowCount,
                          BottomChroma bottom = BottomChroma::kRowAbove);

    /// The same for 8-bit YCbCr of reduced size: half size averages nothing, and quarter size has half the rows.
    static RowPlan ForReduced420(const OutPutFormattingStruct& request, unsigned rowCount, DF_Resolution_t resolution);

    /// The same for a plane of Cb, Cr pairs, at any size. Of two rows, half size takes the lower; quarter size reaches
    /// above the call unless the request has a top edge.
    static RowPlan ForMixed420(const OutPutFormattingStruct& request, unsigned rowCount, DF_Resolution_t resolution);

    int Rows() const { return m_rows; }
    PlannedRow operator[](int row) const;
    bool HasProgressiveChroma() const { return m_request.progressiveChroma; }

private:
    enum class Kind { k422, kFull420, kHalf420, kHalfMixed420, kQuarter420 };

    PlannedRow Full420(int row) const;
    PlannedRow Half420(int row) const;
    PlannedRow Quarter420(int row) const;
    bool AtBottomEdge(int row) const { return m_request.bottomEdge && row == m_rows - 1; }

    Kind m_kind = Kind::k422;
    OutPutFormattingStruct m_request;
    BottomChroma m_bottom{};
    int m_firstRow = 0;
    int m_rows = 0;
};

}  // namespace quarn::output

// Stand-alone inverse 8 x 8 DCTs for 8-bit and 10-bit samples, at full and at reduced resolution.
//
// In block mode block k owns the 64 words at picture + 64 k. In picture mode eight blocks make one macroblock of a
// planar 4:2:2 picture: 10-bit levels in words at full resolution, bytes at half and quarter resolution.
#pragma once

#include <cstdint>

#include "transforms/transform_result.h"
#include "zef/data_format_types.h"

namespace quarn {

struct IDCTStruct {
    int32_t wideMacroblock;  ///< Non-zero: 32 x 8 instead of 16 x 16.
    /// Bytes from the start of the picture to the first luma sample; twice that for the reduced 8-bit classes.
    int32_t macroblockOffset;
    int32_t fieldCoded;  ///< Non-zero: each block holds the lines of one field.
};

/// Flags hold 0 or 1. Not every class reads every one; the input stages say which.
struct InverseDCTSettings {
    DF_BufferFieldOrder_t m_FieldOrder{};  ///< One of the four orders that name a single field.
    DF_Resolution_t m_Resolution{};
    int32_t m_MacroblockLayout = 0;  ///< 1: picture mode. 0: block mode.
    int32_t m_Height = 0;            ///< Of the luma plane at full resolution, like the width.
    int32_t m_Width = 0;
    int32_t m_UseFieldOrder = 1;  ///< Reduce a frame-coded block to the field that m_FieldOrder names.
    int32_t m_ApplyWeights = 0;
    const int16_t* m_LumaWeights = nullptr;  ///< 64 multipliers, like the chroma weights.
    const int16_t* m_ChromaWeights = nullptr;
    int32_t m_Ready = 0;
    int32_t m_MismatchControl = 0;  ///< Make the sum of the coefficients odd.
    int32_t m_ZigZagInput = 0;
    int32_t m_ScaleInput = 0;  ///< Clamp to -1024..1023 and scale up; otherwise the input has fraction bits already.
    /// Residuals, without level shift or clamp. The reduced classes stretch such blocks back to 8 x 8.
    int32_t m_SignedOutput = 0;
    int32_t m_ReorderInput = 0;     ///< The input is in raster order instead of transform order.
    uint32_t m_BlockTypeCount = 0;  ///< The period of the block types in the test for skipped blocks; 0 means 8.
};

class CInverseDCT {
public:
    virtual ~CInverseDCT() = default;

    /// `blockTypes` has an entry for each block of a macroblock: 0 to skip it, 1 for luma, anything else for chroma.
    /// `layout` may be null in block mode at full resolution.
    virtual TransformResult InverseDCT(const int16_t* /*coefficients*/, int16_t* /*picture*/, uint16_t /*blockCount*/,
                                       const uint8_t* /*blockTypes*/, const IDCTStruct* /*layout*/) const {
        return kTransformNotImplemented;
    }

    InverseDCTSettings settings;
};

class CBaseIDCT_8Bit_FullRes_IEEE : public CInverseDCT {
public:
    TransformResult InverseDCT(const int16_t*, int16_t*, uint16_t, const uint8_t*, const IDCTStruct*) const override;
};

class COptIDCT_8Bit_FullRes_IEEE : public CInverseDCT {
public:
    TransformResult InverseDCT(const int16_t*, int16_t*, uint16_t, const uint8_t*, const IDCTStruct*) const override;
};

class CBaseIDCT_10Bit_FullRes_IEEE : public CInverseDCT {
public:
    TransformResult InverseDCT(const int16_t*, int16_t*, uint16_t, const uint8_t*, const IDCTStruct*) const override;
};

class COptIDCT_10Bit_FullRes_IEEE : public CInverseDCT {
public:
    TransformResult InverseDCT(const int16_t*, int16_t*, uint16_t, const uint8_t*, const IDCTStruct*) const override;
};

class CBaseIDCT_8Bit_Half_QuartRes_IEEE : public CInverseDCT {
public:
    TransformResult InverseDCT(const int16_t*, int16_t*, uint16_t, const uint8_t*, const IDCTStruct*) const override;
};

class COptIDCT_8Bit_Half_QuartRes_IEEE : public CInverseDCT {
public:
    TransformResult InverseDCT(const int16_t*, int16_t*, uint16_t, const uint8_t*, const IDCTStruct*) const override;
};

class CBaseIDCT_10Bit_Half_QuartRes_IEEE : public CInverseDCT {
public:
    TransformResult InverseDCT(const int16_t*, int16_t*, uint16_t, const uint8_t*, const IDCTStruct*) const override;
};

class COptIDCT_10Bit_Half_QuartRes_IEEE : public CInverseDCT {
public:
    TransformResult InverseDCT(const int16_t*, int16_t*, uint16_t, const uint8_t*, const IDCTStruct*) const override;
};

}  // namespace quarn

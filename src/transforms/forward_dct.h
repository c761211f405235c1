// Stand-alone forward 8 x 8 DCTs (orthonormal, as in ITU-T T.81) over arrays of blocks, for samples of -128..127 and
// of -512..511. Within those ranges every coefficient is within 1 of the exact value, and twins compute the same.
#pragma once

#include <cstdint>

#include "transforms/transform_result.h"
#include "zef/data_format_types.h"

namespace quarn {

/// Two tables of 64 divisors in zig-zag order.
struct FDCTStruct {
    const float* type1Divisors;
    const float* otherDivisors;
};

struct ForwardDCTSettings {
    bool m_ZigZagOutput = true;  ///< Otherwise the order that each class names.
    int32_t m_BlocksPerUnit = 0;
    bool m_Ready = false;
};

class CForwardDCT {
public:
    virtual ~CForwardDCT() = default;

    /// Transforms `unitCount` units of blocks, in place if wanted. `blockTypes` has an entry for each block of a unit;
    /// it and `divisors` may be null unless the class divides.
    virtual TransformResult ForwardDCT(const int16_t* samples, int16_t* coefficients, uint16_t unitCount,
                                       const uint8_t* blockTypes, const FDCTStruct* divisors) const;
    /// Chooses the algorithm, where there are two.
    virtual TransformResult SetForwardDCTFunc(_zefBool useType2) = 0;

    ForwardDCTSettings settings;
};

/// A class with two algorithms: type 1 is Lee's, type 2 that of Loeffler, Ligtenberg and Moschytz.
template <class Self>
class SwitchedForwardDCT : public CForwardDCT {
public:
    TransformResult ForwardDCT(const int16_t* samples, int16_t* coefficients, uint16_t unitCount,
                               const uint8_t* blockTypes, const FDCTStruct* divisors) const override {
        return (static_cast<const Self*>(this)->*m_ForwardDCTFunc)(samples, coefficients, unitCount, blockTypes,
                                                                   divisors);
    }
    TransformResult SetForwardDCTFunc(_zefBool useType2) override {
        m_ForwardDCTFunc = IsTrue(useType2) ? &Self::ForwardDCT_Type2 : &Self::ForwardDCT_Type1;
        return kTransformOk;
    }

protected:
    using Algorithm = TransformResult(const int16_t*, int16_t*, uint16_t, const uint8_t*, const FDCTStruct*) const;

private:
    Algorithm Self::*m_ForwardDCTFunc = &Self::ForwardDCT_Type1;
};

class CBaseFDCT_8Bit_FullRes_IEEE : public SwitchedForwardDCT<CBaseFDCT_8Bit_FullRes_IEEE> {
public:
    Algorithm ForwardDCT_Type1;  ///< Its other order is transposed, with the vertical frequency's bits reversed.
    Algorithm ForwardDCT_Type2;  ///< Its other order is raster order.
};

class COptFDCT_8Bit_FullRes_IEEE : public SwitchedForwardDCT<COptFDCT_8Bit_FullRes_IEEE> {
public:
    Algorithm ForwardDCT_Type1;  ///< Its other order is zig-zag too, but divided by the tables.
    Algorithm ForwardDCT_Type2;  ///< Always zig-zag.
};

/// Its other order is raster order.
class CBaseFDCT_10Bit_FullRes_IEEE : public CForwardDCT {
public:
    TransformResult ForwardDCT(const int16_t* samples, int16_t* coefficients, uint16_t unitCount,
                               const uint8_t* blockTypes, const FDCTStruct* divisors) const override;
    TransformResult SetForwardDCTFunc(_zefBool) override { return kTransformOk; }
};

/// Its other order is raster order, with every coefficient times 8.
class COptFDCT_10Bit_FullRes_IEEE : public CForwardDCT {
public:
    TransformResult ForwardDCT(const int16_t* samples, int16_t* coefficients, uint16_t unitCount,
                               const uint8_t* blockTypes, const FDCTStruct* divisors) const override;
    TransformResult SetForwardDCTFunc(_zefBool) override { return kTransformOk; }
};

}  // namespace quarn

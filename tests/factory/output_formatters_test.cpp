#include <gtest/gtest.h>

#include <typeinfo>

#include "factory/factory.h"
#include "formatters/simd/yuv_output_formatters.h"

namespace quarn {
namespace {

using enum DF_ColorSpace_t;
using enum DF_ComponentType_t;

TEST(OutputFactory, HasNoClassForOtherCombinations) {
    const auto make = [](DF_ComponentType_t type, DF_ColorSpace_t space) {
        return Factory().NewCDCTOutputFormatter(type, DF_Resolution_t::kFull, _zefBool::kFalse, space);
    };
    EXPECT_EQ(make(kShort, kYCbCr601), nullptr);
    EXPECT_EQ(make(kUShort, kYCbCr709), nullptr);
    EXPECT_EQ(make(kV210, kRgb), nullptr);
    EXPECT_EQ(make(kFloat, kRgb), nullptr);
    EXPECT_EQ(make(kUChar, kMonochrome), nullptr);
}

TEST(OutputFactory, TenBitInputAtReducedSizeGetsThePlainEightBitWriter) {
    const auto make = [](DF_ColorSpace_t space) {
        return Factory().NewCDCTOutputFormatter(kUChar, DF_Resolution_t::kHalf, _zefBool::kTrue, space);
    };
    EXPECT_EQ(make(kRgb), nullptr);
    const auto writer = make(kMonochrome);
    const CDCTOutputFormatter& made = *writer;
    EXPECT_EQ(typeid(made), typeid(COptDCTOutputFormatter_YUV_UCHAR));
}

}  // namespace
}  // namespace quarn

/*
 * Checks which output formatter class the factory makes for a component type, colour space,
 * resolution and set of switches. The tests ask a Factory for an object and compare the name of
 * its dynamic type with that of the expected class, or expect null where no class fits. Nothing is
 * formatted here; only the choice is under test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

#include "factory/factory.h"
#include "formatters/reference/portable_ycbcr_output_formatters.h"
#include "formatters/simd/compressed_rgb_output_formatters.h"
#include "formatters/simd/ten_bit_output_formatters.h"
#include "formatters/simd/yuv_output_formatters.h"

namespace quarn {
namespace {

using enum DF_ColorSpace_t;
using enum DF_ComponentType_t;

using Output = std::unique_ptr<CDCTOutputFormatter>;

/// The class made, or "null"; names make the failures readable.
std::string ClassOf(const Output& made) {
    if (made == nullptr) return "null";
    // Bound to a reference first, so that typeid is given a plain name; it then reports the class
    // actually made and not the base class.
    const CDCTOutputFormatter& object = *made;
    return typeid(object).name();
}

template <class T>
std::string ClassName() {
    return typeid(T).name();
}

Output MakeYCbCr8(const Factory& factory, _zefBool tenBitIn) {
    return factory.NewCDCTOutputFormatter(kUChar, DF_Resolution_t::kFull, tenBitIn, kYCbCr601);
}

// Null is the factory's answer to a combination it has no class for, so callers have to check for
// it.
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

TEST(OutputFactory, CodedRgbBecomesYCbCrOnlyForTheYCbCrSpaces) {
    Factory factory;
    // With this switch on, the two YCbCr spaces get a converting class, and the other values tried
    // below get null rather than some default.
    factory.SetCompressedRGB(_zefBool::kTrue);
    const auto make = [&](DF_ColorSpace_t space) {
        return factory.NewCDCTOutputFormatter(kUChar, DF_Resolution_t::kFull, _zefBool::kFalse, space);
    };
    for (const DF_ColorSpace_t space : {kYCbCr601, kYCbCr709}) {
        EXPECT_EQ(ClassOf(make(space)), ClassName<COptDCTRGBOutputFormatter_YUV_UCHAR>());
    }
    for (const uint32_t space : {0U, 1U, 3U, 16U}) {
        EXPECT_EQ(ClassOf(make(DF_ColorSpace_t{space})), "null") << "colour space " << space;
    }
}

TEST(OutputFactory, TenBitInputAtReducedSizeGetsThePlainEightBitWriter) {
    const auto make = [](DF_ColorSpace_t space) {
        return Factory().NewCDCTOutputFormatter(kUChar, DF_Resolution_t::kHalf, _zefBool::kTrue, space);
    };
    // At half size there is no RGB class for ten-bit input. Monochrome does get one here, although
    // the first test finds none for it at full size with eight-bit input.
    EXPECT_EQ(make(kRgb), nullptr);
    EXPECT_EQ(ClassOf(make(kMonochrome)), ClassName<COptDCTOutputFormatter_YUV_UCHAR>());
}

// Host switches arrive as 0x7FFFFFFF until written, and anything but 1 must read as off.
TEST(OutputFactory, EverySwitchIsOnOnlyForOne) {
    // One way of turning something on, with the class that shows it is on.
    struct Switch {
        const char* name;
        int (Factory::*set)(_zefBool);  ///< None for the argument of the call itself.
        std::string classWhenOn;
    };
    const Switch switches[] = {
        {"tenBitIn", nullptr, ClassName<COptDCTOutputFormatter_YUV_UCHAR_10BitIn>()},
        {"SetBaseline", &Factory::SetBaseline, ClassName<CBaseDCTOutputFormatter_YUV_UCHAR>()},
        {"SetCompressedRGB", &Factory::SetCompressedRGB, ClassName<COptDCTRGBOutputFormatter_YUV_UCHAR>()},
    };
    const std::string classWhenOff = ClassName<COptDCTOutputFormatter_YUV_UCHAR>();
    for (const Switch& each : switches) {
        // Only 1 may select the other class; 2 would pass a plain test for nonzero and is there to
        // catch one.
        for (const uint32_t value : {0U, 1U, 2U, 0x7FFFFFFFU}) {
            // A fresh factory for each value, so that no switch set earlier is still on.
            Factory factory;
            if (each.set) (factory.*each.set)(_zefBool{value});
            // For the row without a setter the value travels as the call's own argument; the other
            // rows keep that argument off, so one switch is tested at a time.
            const Output made = MakeYCbCr8(factory, each.set ? _zefBool::kFalse : _zefBool{value});
            EXPECT_EQ(ClassOf(made), value == 1 ? each.classWhenOn : classWhenOff) << each.name << " = " << value;
        }
    }
}

}  // namespace
}  // namespace quarn

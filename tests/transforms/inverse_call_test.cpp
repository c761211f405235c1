// What all eight inverse classes do with their arguments.
#include "transforms/transform_fixtures.h"

namespace quarn::transforms {
namespace {

constexpr DF_Resolution_t kFull = DF_Resolution_t::kFull, kHalf = DF_Resolution_t::kHalf;

TEST(InverseCall, WritesNothingWhenItFailsOrHasNothingToDo) {
    for (const Form form : kForms) {
        for (const DF_Resolution_t resolution : {kFull, kHalf}) {
            SCOPED_TRACE(form.Name() + (resolution == kFull ? ", full" : ", half"));
            Inverse inverse(form, resolution);
            // The calls go to the object itself, so that the test chooses each pointer, nulls
            // included.
            const CInverseDCT& dct = *inverse.object;
            const Block input{}, weights = Flat(1);
            const uint8_t* types = inverse.types.data();
            const IDCTStruct* layout = &inverse.layout;
            // Shared by the calls below and checked once at the end: none of them may have written
            // a word here.
            std::vector<int16_t> output(8 * 64, kSentinel);

            EXPECT_EQ(dct.InverseDCT(nullptr, output.data(), 1, types, layout), kTransformNullPointer);
            EXPECT_EQ(dct.InverseDCT(input.data(), nullptr, 1, types, layout), kTransformNullPointer);
            EXPECT_EQ(dct.InverseDCT(input.data(), output.data(), 1, nullptr, layout), kTransformNullPointer);
            // With no blocks to do, missing types and a missing layout are not an error.
            EXPECT_EQ(dct.InverseDCT(input.data(), output.data(), 0, nullptr, nullptr), kTransformOk);
            // The base class's own version, reached past virtual dispatch, turns down even
            // complete arguments.
            EXPECT_EQ(dct.CInverseDCT::InverseDCT(input.data(), output.data(), 1, types, layout),
                      kTransformNotImplemented);

            // Luma needs no chroma weights, and only a reduced block needs a layout.
            inverse.UseWeights(weights, weights);
            inverse.settings.m_ChromaWeights = nullptr;
            // Five blocks fail where a single one succeeds at full resolution below, and the
            // failure must come before the first luma block is written.
            EXPECT_EQ(inverse.Run(std::vector<Block>(5), output.data()), kTransformNullPointer);
            // This call gets a buffer of its own because it does write at full resolution.
            Block area;
            EXPECT_EQ(dct.InverseDCT(input.data(), area.data(), 1, types, nullptr),
                      resolution == kFull ? kTransformOk : kTransformNullPointer);
            // Picture mode needs the layout at either resolution.
            inverse.settings.m_MacroblockLayout = 1;
            EXPECT_EQ(dct.InverseDCT(input.data(), output.data(), 1, types, nullptr), kTransformNullPointer);

            // Clears m_Ready as well. Readiness is judged before the pointers, so the nulls below
            // do not change the result.
            inverse.settings = {};
            EXPECT_EQ(dct.InverseDCT(nullptr, nullptr, 1, nullptr, nullptr), kTransformNotReady);
            EXPECT_EQ(output, std::vector<int16_t>(8 * 64, kSentinel));
        }
    }
}

enum Order { kRaster, kTransformOrder, kZigZag };

Block In(Order order, const Block& raster) {
    return order == kRaster ? raster : Scatter(raster, order == kZigZag ? ZigZagOrder88 : BitReversal);
}

TEST(InverseCall, TakesCoefficientsAndWeightsInTheOrdersOfItsClass) {
    // weightFractionBits tells how far the weights are scaled up for a class: the 10-bit forms
    // take three fraction bits, kReference8 none, and kSse8 four or none depending on the other
    // settings. The largest product, 15 * 4 * 16 = 960, neither wraps nor saturates, so a mismatch
    // points to the order or the scale.
    const struct {
        Form form;
        DF_Resolution_t resolution;
        int zigZag, reorder, scale;
        Order coefficients, weights;
        int weightFractionBits;
    } kCases[] = {
        {kReference8, kFull, 1, 0, 0, kRaster, kRaster, 0},
        {kSse8, kFull, 1, 0, 1, kZigZag, kZigZag, 0},
        {kSse8, kFull, 0, 1, 0, kRaster, kRaster, 4},
        {kReference10, kFull, 0, 1, 0, kZigZag, kRaster, 3},
        {kSse10, kFull, 0, 0, 0, kZigZag, kZigZag, 3},
        {kReference8, kHalf, 1, 0, 0, kRaster, kRaster, 0},
        {kSse8, kHalf, 1, 1, 1, kZigZag, kZigZag, 4},
        {kSse8, kHalf, 0, 1, 0, kTransformOrder, kTransformOrder, 4},
        {kSse8, kHalf, 0, 1, 1, kTransformOrder, kTransformOrder, 0},
        {kReference10, kHalf, 0, 1, 0, kZigZag, kRaster, 3},
        {kSse10, kHalf, 0, 1, 0, kZigZag, kZigZag, 3},
    };
    const Block levels = Noise(-15, 15, 1), tables[] = {Noise(1, 4, 2), Noise(1, 4, 3)};
    for (const auto& test : kCases) {
        SCOPED_TRACE(&test - kCases);
        // Three routes to one result: `plain` gets finished products in raster order, `reordered`
        // the same products in transform order, and `weighted` gets levels and weights apart and
        // multiplies them itself.
        Inverse plain(test.form, test.resolution), reordered(test.form, test.resolution),
            weighted(test.form, test.resolution);
        reordered.settings.m_ReorderInput = 0;
        const Block luma = In(test.weights, ShiftedLeft(tables[0], test.weightFractionBits));
        const Block chroma = In(test.weights, ShiftedLeft(tables[1], test.weightFractionBits));
        weighted.UseWeights(luma, chroma);
        weighted.settings.m_ZigZagInput = test.zigZag;
        weighted.settings.m_ReorderInput = test.reorder;
        weighted.settings.m_ScaleInput = test.scale;
        for (const uint8_t type : {1, 2, 4}) {
            // Types 2 and 4 take the chroma weights, except that kSse10 at full resolution takes
            // the luma weights for type 4.
            const bool asLuma = type == 1 || (type == 4 && test.form == kSse10 && test.resolution == kFull);
            const Block products =
                BlockOf([&](int y, int x) { return levels[8 * y + x] * tables[!asLuma][8 * y + x]; });
            // The three objects must get the same type, since it also decides how a reduced block
            // is sampled.
            const Block expected = plain.Area(products, type);
            EXPECT_EQ(reordered.Area(In(kTransformOrder, products), type), expected);
            EXPECT_EQ(weighted.Area(In(test.coefficients, levels), type), expected);
        }
    }
}

TEST(InverseCall, WeightedProductsSaturateOrWrapByClass) {
    const Block weights = Flat(2);
    for (const Form form : kForms) {
        for (const DF_Resolution_t resolution : {kFull, kHalf}) {
            Inverse inverse(form, resolution);
            inverse.UseWeights(weights, weights);
            // Saturated, 65520 becomes 32767 and the sample ends near white, 255 * 64 = 16320 or
            // 1023 * 16 = 16368. Wrapped, it stays near the middle at 8192, so 16000 tells the two
            // apart.
            const bool saturates = form.sse2 || (form.bits == 10 && resolution == kHalf);
            // Wrapped, 65520 is -16.
            EXPECT_EQ(inverse.Area(DcOnly(32760))[0] > 16000, saturates) << form.Name();
        }
    }
}

}  // namespace
}  // namespace quarn::transforms

// Test blocks, and the transform classes by sample depth and form.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "factory/factory.h"
#include "support/exact_dct.h"
#include "support/guarded_buffer.h"
#include "transforms/block.h"
#include "transforms/inverse_dct.h"

namespace quarn::transforms {

inline constexpr int16_t kSentinel = 0x5A5A;

struct Form {
    int bits;
    bool sse2;

    bool operator==(const Form&) const = default;
    std::string Name() const { return std::to_string(bits) + (sse2 ? "-bit SSE2" : "-bit reference"); }
    Factory MakeFactory() const {
        Factory factory;
        factory.SetBaseline(sse2 ? _zefBool::kFalse : _zefBool::kTrue);
        return factory;
    }
};
inline constexpr Form kReference8{8, false}, kSse8{8, true}, kReference10{10, false}, kSse10{10, true};
inline constexpr Form kForms[] = {kReference8, kSse8, kReference10, kSse10};

template <class Function>
Block BlockOf(Function valueAt) {
    Block block;
    for (int i = 0; i < kBlockValues; ++i) block[i] = static_cast<int16_t>(valueAt(i / 8, i % 8));
    return block;
}

inline Block Flat(int value) {
    return BlockOf([=](int, int) { return value; });
}

inline Block Noise(int low, int high, uint32_t seed) {
    return BlockAt(RandomValues<int16_t>(kBlockValues, low, high, seed).data(), 0);
}

/// Noise, two-level noise, and the two-level patterns that drive one coefficient or one inner sum as far as it goes.
inline std::vector<Block> HardBlocks(int bits) {
    const int low = -(1 << (bits - 1)), high = -low - 1;
    std::vector<Block> blocks;
    for (uint32_t seed = 0; seed < 50; ++seed) {
        const Block noise = Noise(low, high, seed);
        blocks.push_back(noise);
        blocks.push_back(BlockOf([&](int y, int x) { return noise[8 * y + x] < 0 ? low : high; }));
    }
    constexpr int kSigns[] = {0x00, 0xF0, 0x3C, 0x8E, 0x66, 0xB2, 0x5A, 0xAA, 0x96};
    for (const int down : kSigns) {
        for (const int across : kSigns) {
            for (const int flip : {0, 1}) {
                blocks.push_back(
                    BlockOf([&](int y, int x) { return (down >> y ^ across >> x ^ flip) & 1 ? low : high; }));
            }
        }
    }
    return blocks;
}

inline ExactBlock DctOf(const Block& samples) {
    ExactBlock exact;
    std::ranges::copy(samples, exact.begin());
    return ExactDct(exact);
}

/// Exact ties are common, and must not hang on the last bit of a cosine.
inline Block Rounded(const ExactBlock& exact) {
    return BlockOf([&](int y, int x) { return std::lround(exact[8 * y + x] + 1e-7); });
}

/// FNV-1a, to pin the last bits that a tolerance lets through.
struct Fingerprint {
    uint32_t value = 2166136261u;
    void Add(std::span<const int16_t> words) {
        for (const int16_t word : words) value = (value ^ static_cast<uint16_t>(word)) * 16777619u;
    }
};

/// A ready inverse transform in block mode that takes plain coefficients in raster order and keeps both fields.
struct Inverse {
    std::unique_ptr<CInverseDCT> object;
    InverseDCTSettings& settings;
    std::array<uint8_t, 8> types = {1, 1, 1, 1, 2, 2, 3, 3};
    IDCTStruct layout{};

    Inverse(Form form, DF_Resolution_t resolution)
        : object(form.bits == 8 ? form.MakeFactory().NewCInverseDCT8Bit(resolution)
                                : form.MakeFactory().NewCInverseDCT10Bit(resolution)),
          settings(object->settings) {
        settings = {
            .m_Resolution = resolution, .m_UseFieldOrder = 0, .m_Ready = 1, .m_ScaleInput = 1, .m_ReorderInput = 1};
    }

    void UseWeights(const Block& luma, const Block& chroma) {
        settings.m_ApplyWeights = 1;
        settings.m_LumaWeights = luma.data();
        settings.m_ChromaWeights = chroma.data();
    }

    void KeepField(DF_BufferFieldOrder_t order) {
        settings.m_UseFieldOrder = 1;
        settings.m_FieldOrder = order;
    }

    TransformResult Run(const std::vector<Block>& blocks, void* output) const {
        std::vector<int16_t> coefficients;
        for (const Block& block : blocks) coefficients.insert(coefficients.end(), block.begin(), block.end());
        return object->InverseDCT(coefficients.data(), static_cast<int16_t*>(output), blocks.size(), types.data(),
                                  &layout);
    }

    /// The area of one block of the given type; words that were not written hold kSentinel.
    Block Area(const Block& coefficients, uint8_t type = kLumaBlock) {
        types[0] = type;
        Block area = Flat(kSentinel);
        EXPECT_EQ(Run({coefficients}, area.data()), kTransformOk);
        return area;
    }
};

inline Block DcOnly(int dc) { return {static_cast<int16_t>(dc)}; }

}  // namespace quarn::transforms

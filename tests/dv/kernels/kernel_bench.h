// Runs kernels on single blocks, between formatters that only pass the sample buffer on.
#pragma once

#include <cstring>
#include <vector>

#include "dv/kernels/kernels.h"
#include "support/dv_formats.h"
#include "support/guarded_buffer.h"

namespace quarn {

using Block = std::array<int16_t, 64>;

// What a test may vary about its picture. The defaults describe interleaved 8-bit UYVY at full
// size, so a case names only what differs.
struct PixelFormat {
    DF_ColorComponentOrder_t order = DF_ColorComponentOrder_t::kCbYCrY;
    DF_ComponentType_t type = DF_ComponentType_t::kUChar;
    DF_Resolution_t resolution = DF_Resolution_t::kFull;
    DF_BufferFieldOrder_t fields = DF_BufferFieldOrder_t::kInterleavedUpper;

    // The conversion is implicit so that the preload functions can take a PixelFormat directly.
    // Fields not listed, such as the colour space, keep their defaults.
    operator UncompInfo_t() const {
        return {.componentOrder = order, .resolution = resolution, .componentType = type, .fieldOrder = fields};
    }
};

/// What the frame codec tells its formatters.
inline FormatterInfo_t FormatterInfoFor(DVFormat format, PixelFormat pixels, int rowBytes, int gap) {
    using enum DF_ChromaSubSampling_t;
    const bool is50 = format.rate == DV_Bitrate::k50Mbps;
    FormatterInfo_t info;
    // At 50 Mbps the sampling is 4:2:2 whatever the format says; otherwise anything but 4:2:0
    // counts as 4:1:1.
    info.chroma = is50 ? k422 : format.sampling == DV_ColorSpace::k420 ? k420 : k411;
    info.layout = is50 ? MacroblockLayout::k50Mbps : MacroblockLayout::k25Mbps;
    info.fieldOrder = pixels.fields;
    info.componentOrder = pixels.order;
    info.resolution = pixels.resolution;
    info.lumaMin = info.chromaMin = 1;
    info.lumaMax = info.chromaMax = 254;
    info.bitsPerSample = 8;
    info.encodeRowBytes = info.decodeRowBytes = rowBytes;
    info.interFieldGap = gap;
    info.frameWidth = kPictureWidth;
    info.frameHeight = format.Height();
    info.rec601Matrix = true;
    return info;
}

/// One macroblock of each shape, away from the corner.
inline constexpr std::pair<DVFormat, macroBlockOffsets> kMacroblockShapes[] = {
    {k525_411, {64, 8, 0}}, {k525_411, {704, 16, 1}}, {k625_420, {48, 32, 0}}, {k525_422, {16, 24, 0}}};

// The same seed yields the same block again, so a failure can be repeated.
inline Block RandomBlock(int low, int high, uint32_t seed) {
    Block block;
    std::ranges::copy(RandomValues<int16_t>(64, low, high, seed), block.begin());
    return block;
}

/// Gives the same block for every slot of every macroblock.
struct FakeReader : CDCTInputFormatter {
    int ExtractMBDataFromInterleavedData(const uint8_t* src, uint8_t* mbData, unsigned, unsigned,
                                         InPutFormattingStruct*) override {
        // Six slots are filled even for layouts with fewer blocks, so `mbData` must have room for
        // 6 * 128 bytes.
        for (int slot = 0; slot < 6; ++slot) std::memcpy(mbData + slot * sizeof block, block.data(), sizeof block);
        // The address is noted even when the call is about to report a failure, so tests can count
        // the failed request too. The list is never cleared.
        sources.push_back(src);
        return result;
    }

    Block block{};
    int result = kFormatterOk;
    std::vector<const uint8_t*> sources;
};

struct FakeWriter : CDCTOutputFormatter {
    int ExtractInterleavedDataFromMBData(uint8_t*, uint8_t* dst, unsigned, unsigned, OutPutFormattingStruct*) override {
        destinations.push_back(dst);
        return result;
    }

    int result = kFormatterOk;
    std::vector<const uint8_t*> destinations;
};

class KernelBench {
public:
    // Decoded samples lie between 0 and 255 * 64, so a negative value can't be mistaken for one.
    static constexpr int16_t kUnwritten = -12345;
    // The five macroblocks of a segment all differ in both coordinates, so a source address tells
    // which one was asked for.
    static constexpr std::array<macroBlockOffsets, 5> kOrigins = {{{0, 0}, {32, 16}, {64, 32}, {96, 48}, {128, 64}}};

    explicit KernelBench(DVFormat format = k525_411, PixelFormat pixels = {}, int rowBytes = 0, int gap = 0) {
        // Both directions share one buffer. A row length of 0 means packed rows, for example 1440
        // bytes for 8-bit 4:2:2 pixels.
        const HostBuffer host{buffer.data(), rowBytes, gap};
        IDCT_Preload(preload, host, pixels, format);
        FDCT_Preload(preload, host, pixels, format);
    }

    /// Noise in the rows of the picture, guard bytes around them.
    void FillWithNoise(int rowBytes) {
        const PictureGeometry& lines = preload.decode.picture.lines;
        for (int n = 0; n < lines.lines; ++n) {
            // The line number is the seed, so two benches of the same shape receive the same noise
            // and can be compared afterwards.
            std::ranges::copy(RandomValues<uint8_t>(rowBytes, 0, 255, n), lines.Line(n));
        }
    }

    /// The coefficients of block 0, when every block has the given levels.
    Block Encode(ForwardKernel* kernel, const Block& levels) {
        reader.block = levels;
        // The segment isn't reset first, so a test that depends on fresh statistics has to clear
        // it. Errors from the formatter end up in `result`.
        result = kernel({kOrigins.data(), &reader}, preload, segment);
        return Coefficients(0);
    }

    Block EncodeInMode(ForwardKernel* kernel, const Block& levels, DctMode mode) {
        preload.encode.defaultMode = mode;
        // These settings stay on, so later calls to Encode on this bench are forced into the same
        // mode too.
        preload.encode.forcedMode = preload.encode.directSamples = true;
        // With direct samples a kernel reads the picture itself, so the levels go to its start as
        // well as into the reader.
        std::memcpy(buffer.data(), levels.data(), sizeof levels);
        return Encode(kernel, levels);
    }

    Block Coefficients(int index) const { return BlockAt(segment.Block(index)); }

    /// Decodes the macroblock at `origin`. A single block of coefficients stands for all.
    void Decode(InverseKernel* kernel, const std::vector<Block>& blocks, uint32_t modeBits,
                macroBlockOffsets origin = {}) {
        // Whatever a kernel doesn't store keeps the mark, which lets tests check for unused slots.
        preload.samples.fill(kUnwritten);
        result = kernel(Coded(blocks, modeBits), preload, AddressOf(preload.decode.picture, origin), writer);
    }

    CodedMacroblock Coded(const std::vector<Block>& blocks, uint32_t modeBits) {
        for (size_t b = 0; b < 6; ++b) {
            // The blocks repeat when there are fewer than six, and the list must not be empty
            // because its size is the divisor.
            Block block = blocks[b % blocks.size()];
            // Blocks are given in scan order. For column order each coefficient moves to a place
            // that depends on the block's own mode bit.
            const BlockOrder& places = kScanColumnPlace[modeBits >> b & 1];
            for (int s = 0; s < 64; ++s)
                m_coded[64 * b + (order == CoefficientOrder::kScan ? s : places[s])] = block[s];
        }
        // The result points into the bench, so the next call overwrites it and it must not outlive
        // the bench.
        return {m_coded.data(), modeBits, order};
    }

    Block Slot(int index) { return BlockAt(preload.Slot(index)); }

    KernelPreload preload;
    TransformedSegment segment;
    GuardedBuffer buffer{6000 * 576, 3};
    FakeReader reader;
    FakeWriter writer;
    // Decides how Coded lays out the coefficients, and tells the kernel so.
    CoefficientOrder order = CoefficientOrder::kScan;
    int result = 0;

private:
    static Block BlockAt(const int16_t* values) {
        Block block;
        std::copy_n(values, 64, block.begin());
        return block;
    }

    std::array<int16_t, 6 * 64> m_coded{};
};

}  // namespace quarn

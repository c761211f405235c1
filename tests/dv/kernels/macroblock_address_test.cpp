/*
 * Lays host pictures over a plain byte buffer and compares the pointers derived from them with
 * offsets worked out by hand. The first test takes one macroblock through field layouts, sizes,
 * pitches and component depths, where AddressOf has to agree with the picture's own line table.
 * The second follows a v210 address on into the read and write requests, whose bit phases differ
 * only at the special right-edge macroblock.
 */
#include <gtest/gtest.h>

#include "dv/kernels/kernel_bench.h"

namespace quarn {
namespace {

using enum DF_BufferFieldOrder_t;
using enum DF_ColorComponentOrder_t;
using enum DF_ComponentType_t;
using enum DF_Resolution_t;

TEST(MacroblockAddress, FollowsThePixelFormatThePitchAndTheGap) {
    constexpr int kGap = 100;
    constexpr int kNone = -1;
    // Everything after the pitch is a byte offset from the start of the buffer. A rowBytes of 0
    // expects lines packed without padding, such as 720 * 2 = 1440.
    struct Case {
        PixelFormat pixels;
        int rowBytes;
        int line0, line1;
        int macroblock, twoBitPlane;  ///< Of the macroblock at (64, 16).
    };
    const Case cases[] = {
        {{}, 0, 0, 1440, 16 * 1440 + 128, kNone},
        {{kArgb, kFloat}, 40001, 0, 40001, 16 * 40001 + 1024, kNone},
        {{kCbYCrY, kUChar, kFull, kSeparateUpperFirst}, 1441, 0, 288 * 1441 + kGap, 8 * 1441 + 128, kNone},
        {{kBgra, kShort, kFull, kSeparateLowerFirst}, 0, 288 * 5760 + kGap, 0, 8 * 5760 + 512, kNone},
        {{kYCbYCr, kUShort10_6, kFull, kLowerOnly}, 0, 0, 2880, 8 * 2880 + 256, kNone},
        {{kCbYCrY, kUChar, kHalf, kUpperOnly}, 0, 0, 720, 8 * 720 + 64, kNone},
        {{kCbYCrY, kUChar, kQuarter, kUpperOnly}, 363, 0, 363, 4 * 363 + 32, kNone},
        {{kCbYCrY, kV210}, 0, 0, 1920, 16 * 1920 + 168, kNone},
        {{kCbYCrY, k10Bit2_8}, 0, 576 * 360, 576 * 360 + 1440, 576 * 360 + 16 * 1440 + 128, 16 * 360 + 32},
        {{kCbYCrY, k10Bit2_8, kFull, kSeparateLowerFirst},
         1600,
         288 * 2400 + kGap,
         288 * 400,
         288 * 400 + 8 * 1600 + 128,
         8 * 400 + 32},
    };
    std::vector<uint8_t> buffer(1 << 21);
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        const HostPicture picture({buffer.data(), c.rowBytes, kGap}, c.pixels, 576);
        const MacroblockAddress address = AddressOf(picture, {64, 16});
        EXPECT_EQ(picture.lines.Line(0) - buffer.data(), c.line0);
        EXPECT_EQ(picture.lines.Line(1) - buffer.data(), c.line1);
        EXPECT_EQ(address.pixels - buffer.data(), c.macroblock);
        EXPECT_EQ(address.twoBitPlane ? address.twoBitPlane - buffer.data() : kNone, c.twoBitPlane);
    }
}

TEST(MacroblockAddress, V210WritersGetTheRightEdgeOnePhaseEarly) {
    struct Case {
        macroBlockOffsets origin;
        int offset, readPhase, writePhase;
    };
    // Six v210 pixels fill 16 bytes, and each 32-bit word holds three components of 10 bits. At x
    // = 16, two whole groups give 32 bytes; the four pixels left are eight components, two words
    // and two components more, hence offset 40 and phase 20.
    const Case cases[] = {
        {{16}, 40, 20, 20}, {{32}, 84, 10, 10}, {{48}, 128, 0, 0}, {{704}, 1876, 10, 10}, {{704, 0, 1}, 1876, 10, 20}};
    std::vector<uint8_t> row(1920);
    const HostPicture picture({row.data()}, PixelFormat{kCbYCrY, kV210}, 480);
    for (const Case& c : cases) {
        const MacroblockAddress address = AddressOf(picture, c.origin);
        const OutPutFormattingStruct request = OutputRequestFor(address, DV_ColorSpace::k411);
        EXPECT_EQ(address.pixels - row.data(), c.offset);
        EXPECT_EQ(int(InputRequestFor(address).v210Phase), c.readPhase);
        EXPECT_EQ(int(request.v210Phase), c.writePhase);
        EXPECT_EQ(request.ordinary411MB, !c.origin.special);
    }
}

}  // namespace
}  // namespace quarn

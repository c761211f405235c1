#include "formatters/v210/v210_layout.h"

#include <gmock/gmock.h>

#include <array>
#include <vector>

#include "support/guarded_buffer.h"

namespace quarn {
namespace {

using enum V210_BROKEN_LONG;
using testing::ElementsAre;

TEST(V210Layout, PixelsLieAtTheirWordAndPhase) {
    const struct {
        int x, byteOffset;
        V210_BROKEN_LONG phase;
    } cases[] = {{0, 0, kBit0}, {16, 40, kBit20}, {32, 84, kBit10}, {48, 128, kBit0}, {704, 1876, kBit10}};
    for (const auto& c : cases) {
        EXPECT_EQ(v210::PositionOf(c.x).byteOffset, c.byteOffset) << c.x;
        EXPECT_EQ(v210::PositionOf(c.x).phase, c.phase) << c.x;
    }
    EXPECT_EQ(v210::PositionOf(16, kBit20).byteOffset, 44);
    EXPECT_EQ(v210::PositionOf(16, kBit20).phase, kBit10);
}

TEST(V210Layout, RunsThatShareWordsMayBePackedInAnyOrder) {
    const auto fields = RandomValues<uint16_t>(96, 0, 1023, 1);
    std::vector<uint32_t> expected(32);
    for (size_t i = 0; i < fields.size(); ++i) expected[i / 3] += uint32_t{fields[i]} << (i % 3 * 10);

    std::array<int, 3> starts{0, 16, 32};
    do {
        std::vector<uint32_t> row(32, 0xFFFFFFFF);
        for (const int x : starts) {
            const v210::Position at = v210::PositionOf(x);
            v210::Pack(std::span(fields).subspan(2 * x, 32), reinterpret_cast<uint8_t*>(row.data()) + at.byteOffset,
                       at.phase);
        }
        EXPECT_EQ(row, expected);
    } while (std::ranges::next_permutation(starts).found);
}

TEST(V210Layout, ExtractRoundsClampsAndReturnsTheNextPhase) {
    // Pixels 2 to 5 of a group; the first field and bits 31:30 belong to no sample of the run.
    const std::vector<uint32_t> words = {0xC0000000 | v210::PackWord(777, 0, 1), v210::PackWord(1023, 1021, 402),
                                         v210::PackWord(401, 6, 1022)};
    std::array<int16_t, 4> y{};
    std::array<int16_t, 2> cb{}, cr{};
    const auto extract = [&](unsigned count, uint16_t offset, uint8_t bits, uint16_t lumaMax) {
        return Extract_From_V210(words.data(), kBit10, y.data(), cb.data(), cr.data(), count, offset, bits, 1, lumaMax,
                                 2, 240);
    };

    EXPECT_EQ(extract(0, 0, 8, 254), kBit10);
    EXPECT_EQ(extract(3, 0, 10, 1023), kBit20);
    EXPECT_THAT(y, ElementsAre(1, 1021, 0, 0));

    EXPECT_EQ(extract(4, 1, 8, 254), kBit0);
    EXPECT_THAT(y, ElementsAre(0, 253, 99, 253));
    EXPECT_THAT(cb, ElementsAre(1, 100));
    EXPECT_THAT(cr, ElementsAre(239, 1));
}

}  // namespace
}  // namespace quarn

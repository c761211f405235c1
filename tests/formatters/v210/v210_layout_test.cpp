/*
 * Checks the v210 helpers for position, packing and extraction against expectations worked out in
 * the tests. The first tests fix known positions, pack runs that meet inside a word, and extract a
 * small run whose values hit the rounding and clamping limits. The last test fills groups with
 * noise, hands the extractor just the words its run covers, and compares the result with RunModel,
 * which looks up each sample by itself in a table. The phase, which is the lowest bit of the next
 * field, ties the calls together: it goes in with a run and comes out for the one after.
 */
#include "formatters/v210/v210_layout.h"

#include <gmock/gmock.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "support/guarded_buffer.h"

namespace quarn {
namespace {

using enum V210_BROKEN_LONG;
using testing::ElementsAre;

// Six pixels fill four words, or 16 bytes. Pixel 16 lies 4 pixels, so 8 fields, into the third
// group: 32 bytes, two more words and two fields, which gives byte 40 and bit 20.
TEST(V210Layout, PixelsLieAtTheirWordAndPhase) {
    const struct {
        int x, byteOffset;
        V210_BROKEN_LONG phase;
    } cases[] = {{0, 0, kBit0}, {16, 40, kBit20}, {32, 84, kBit10}, {48, 128, kBit0}, {704, 1876, kBit10}};
    for (const auto& c : cases) {
        EXPECT_EQ(v210::PositionOf(c.x).byteOffset, c.byteOffset) << c.x;
        EXPECT_EQ(v210::PositionOf(c.x).phase, c.phase) << c.x;
    }
    // A row that itself begins at bit 20 shifts everything by two fields: 32 + 2 = 34 fields are
    // 11 words and one field, so byte 44 and bit 10.
    EXPECT_EQ(v210::PositionOf(16, kBit20).byteOffset, 44);
    EXPECT_EQ(v210::PositionOf(16, kBit20).phase, kBit10);
}

// A run of 16 pixels has 32 fields, which is ten words and two fields over, so neighbouring runs
// meet inside a word. Whichever run comes second must leave the fields of the first as they are.
TEST(V210Layout, RunsThatShareWordsMayBePackedInAnyOrder) {
    const auto fields = RandomValues<uint16_t>(96, 0, 1023, 1);
    std::vector<uint32_t> expected(32);
    for (size_t i = 0; i < fields.size(); ++i) expected[i / 3] += uint32_t{fields[i]} << (i % 3 * 10);

    std::array<int, 3> starts{0, 16, 32};
    do {
        // Starting from all ones shows that Pack replaces old bits rather than adding to them, and
        // that bits 31:30 end up as 0.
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

    // A count of 0 hands back the phase it was given.
    EXPECT_EQ(extract(0, 0, 8, 254), kBit10);
    // An odd count is rounded down to whole pairs: 3 gives two pixels, y[2] and y[3] keep their
    // zeros, and the phase moves from bit 10 to bit 20.
    EXPECT_EQ(extract(3, 0, 10, 1023), kBit20);
    EXPECT_THAT(y, ElementsAre(1, 1021, 0, 0));

    // At 8 bits, 2 is added before the shift by 2, then the value is clamped, and the offset comes
    // off last. Luma 401 gives 403 >> 2 = 100, less 1 is 99; luma 1022 gives 256, is clamped to
    // 254 and ends as 253.
    EXPECT_EQ(extract(4, 1, 8, 254), kBit0);
    EXPECT_THAT(y, ElementsAre(0, 253, 99, 253));
    EXPECT_THAT(cb, ElementsAre(1, 100));
    EXPECT_THAT(cr, ElementsAre(239, 1));
}

/// Samples of a run as the group table lays them out: in group g, the luma of pixel k is at kLuma[k], and the Cb and
/// Cr of pair k at kCb[k] and kCr[k], each a word of the group and the lowest bit of the field.
struct RunModel {
    struct Place {
        int word, bit;
    };
    static constexpr Place kLuma[6] = {{0, 10}, {1, 0}, {1, 20}, {2, 10}, {3, 0}, {3, 20}};
    static constexpr Place kCb[3] = {{0, 0}, {1, 10}, {2, 20}};
    static constexpr Place kCr[3] = {{0, 20}, {2, 0}, {3, 10}};

    // The settings in the test below fill these by position. A maximum may be smaller than its
    // minimum.
    int bits, offset, lumaMin, lumaMax, chromaMin, chromaMax;

    static int Field(const std::vector<uint32_t>& groups, int group, Place at) {
        return static_cast<int>(groups[4 * group + at.word] >> at.bit & 1023);
    }

    // The order of the clamp matters when the limits are crossed. With minimum 5 and maximum 1, a
    // field of 3 becomes 1, since the upper limit is tested first, while a field of 0 becomes 5.
    int16_t Sample(int field, int min, int max) const {
        if (bits < 10) field = (field + (1 << (9 - bits))) >> (10 - bits);
        field = field > max ? max : field < min ? min : field;
        return static_cast<int16_t>(field - offset);
    }

    int16_t Luma(const std::vector<uint32_t>& groups, int pixel) const {
        return Sample(Field(groups, pixel / 6, kLuma[pixel % 6]), lumaMin, lumaMax);
    }

    // Two pixels share one pair of chroma samples, so pixels 2 and 3 of a group both use
    // places[1].
    int16_t Chroma(const std::vector<uint32_t>& groups, int pixel, const Place* places) const {
        return Sample(Field(groups, pixel / 6, places[pixel % 6 / 2]), chromaMin, chromaMax);
    }
};

TEST(V210Layout, ExtractMatchesTheGroupTableFromEveryStart) {
    const struct {
        uint32_t phase;
        unsigned count;
    } runs[] = {{0, 0},   {0, 2},  {0, 4},  {0, 6},  {0, 8},   {0, 16},  {10, 2}, {10, 4}, {10, 6}, {10, 8},
                {10, 22}, {20, 2}, {20, 4}, {20, 8}, {20, 12}, {20, 14}, {5, 8},  {0, 7},  {20, 3}};
    const RunModel settings[] = {{8, 16, 1, 254, 2, 240}, {10, 0, 4, 1019, 64, 960}, {3, 1, 2, 6, 5, 1}};
    for (const auto& run : runs) {
        for (const RunModel& model : settings) {
            // A phase other than 10 or 20 counts as 0, which the run with phase 5 checks. Phase 10
            // means pixel 2 of a group and phase 20 means pixel 4.
            const int start = run.phase == 10 || run.phase == 20 ? static_cast<int>(run.phase) / 5 : 0;
            const int pixels = static_cast<int>(run.count / 2 * 2);
            // Exactly the words from the one that holds the first field to the one that holds the last.
            const int firstWord = start / 2;
            // For phase 20 and two pixels, the fields end at number 11, so words 2 and 3 are
            // passed. With no pixels the range is empty, and the call below gets a null pointer.
            const int lastWord = pixels == 0 ? firstWord - 1 : (2 * (start + pixels) - 1) / 3;
            std::vector<uint32_t> groups(4 * ((start + pixels) / 6 + 1));
            std::mt19937 noise(run.count + run.phase);
            // Noise also fills bits 31:30 and the fields around the run, so reading any of them as
            // a sample would show. The seed depends on the run alone, which makes a failure
            // repeatable.
            for (uint32_t& word : groups) word = noise();
            const std::vector<uint32_t> words(groups.begin() + firstWord, groups.begin() + lastWord + 1);

            // The extra element at the end of each row must still be -1 afterwards, so a write
            // just past the run is noticed.
            std::vector<int16_t> y(pixels + 1, -1), cb(pixels / 2 + 1, -1), cr(pixels / 2 + 1, -1);
            const V210_BROKEN_LONG next = Extract_From_V210(
                words.empty() ? nullptr : words.data(), V210_BROKEN_LONG{run.phase}, y.data(), cb.data(), cr.data(),
                run.count, model.offset, model.bits, model.lumaMin, model.lumaMax, model.chromaMin, model.chromaMax);

            std::vector<int16_t> yWanted(pixels + 1, -1), cbWanted(pixels / 2 + 1, -1), crWanted(pixels / 2 + 1, -1);
            for (int i = 0; i < pixels; ++i) {
                yWanted[i] = model.Luma(groups, start + i);
            }
            for (int i = 0; i < pixels / 2; ++i) {
                cbWanted[i] = model.Chroma(groups, start + 2 * i, RunModel::kCb);
                crWanted[i] = model.Chroma(groups, start + 2 * i, RunModel::kCr);
            }
            const std::string what = "phase " + std::to_string(run.phase) + ", count " + std::to_string(run.count) +
                                     ", bits " + std::to_string(model.bits);
            EXPECT_EQ(y, yWanted) << what;
            EXPECT_EQ(cb, cbWanted) << what;
            EXPECT_EQ(cr, crWanted) << what;
            // Phase 20 with 14 pixels ends at pixel 18, a group boundary, and gives 0. Phase 0
            // with 8 pixels ends two pixels into a group and gives 10.
            EXPECT_EQ(static_cast<int>(next), 5 * ((start + pixels) % 6)) << what;
        }
    }
}

}  // namespace
}  // namespace quarn

/*
 * Checks which rasters a converter accepts and what it then tells the codec. After the table
 * lookups, the cases use a rig that negotiates a pair of formats, forwards a host frame to the
 * codec's descriptor and reverses it, and they judge by the address, sizes and switches found in
 * that descriptor. Negotiation comes first, because its outcome decides what the later calls do.
 * Several cases send a good frame ahead of an unusable one, so that a leftover address or setting
 * would show.
 */
#include <gtest/gtest.h>

#include "codec_manager/raster_fixture.h"
#include "support/guarded_buffer.h"

namespace quarn::raster {
namespace {

using enum DF_SignalStandard_t;
using Order = DF_BufferFieldOrder_t;

constexpr CompInfo_t k1080i = Stored(k1080Interlaced, 2, 540, 21, 584);
// Has no row in the raster table, so its raster is made from the stored size.
constexpr CompInfo_t kFreeSize = Stored(kFromStoredSize, 2, 240, 0, 240);

TEST(RasterTable, FindsStandardRastersAndMakesOthersToMeasure) {
    using enum DF_Resolution_t;
    EXPECT_EQ(CTransmogrifier::GetRasterInfo(k525, kFull, Order{1}), _aSupportedRasters.data());
    // Comparing addresses shows that a lookup returns the table's own row, and that no two rows
    // share a key, since one of them could then not be found.
    for (const RasterInfo_t& raster : _aSupportedRasters) {
        EXPECT_EQ(FindRaster(raster.signalStandard, raster.resolution, raster.bufferFieldOrder), &raster);
    }
    // A quarter-size raster has 270 lines of 480 samples, yet its first lines stay 21 and 584, in
    // full-size numbering.
    EXPECT_EQ(*FindRaster(k1080Interlaced, kQuarter, Order{32}),
              (RasterInfo_t{k1080Interlaced, 1, 270, 480, kQuarter, Order{32}, 0, 0, 21, 584}));
    EXPECT_EQ(FindRaster(k1080Interlaced, kFull, Order{2}), nullptr);

    // At half size the 240 stored lines become 120 lines of 360 samples, with 120 as the second
    // field's first line. The order 64 raster below keeps 240 by 720 and has 0 there.
    EXPECT_EQ(RasterFor(kFreeSize, Pixels(kFreeSize, 4, 1, 2)),
              (RasterInfo_t{kFromStoredSize, 2, 120, 360, kHalf, Order{4}, 0, 0, 0, 120}));
    EXPECT_EQ(RasterFor(kFreeSize, Pixels(kFreeSize, 64, 1)),
              (RasterInfo_t{kFromStoredSize, 1, 240, 720, kFull, Order{64}, 0, 0, 0, 0}));
}

TEST(Transmogrifier, NegotiationSaysWhatItRefusesAndThenTouchesNothing) {
    // Takes the record by value, so the shared format constants stay as they are.
    const auto changed = [](auto record, auto member, auto value) {
        record.*member = value;
        return record;
    };
    // Some rows break two rules to fix which is reported: "standards before geometry" has both a
    // foreign standard and geometry 3, and must give 40 rather than the 17 of geometry 3 alone.
    const struct {
        const char* what;
        CompInfo_t compressed;
        UncompInfo_t pixels;
        int result;
    } cases[] = {
        {"no such raster", k525i, changed(Pixels(k525i, 1, 4), &UncompInfo_t::signalStandard, k525Progressive), 26},
        {"two fields at half size", k525i, Pixels(k525i, 4, 1, 2), 26},
        {"no field order", kFreeSize, Pixels(kFreeSize, 0, 1), 26},
        {"no resolution", kFreeSize, Pixels(kFreeSize, 1, 1, 0), 26},
        {"standards before geometry", k525i, Pixels(k625i, 1, 3), 40},
        {"geometry", k525i, Pixels(k525i, 1, 3), 17},
        {"no black lines at 1080", k1080i, Pixels(k1080i, 1, 2), 17},
        {"resolution", kFreeSize, Pixels(kFreeSize, 16, 1, 3), 13},
        {"field order at half size", kFreeSize, Pixels(kFreeSize, 4, 1, 2), 16},
        {"unknown field order", kFreeSize, Pixels(kFreeSize, 3, 1), 16},
        {"interlaced as progressive", k525i, Pixels(k525i, 64, 2), 16},
        {"interlaced as half a frame", k625i, Pixels(k625i, 512, 1, 4), 16},
        {"progressive as interlaced", k625p, Pixels(k625p, 4, 1), 16},
        {"window past the end", changed(k525i, &CompInfo_t::videoLineMap1, 287u), Pixels(k525i, 8, 2), 16},
        {"window before the start", changed(k525i, &CompInfo_t::videoLineMap0, 20u), Pixels(k525i, 8, 1), 16},
        {"far above", changed(k625i, &CompInfo_t::sampledYOffset, 0x7FFFFFFFu), Pixels(k625i, 1, 1), 16},
        {"wider than the raster", changed(k625i, &CompInfo_t::storedWidth, 722u), Pixels(k625i, 1, 1), 16},
        {"rows of no length", k625i, changed(Pixels(k625i, 1, 1), &UncompInfo_t::colorSpace, DF_ColorSpace_t{}), 10},
        {"too large", changed(k625i, &CompInfo_t::storedHeight, 1u << 31), Pixels(k625i, 1, 1), 2},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        Converter rig;
        GuardedBuffer picture(1440 * 576);
        // An accepted negotiation and frame give the converter something to forget; otherwise a
        // refusal that left the old setup in force would go unnoticed.
        ASSERT_EQ(rig.Negotiate(k625i, Pixels(k625i, 1, 1)), kCMSuccess);
        ASSERT_EQ(rig.Forward({picture.data()}), kCMSuccess);

        EXPECT_EQ(rig.Negotiate(row.compressed, row.pixels), row.result);
        // Reverse runs while the last frame handed over is still the accepted one, so it must
        // succeed without copying anything into that picture.
        EXPECT_EQ(rig.Reverse(), kCMSuccess);
        EXPECT_EQ(rig.Forward({picture.data()}), kCMSuccess);
        EXPECT_EQ(rig.Address(), nullptr);
        EXPECT_TRUE(GuardedBuffer::Untouched(picture.Span()));
    }
}

TEST(Transmogrifier, TheCodecsOwnSizeHoldsOverTheHostsClaim) {
    for (const auto member : {&CompInfo_t::storedWidth, &CompInfo_t::storedHeight, &CompInfo_t::numFields}) {
        CompInfo_t claimed = k625i;
        // Halves one of width, height and field count at a time, so each is shown to be overruled
        // by the codec's format.
        claimed.*member /= 2;
        Converter rig;
        // Has to precede Negotiate, which weighs the claimed format against this one.
        rig.converter.SetCodecFormat(k625i);
        EXPECT_EQ(rig.Negotiate(claimed, Pixels(claimed, 1, 2)), kCMBadDataFormat);

        uint8_t byte = 0;
        ASSERT_EQ(rig.Negotiate(claimed, Pixels(claimed, 1, 4)), kCMSuccess);
        // The minimum stays 1440 * 576 = 829440 bytes, as for the unhalved format. A single byte
        // of memory will do, since only its address and the stated size are used.
        EXPECT_EQ(rig.Forward({&byte, 1440 * 576 - 1}), kCMInvalidArgument);
        EXPECT_EQ(rig.Forward({&byte, 1440 * 576}), kCMSuccess);
        EXPECT_EQ(rig.Number(key::kRowBytes), 1440u);
    }
}

TEST(Transmogrifier, StoredRastersPassThroughWhenTheyAreLargeEnough) {
    // The last pixel row needs no padding: 480 rows at a pitch of 1500 take 479 * 1500 + 1440 =
    // 719940 bytes. Type 64 adds 480 rows of 400 bytes, a quarter of its 1600-byte pitch, so here
    // those rows widen with the pitch.
    const struct {
        uint32_t order, resolution, type;
        size_t pitch, gap, size;
    } cases[] = {
        {2, 1, 1, 1500, 64, 479 * 1500 + 1440}, {8, 1, 1, 1440, 64, 480 * 1440 + 64},
        {16, 1, 1024, 1920, 0, 240 * 1920},     {4, 1, 64, 1600, 32, 480 * 400 + 32 + 479 * 1600 + 1440},
        {32, 2, 1, 720, 0, 240 * 720},          {512, 4, 1, 360, 0, 120 * 360},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(&row - cases);
        UncompInfo_t pixels = Pixels(k525i, row.order, 4, row.resolution);
        pixels.componentType = DF_ComponentType_t{row.type};
        Converter rig;
        uint8_t byte = 0;
        ASSERT_EQ(rig.Negotiate(k525i, pixels), kCMSuccess);
        EXPECT_EQ(rig.Forward({&byte, row.size - 1, row.pitch, row.gap}), kCMInvalidArgument);
        EXPECT_EQ(rig.Forward({&byte, row.size, row.pitch, row.gap}), kCMSuccess);
        EXPECT_EQ(rig.Reverse(), kCMSuccess);
        // Checked after Reverse, so the codec's descriptor must still name the host's own memory,
        // with the host's size, pitch and gap.
        EXPECT_EQ(rig.Address(), &byte);
        EXPECT_EQ(rig.Number(key::kBufferSize), row.size);
        EXPECT_EQ(rig.Number(key::kRowBytes), row.pitch);
        EXPECT_EQ(rig.Number(key::kInterFieldGapBytes), row.gap);
        EXPECT_TRUE(IsSwitchedOn(*rig.codec, key::kPassVITC));
    }
}

TEST(Transmogrifier, AFrameWithoutAUsableBufferTouchesNothing) {
    // With field order 4, k525i is converted within the host's memory and k625i through a copy;
    // geometry 4 passes both through. The three ways must treat an unusable buffer alike.
    for (const CompInfo_t& format : {k525i, k625i}) {
        for (const uint32_t geometry : {2, 4}) {
            SCOPED_TRACE(testing::Message() << format.storedHeight << " lines, geometry " << geometry);
            Converter rig;
            GuardedBuffer picture(1440 * 600);
            ASSERT_EQ(rig.Negotiate(format, Pixels(format, 4, geometry)), kCMSuccess);

            // A frame without data is no error, whereas a row one byte short of 1440 and a gap too
            // large for any picture are.
            const std::pair<host::Buffer, CMError_t> unusable[] = {
                {{}, kCMSuccess},
                {{.data = picture.data(), .rowBytes = 1439}, kCMInvalidArgument},
                {{.data = picture.data(), .interFieldGap = 0xFFFFFFF0}, kCMInvalidArgument},
            };
            for (const auto& [buffer, result] : unusable) {
                // A good frame before each unusable one leaves an address in the descriptor, which
                // the next Forward has to clear.
                ASSERT_EQ(rig.Forward({picture.data()}), kCMSuccess);
                EXPECT_EQ(rig.Forward(buffer), result);
                EXPECT_EQ(rig.Address(), nullptr);
                EXPECT_EQ(rig.Reverse(), kCMSuccess);
            }
            EXPECT_TRUE(GuardedBuffer::Untouched(picture.Span()));
        }
    }
}

TEST(Transmogrifier, TheBaseClassPassesEachFramesOwnDescriptionThrough) {
    Rig<CTransmogrifier> rig;
    uint8_t byte = 0;
    EXPECT_EQ(rig.Negotiate(k525i, Pixels(k525i, 1, 1, 2)), kCMUnsupportedRaster);
    EXPECT_EQ(rig.Forward({&byte}), kCMSuccess);
    EXPECT_EQ(rig.Address(), nullptr);

    ASSERT_EQ(rig.Negotiate(k1080i, Pixels(k1080i, 16, 1, 2)), kCMSuccess);
    // The base class takes a stated size of 1 and a pitch of 4000 as they come, without measuring
    // them against the raster. The frame is described by hand because the offset table switch is
    // set on it separately.
    const auto first = host::Describe({.data = &byte, .size = 1, .rowBytes = 4000, .interFieldGap = 9});
    first->SetParameter(key::kInsertOffsetTable, _zefBool::kTrue);
    EXPECT_EQ(rig.converter.TransformUncompressedToCodecInput(first.Get(), rig.codec.Get()), kCMSuccess);
    EXPECT_EQ(rig.Address(), &byte);
    EXPECT_EQ(rig.Number(key::kRowBytes), 4000u);
    EXPECT_TRUE(IsSwitchedOn(*rig.codec, key::kInsertOffsetTable));

    // Nothing of the earlier frame may remain: the row length falls back from 4000 to 2 * 960 for
    // the half-size raster, and gap and size return to 0.
    EXPECT_EQ(rig.Forward({}), kCMSuccess);
    EXPECT_EQ(rig.Reverse(), kCMSuccess);
    EXPECT_EQ(rig.Address(), nullptr);
    EXPECT_EQ(rig.Number(key::kRowBytes), 2u * 960);
    EXPECT_EQ(rig.Number(key::kInterFieldGapBytes), 0u);
    EXPECT_EQ(rig.Number(key::kBufferSize), 0u);
}

TEST(Transmogrifier, AFrameThatLeavesASwitchOutGetsItsDefault) {
    // Sets both switches against their defaults in one frame and leaves them out of the next.
    // Reading with kUnset as the fallback tells a switch that was written back from one that is
    // absent.
    const auto switches = [](auto& rig) {
        EXPECT_EQ(rig.Negotiate(k525i, Pixels(k525i, 1, 4)), kCMSuccess);
        uint8_t byte = 0;
        const auto first = host::Describe({.data = &byte, .passVitc = false});
        first->SetParameter(key::kInsertOffsetTable, _zefBool::kTrue);
        EXPECT_EQ(rig.converter.TransformUncompressedToCodecInput(first.Get(), rig.codec.Get()), kCMSuccess);
        EXPECT_FALSE(IsSwitchedOn(*rig.codec, key::kPassVITC));

        EXPECT_EQ(rig.Forward({&byte}), kCMSuccess);
        return std::pair(ParameterOr(*rig.codec, key::kPassVITC, _zefBool::kUnset),
                         ParameterOr(*rig.codec, key::kInsertOffsetTable, _zefBool::kUnset));
    };
    Rig<CTransmogrifier> base;
    EXPECT_EQ(switches(base), std::pair(_zefBool::kTrue, _zefBool::kFalse));
    Converter derived;
    EXPECT_EQ(switches(derived).first, _zefBool::kTrue);
}

}  // namespace
}  // namespace quarn::raster

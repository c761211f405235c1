/*
 * Tests two lists of compressed formats: compression_capabilities, built from one codec's table,
 * and cdf_capabilities, which gathers formats offered one by one with the codecs that handle them.
 * Row and Offer make the input, and Walk steps through either list with iterate_cdf and reads the
 * formats back into records. A format is identified by its vcID and signal standard, or by its
 * vcID and stored size when the standard is kFromStoredSize.
 */
#include <gmock/gmock.h>

#include "codec_manager/compression_capabilities.h"
#include "support/hosted_test.h"
#include "zef/format_properties.h"

namespace quarn {
namespace {

using enum CodecOperation_t;
using enum DF_SignalStandard_t;
using testing::ElementsAre;
using testing::FieldsAre;

ZEF_IDENTIFIER(kOneCodec);
ZEF_IDENTIFIER(kOtherCodec);

// The rate of 100'000'000 at 1920 x 1080 is the base for the scaled rates expected below. Odd
// widths such as 1, 2 and 3 merely mark which row came out.
CompInfo_t Row(uint32_t vcID, DF_SignalStandard_t standard, uint32_t width = 1920) {
    CompInfo_t row;
    row.vcID = vcID;
    row.signalStandard = standard;
    row.storedWidth = width;
    row.storedHeight = 1080;
    row.maxBitRate = 100'000'000;
    return row;
}

// A zefUID_NULL encoder or decoder stands for a missing component, which a later offer may fill
// in.
ZEFPtr<host::DataFormat> Offer(const CompInfo_t& row, const _zefUID& encoder, const _zefUID& decoder) {
    auto format = host::MakeFormat(row);
    format->SetEncoderUID(encoder);
    format->SetDecoderUID(decoder);
    return format;
}

/// The code, width and peak bit rate of each format of a walk, which must end with the given result.
std::vector<std::tuple<unsigned, unsigned, unsigned>> Walk(auto& list, int end, IDataFormat* cursor = nullptr) {
    std::vector<std::tuple<unsigned, unsigned, unsigned>> seen;
    int result = 0;
    // Any nonzero result ends the loop, so the check after it tells a proper end from a failure.
    // The lists end differently: kCMNoMoreFormats for one, kZEFNothing for the other.
    while ((result = list.iterate_cdf(&cursor)) == 0) {
        CompInfo_t row;
        ReadProperties(*cursor, row);
        seen.emplace_back(row.vcID, row.storedWidth, row.maxBitRate);
    }
    EXPECT_EQ(result, end);
    // Walk owns the cursor's reference, including that of a cursor passed in, and drops whatever
    // is left at the end. It releases nothing between steps, so it relies on iterate_cdf to deal
    // with the format it replaces.
    if (cursor) cursor->Release();
    return seen;
}

using Capabilities = HostedTest;

TEST_F(Capabilities, RowsComeOutSortedOnceEachAndGroupedRastersInThreeSizes) {
    // The second 9/k625 row, of width 3, repeats a key and is dropped. Code 7 sorts first and
    // comes out in three widths, its rate scaled by area and rounded down: 100'000'000 * 2048 /
    // 1920 gives 106'666'666, while 3840 gives four times the base because the height doubles too.
    const CompInfo_t table[] = {Row(9, k625, 1), Row(7, kFromStoredSize), Row(9, k525, 2), Row(9, k625, 3)};
    compression_capabilities capabilities(*m_host, table, kOneCodec, true, true);
    EXPECT_TRUE(capabilities.process_comp_capabilities());
    EXPECT_EQ(capabilities.iterate_cdf(nullptr), kCMSuccess);
    EXPECT_THAT(
        Walk(capabilities, kCMNoMoreFormats),
        ElementsAre(FieldsAre(7, 2048, 106'666'666), FieldsAre(7, 3840, 400'000'000), FieldsAre(7, 4096, 426'666'666),
                    FieldsAre(9, 2, 100'000'000), FieldsAre(9, 1, 100'000'000)));

    const auto published = ZEFPtr<IDataFormat>::Adopt(capabilities.create_cdf(table));
    EXPECT_EQ(published->SetParameter(key::kvcID, 1u), kCMReadOnly);
}

TEST_F(Capabilities, ACodecThatCanDoNothingOffersNothing) {
    const CompInfo_t table[] = {Row(9, k625)};
    compression_capabilities capabilities(*m_host, table, kOneCodec, false, false);
    EXPECT_FALSE(capabilities.process_comp_capabilities());
    EXPECT_THAT(Walk(capabilities, kCMNoMoreFormats), ElementsAre());
}

TEST_F(Capabilities, AHostFormatLeadsBackToItsRow) {
    const CompInfo_t table[] = {Row(9, k625), Row(7, kFromStoredSize), Row(5, kFromStoredSize, 0)};
    // The lookup runs without process_comp_capabilities, so it depends on the table alone.
    const compression_capabilities capabilities(*m_host, table, kOneCodec, true, true);
    const auto rowOf = [&](const CompInfo_t& row) {
        return capabilities.get_comp_info_from_cdf(host::MakeFormat(row).Get());
    };

    // A row with a fixed standard is returned as the table's own entry, not a copy.
    EXPECT_EQ(rowOf(Row(9, k625)).get(), table);
    EXPECT_FALSE(rowOf(Row(9, k525)));
    EXPECT_FALSE(rowOf(Row(7, kFromStoredSize, 961)));
    EXPECT_FALSE(capabilities.get_comp_info_from_cdf(host::MakeCompressedFormat().Get()));
    // For a row that goes by stored size, the result takes its dimensions from the format, and the
    // rate follows: 100'000'000 * 960 / 1920 is 50'000'000.
    const auto resized = rowOf(Row(7, kFromStoredSize, 960));
    EXPECT_THAT(std::tuple(resized->sampledWidth, resized->displayHeight, resized->maxBitRate),
                FieldsAre(960, 1080, 50'000'000));
    // This row has a stored width of 0, so there is no size to scale from and the rate stays as it
    // is.
    EXPECT_EQ(rowOf(Row(5, kFromStoredSize))->maxBitRate, 100'000'000u);
}

TEST_F(Capabilities, ASecondOfferOfAFormatOnlyFillsInTheMissingComponent) {
    cdf_capabilities list;
    const auto first = Offer(Row(9, k625, 1), zefUID_NULL, kOneCodec);
    EXPECT_EQ(list.add_cdf(first.Get()), kZEFSuccess);
    EXPECT_EQ(list.add_cdf(Offer(Row(7, kFromStoredSize, 4), kOneCodec, zefUID_NULL).Get()), kZEFSuccess);
    EXPECT_EQ(list.add_cdf(Offer(Row(9, k625, 2), kOtherCodec, kOtherCodec).Get()), kZEFSuccess);
    // 65540 and 4 agree in their low 16 bits, and the list treats them as the same size, so this
    // offer only adds a decoder to the entry for code 7.
    const auto sameSize = Offer(Row(7, kFromStoredSize, 4 + 65536), kOtherCodec, kOtherCodec);
    EXPECT_EQ(list.add_cdf(sameSize.Get()), kZEFSuccess);

    EXPECT_EQ(list.count_cdf(), 2u);
    // A cursor that is not a compressed format starts the walk from the beginning. Formats come in
    // the order they were added, not sorted.
    IDataFormat* otherKind = host::Make<host::DataFormat>(kAudioKind).Detach();
    EXPECT_THAT(Walk(list, kZEFNothing, otherKind),
                ElementsAre(FieldsAre(9, 1, 100'000'000), FieldsAre(7, 4, 100'000'000)));
    EXPECT_EQ(list.query_id(9, k625, kEncode), kOtherCodec);
    // Extracting metadata leads to the decoder and inserting it to the encoder. The first offer's
    // decoder survives the later one.
    EXPECT_EQ(list.query_id(first.Get(), kExtractMetaData), kOneCodec);
    EXPECT_EQ(list.query_id(7, 4, 1080, kInsertMetaData), kOneCodec);
    EXPECT_EQ(list.query_id(sameSize.Get(), kDecode), kOtherCodec);
    EXPECT_EQ(list.query_id(9, k625, kNone), zefUID_NULL);
    EXPECT_EQ(list.query_id(9, k525, kEncode), zefUID_NULL);
    EXPECT_EQ(list.query_id(nullptr, kEncode), zefUID_NULL);
}

TEST_F(Capabilities, FormatsAreFoundByKey) {
    cdf_capabilities list;
    list.add_cdf(host::MakeFormat(Row(9, k625)).Get());
    list.add_cdf(host::MakeFormat(Row(7, kFromStoredSize)).Get());

    ZEFPtr<IDataFormat> found;
    EXPECT_EQ(list.query_cdf(9, k625, nullptr), kZEFNullPointer);
    // kFromStoredSize alone does not identify a format, so this overload refuses it; the size has
    // to be given instead.
    EXPECT_EQ(list.query_cdf(7, kFromStoredSize, found.Receive()), kZEFInvalidArgument);
    EXPECT_EQ(list.query_cdf(0, 1920, 1080, found.Receive()), kZEFInvalidArgument);
    EXPECT_EQ(list.query_cdf(9, k525, found.Receive()), kZEFNothing);
    ASSERT_EQ(list.query_cdf(9, k625, found.Receive()), kZEFSuccess);
    EXPECT_EQ(ParameterOr(*found, key::kvcID, 0u), 9u);

    // A non-null out-argument is filled in place: found still points to the same object, yet reads
    // 7 afterwards. The raw pointer adds no reference, so found remains the owner.
    IDataFormat* overwritten = found.Get();
    EXPECT_EQ(list.query_cdf(7, 1920, 1080, &overwritten), kZEFSuccess);
    EXPECT_EQ(ParameterOr(*found, key::kvcID, 0u), 7u);
}

TEST_F(Capabilities, AFormatThatCannotBeListedLeavesTheListAsItWas) {
    struct Unlistable : host::DataFormat {
        IDataFormat* Clone() override { return nullptr; }
    };
    const auto sizeless = host::MakeFormat(Row(7, kFromStoredSize));
    sizeless->Erase(key::kStoredHeight);

    cdf_capabilities list;
    EXPECT_EQ(list.add_cdf(nullptr), kZEFNullPointer);
    EXPECT_EQ(list.add_cdf(host::Make<host::DataFormat>(kAudioKind).Get()), kZEFInvalidArgument);
    EXPECT_EQ(list.add_cdf(sizeless.Get()), kZEFNoStoredSize);
    // A null clone surfaces as a thrown ZEFResult, not a returned one, so callers of add_cdf must
    // be ready to catch it.
    EXPECT_THROW(list.add_cdf(host::Make<Unlistable>().Get()), ZEFResult);
    EXPECT_EQ(list.count_cdf(), 0u);
    EXPECT_THAT(Walk(list, kZEFNothing), ElementsAre());
}

}  // namespace
}  // namespace quarn

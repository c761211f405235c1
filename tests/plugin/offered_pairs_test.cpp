// Every pair of formats that the component offers, through the loaded bundle. Each pixel format is first held against
// the scene in its packed form; every other layout of it must then give the very same bytes, in their places.
#include "support/offered_pairs.h"

#include <map>

#include "plugin/pictures.h"

namespace quarn {
namespace {

using enum DF_BufferFieldOrder_t;
using enum DF_ComponentType_t;
using Geometry = DF_RasterGeometryType_t;
using Order = DF_ColorComponentOrder_t;

struct Depth {
    const char* name;
    DF_ComponentType_t type;
    bool rgb;
    /// Eight bytes of a black row, in Cb Y Cr Y or A R G B order and in the other one.
    uint64_t black, otherBlack;

    friend std::ostream& operator<<(std::ostream& out, const Depth& depth) { return out << depth.name; }
};

constexpr Depth kDepths[] = {
    {"YCbCr8", kUChar, false, 0x1080'1080'1080'1080, 0x8010'8010'8010'8010},
    {"YCbCrInTwoPlanes", k10Bit2_8, false, 0x1080'1080'1080'1080, 0x8010'8010'8010'8010},
    {"YCbCr2_14", kUShort2_14, false, 0, 0},
    {"V210", kV210, false, 0x04080040'20010200, 0},
    {"Rgb8", kUChar, true, 0x101010FF'101010FF, 0xFF101010'FF101010},
    {"Rgb2_14", kUShort2_14, true, 0x0000'0000'0000'4000, 0x4000'0000'0000'0000},
    {"Rgb16", kShort, true, 0x1000'1000'1000'FFFF, 0xFFFF'1000'1000'1000},
};

bool IsOfDepth(const UncompInfo_t& picture, const Depth& depth) {
    return picture.componentType == depth.type && IsAlphaRgb(picture.componentOrder) == depth.rgb;
}

bool IsStandardRaster(const UncompInfo_t& picture) { return picture.rasterGeometry != Geometry::kStored; }

/// The DV picture's line at the top of the host's: the 525-line raster begins above it, the 625-line one inside it.
int TopLine(const UncompInfo_t& picture) {
    return !IsStandardRaster(picture) ? 0 : Is525(picture.signalStandard) ? -4 : 1;
}

/// The DV picture's line with which the host's first stored field begins. Of an interlaced picture the
/// host's upper field is the earlier one, DV's odd lines; of a progressive one, the field of the host's top line.
int FirstFieldLine(const UncompInfo_t& picture) {
    const int top = TopLine(picture);
    switch (picture.fieldOrder) {
        case kSeparateUpperFirst:
        case kUpperOnly: return top | 1;
        case kSeparateLowerFirst:
        case kLowerOnly: return top + (top & 1);
        case kProgressiveLowerFirst:
        case kProgressiveLowerOnly: return top + 1;
        default: return top;
    }
}

Pixels PixelsOf(const OfferedPair& pair) {
    const UncompInfo_t& picture = pair.picture;
    const bool reduced = picture.resolution != DF_Resolution_t::kFull;
    return {FrameLines(*pair.format), picture.componentType, picture.componentOrder,
            picture.colorSpace,       picture.resolution,    reduced && (FirstFieldLine(picture) & 1)};
}

/// A host buffer with padded rows and a gap, and where in it the lines of a packed picture belong.
class HostRaster {
public:
    HostRaster(const Pixels& pixels, const UncompInfo_t& picture, int padding)
        : m_pixels(pixels), m_standard(IsStandardRaster(picture)) {
        const bool is525 = Is525(picture.signalStandard);
        const int fieldLines = m_standard && is525 ? 243 : pixels.frameLines / 2;
        const int fieldBlackLines = picture.rasterGeometry != Geometry::kWithBlackLines ? 0 : is525 ? 5 : 8;
        const int first = FirstFieldLine(picture);
        m_blackRows = fieldBlackLines;
        m_rows = fieldBlackLines + (pixels.Reduction() == 4 ? pixels.Lines() : fieldLines);
        if (pixels.Reduction() > 1) {
            m_firstLines = {ReducedTopLine(picture)};
        } else if (HoldsSeparateFields(StorageOf(picture.fieldOrder))) {
            m_firstLines = {first, 2 * TopLine(picture) + 1 - first};
        } else {
            m_firstLines = {first};
            m_blackRows *= 2;
            m_rows *= 2;
        }

        const bool twoPlanes = pixels.type == k10Bit2_8;
        m_pitch = pixels.RowBytes() + (twoPlanes && m_standard ? 0 : padding);
        m_remainderPitch = twoPlanes ? m_pitch / 4 : 0;
    }

    GuardedBuffer NewBuffer(size_t misalignment = 0) const {
        return GuardedBuffer(FieldAt(m_firstLines.size()) - kGap, misalignment);
    }

    host::Buffer Describe(GuardedBuffer& buffer) const { return {buffer.data(), buffer.size(), m_pitch, kGap}; }

    /// Leaves the rows that the picture does not reach as they are.
    void Put(const Bytes& picture, GuardedBuffer& buffer) const {
        ForEachRow(buffer, [&](uint8_t* remainders, uint8_t* row, std::optional<int> line) {
            if (!line) return;
            std::copy_n(&picture[*line * m_pixels.RemainderRowBytes()], m_pixels.RemainderRowBytes(), remainders);
            std::copy_n(&picture[m_pixels.RowAt(*line)], m_pixels.RowBytes(), row);
        });
    }

    /// What decoding adds to a standard raster: black around the picture, and zeros for all remainders.
    void Complete(const Bytes& blackRow, GuardedBuffer& buffer) const {
        if (!m_standard) return;
        ForEachRow(buffer, [&](uint8_t* remainders, uint8_t* row, std::optional<int> line) {
            std::fill_n(remainders, m_remainderPitch, 0);
            if (!line) std::ranges::copy(blackRow, row);
        });
    }

    testing::AssertionResult AreEqual(const GuardedBuffer& actual, const GuardedBuffer& expected) const {
        if (!actual.GuardsIntact()) return testing::AssertionFailure() << "written outside the buffer";
        if (std::memcmp(actual.data(), expected.data(), actual.size()) == 0) return testing::AssertionSuccess();
        const size_t at =
            std::mismatch(actual.data(), actual.data() + actual.size(), expected.data()).first - actual.data();
        return testing::AssertionFailure() << "byte " << at << " differs, with rows of " << m_pitch;
    }

private:
    static constexpr size_t kGap = 52;

    /// The line of a reduced picture at the top of the host's.
    static int ReducedTopLine(const UncompInfo_t& picture) {
        if (!IsStandardRaster(picture)) return 0;
        if (Is525(picture.signalStandard)) return picture.resolution == DF_Resolution_t::kHalf ? -2 : 0;
        return picture.fieldOrder == kLowerOnly || picture.fieldOrder == kProgressiveUpperOnly ? 1 : 0;
    }

    size_t RemainderPlaneBytes() const { return m_remainderPitch == 0 ? 0 : m_rows * m_pitch / 4; }
    size_t FieldAt(size_t field) const { return field * (RemainderPlaneBytes() + m_rows * m_pitch + kGap); }

    void ForEachRow(GuardedBuffer& buffer, auto visit) const {
        const int fields = m_firstLines.size();
        for (int field = 0; field < fields; ++field) {
            uint8_t* remainders = buffer.data() + FieldAt(field);
            for (int row = 0; row < m_rows; ++row) {
                const int line = m_firstLines[field] + fields * (row - m_blackRows);
                const bool shown = row >= m_blackRows && line >= 0 && line < m_pixels.Lines();
                visit(remainders + row * m_remainderPitch, remainders + RemainderPlaneBytes() + row * m_pitch,
                      shown ? std::optional(line) : std::nullopt);
            }
        }
    }

    Pixels m_pixels;
    bool m_standard;
    std::vector<int>
        m_firstLines;  ///< For each stored field, the picture's line in the first row below the black ones.
    int m_blackRows;
    int m_rows;  ///< Of a stored field, the black ones included.
    size_t m_pitch;
    size_t m_remainderPitch;
};

class EveryPair : public PictureTest, public testing::WithParamInterface<Depth> {
protected:
    using Layouts = std::vector<UncompInfo_t>;

    /// Calls check(format, pixels, layouts) for the pairs of this test's depth, until one fails.
    void ForEachGroup(std::span<const FormatPairing> map, auto check) {
        std::map<std::pair<const CompInfo_t*, Pixels>, Layouts> groups;
        for (const OfferedPair& pair : OfferedPairs(map)) {
            if (IsOfDepth(pair.picture, GetParam())) groups[{pair.format, PixelsOf(pair)}].push_back(pair.picture);
        }
        for (const auto& [key, layouts] : groups) {
            const auto& [format, pixels] = key;
            SCOPED_TRACE(testing::Message()
                         << format->compressionTypeLabel.data() << ", " << pixels.Lines() << " lines, colour space "
                         << int(pixels.space) << ", component order " << int(pixels.order));
            check(*format, pixels, layouts);
            if (HasFailure()) return;
        }
    }

    static std::string NameOf(const UncompInfo_t& layout) {
        return "field order " + std::to_string(int(layout.fieldOrder)) + ", geometry " +
               std::to_string(int(layout.rasterGeometry));
    }

    const Bytes& Scene(const Pixels& pixels) {
        Bytes& scene = m_scenes[pixels];
        if (scene.empty()) scene = DrawScene(pixels);
        return scene;
    }

    static Bytes BlackRow(const Pixels& pixels) {
        const bool other = pixels.order == Order::kYCbYCr || pixels.order == Order::kBgra;
        Bytes row(pixels.RowBytes());
        for (size_t n = 0; n < row.size(); ++n)
            row[n] = (other ? GetParam().otherBlack : GetParam().black) >> n % 8 * 8;
        return row;
    }

    static Bytes WithBlackTopLine(const Pixels& pixels, Bytes picture) {
        std::fill_n(picture.begin(), pixels.RemainderRowBytes(), 0);
        std::ranges::copy(BlackRow(pixels), &picture[pixels.RowAt(0)]);
        return picture;
    }

private:
    std::map<Pixels, Bytes> m_scenes;
};

TEST_P(EveryPair, Encodes) {
    ForEachGroup(DVEncodeMap, [&](const CompInfo_t& format, const Pixels& pixels, const Layouts& layouts) {
        const Bytes& scene = Scene(pixels);
        const Bytes frame = Encode(format, pixels, scene);
        const Pixels plain{pixels.frameLines};
        ASSERT_TRUE(IsNear(plain, Decode(format, frame, plain), Scene(plain), CodingLoss(plain)));

        const Bytes toppedFrame =
            Is625(format.signalStandard) ? Encode(format, pixels, WithBlackTopLine(pixels, scene)) : Bytes();
        const bool filtersInPlace =
            format.chromaSubSampling == DF_ChromaSubSampling_t::k411 && pixels.type == kUChar && !GetParam().rgb;
        for (const UncompInfo_t& layout : layouts) {
            SCOPED_TRACE(NameOf(layout));
            // The encoder wants its first line on a 16-byte boundary, and that need not be the buffer's first.
            const HostRaster raster(pixels, layout, IsStandardRaster(layout) ? 48 : 23);
            GuardedBuffer in = raster.NewBuffer(), untouched = raster.NewBuffer();
            raster.Put(scene, in);
            raster.Put(scene, untouched);
            ASSERT_TRUE(Encode(format, layout, raster.Describe(in)) == (TopLine(layout) > 0 ? toppedFrame : frame));
            if (filtersInPlace) raster.Put(scene, in);
            ASSERT_TRUE(raster.AreEqual(in, untouched));
        }
    });
}

TEST_P(EveryPair, Decodes) {
    std::map<const CompInfo_t*, Bytes> frames;
    ForEachGroup(DVDecodeMap, [&](const CompInfo_t& format, const Pixels& pixels, const Layouts& layouts) {
        Bytes& frame = frames[&format];
        if (frame.empty()) frame = Encode(format, {pixels.frameLines}, Scene({pixels.frameLines}));

        const Bytes pictures[] = {Decode(format, frame, pixels, false), Decode(format, frame, pixels, true)};
        const bool filterActs = format.chromaSubSampling == DF_ChromaSubSampling_t::k411 && pixels.Reduction() == 1 &&
                                pixels.type != kShort;
        ASSERT_EQ(pictures[0] != pictures[1], filterActs);

        const Bytes blackRow = BlackRow(pixels);
        for (int filter = 0; filter <= filterActs; ++filter) {
            SCOPED_TRACE(filter ? "chroma filter on" : "chroma filter off");
            ASSERT_TRUE(IsNear(pixels, pictures[filter], Scene(pixels), CodingLoss(pixels)));
            for (const UncompInfo_t& layout : layouts) {
                SCOPED_TRACE(NameOf(layout));
                const HostRaster raster(pixels, layout, 23);
                GuardedBuffer out = raster.NewBuffer(/*misalignment=*/1), expected = raster.NewBuffer();
                Decode(format, frame, filter, layout, raster.Describe(out));
                raster.Put(pictures[filter], expected);
                raster.Complete(blackRow, expected);
                ASSERT_TRUE(raster.AreEqual(out, expected));
            }
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Offered, EveryPair, testing::ValuesIn(kDepths), testing::PrintToStringParamName());

TEST(OfferedPairs, AreAllOfOneOfTheDepths) {
    const auto count = [](std::span<const FormatPairing> map) {
        const std::vector<OfferedPair> pairs = OfferedPairs(map);
        for (const OfferedPair& pair : pairs) {
            EXPECT_TRUE(std::ranges::any_of(kDepths, [&](auto& depth) { return IsOfDepth(pair.picture, depth); }));
        }
        return pairs.size();
    };
    EXPECT_EQ(count(DVEncodeMap), 1170u);
    EXPECT_EQ(count(DVDecodeMap), 2280u);
}

}  // namespace
}  // namespace quarn

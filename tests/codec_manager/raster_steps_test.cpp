// Moves pictures of numbered lines through the converter. The test plays the codec, and knows of the codec's buffer
// only what its descriptor says.
#include <gtest/gtest.h>

#include "codec_manager/raster_fixture.h"
#include "support/guarded_buffer.h"

namespace quarn::raster {
namespace {

using Line = std::span<uint8_t>;

/// Reaches far enough above the host's picture to take the time code lines along, and ends above its last lines.
constexpr CompInfo_t kTall525i = Stored(DF_SignalStandard_t::k525, 2, 244, 14, 277);
constexpr CompInfo_t kTall625p = Stored(DF_SignalStandard_t::k625, 1, 576, 26);
/// The first field starts below the host's and the second above it.
constexpr CompInfo_t kSkewed625i = Stored(DF_SignalStandard_t::k625, 2, 288, 24, 333);

// Ties a stored format and a host raster to the layout the converter must give them. The line
// counts are for one entry of `offsets`, so they cover a single field when there are two entries.
struct Family {
    const CompInfo_t& format;
    uint32_t order, resolution;
    // True when the codec works directly in the host's memory, as long as the pixels have one
    // plane; RunForward checks the codec's address against this.
    bool window;
    int blackLines, hostLines, codecLines;
    std::vector<int> offsets;  ///< For each stored field, the host line of the codec's line 0.
    int unpainted = 0;         ///< Host lines at the bottom that a decode leaves alone.
};

const Family kFamilies[] = {
    {k525i, 2, 1, true, 10, 486, 480, {4}},
    {k525i, 4, 1, true, 5, 243, 240, {2, 2}},
    {k525i, 32, 1, true, 5, 243, 240, {2}},
    {k525i, 16, 2, true, 5, 243, 240, {2}},
    {k525i, 32, 4, false, 5, 120, 120, {0}},
    {k525p, 64, 1, true, 10, 486, 480, {4}},
    {k525p, 256, 1, true, 5, 243, 240, {2, 2}},
    {k525p, 512, 1, true, 5, 243, 240, {2}, 1},
    {k525p, 1024, 2, true, 5, 243, 240, {2}},
    {k525p, 512, 4, false, 5, 120, 120, {0}},

    {k625i, 1, 1, false, 16, 576, 576, {-1}},
    {k625i, 4, 1, false, 8, 288, 288, {0, -1}},
    {k625i, 8, 1, false, 8, 288, 288, {-1, 0}},
    {k625i, 16, 1, false, 8, 288, 288, {0}},
    {k625i, 16, 2, false, 8, 288, 288, {0}},
    {k625i, 32, 2, false, 8, 288, 288, {-1}},
    {k625i, 32, 4, false, 8, 144, 144, {-1}},
    {k625p, 64, 1, false, 16, 576, 576, {-1}},
    {k625p, 128, 1, false, 8, 288, 288, {0, -1}},
    {k625p, 256, 1, false, 8, 288, 288, {-1, 0}},
    {k625p, 1024, 1, false, 8, 288, 288, {-1}},
    {k625p, 512, 2, false, 8, 288, 288, {-1}},
    {k625p, 1024, 2, false, 8, 288, 288, {0}},
    {k625p, 512, 4, false, 8, 144, 144, {-1}},
    {k625p, 1024, 4, false, 8, 144, 144, {0}},

    {kTall525i, 1, 1, false, 10, 486, 488, {-13}},
    {kTall525i, 8, 1, false, 5, 243, 244, {-6, -7}},
    {kTall625p, 128, 1, false, 8, 288, 288, {-9, -10}},
    {kSkewed625i, 4, 1, false, 8, 288, 288, {1, -3}},
};

struct Variant {
    uint32_t geometry;
    size_t padding, gap;
    bool twoPlanes, passVitc;
};

constexpr Variant kVariants[] = {
    {1, 0, 0, false, true},   {2, 48, 80, false, true}, {2, 0, 7, false, false},
    {1, 16, 32, true, false}, {2, 0, 32, true, true},
};

// Declared in the order the planes take within a field; the values also go into the pattern that
// Number writes.
enum Plane { kRemainders, kPixels };

/// Fields one after the other, each its remainder plane, if any, and then its pixels.
struct Picture {
    uint8_t* data;
    int lines;
    size_t rowBytes, pitch, gap;
    bool twoPlanes;

    size_t RemainderBytes() const { return twoPlanes ? rowBytes / 4 : 0; }
    size_t FieldBytes() const { return lines * (RemainderBytes() + pitch); }
    // Remainder rows are packed, while the pitch applies to the pixel rows. Without remainders a
    // kRemainders line is an empty span, and the pixels start at the field's first byte.
    Line At(size_t field, Plane plane, int line) const {
        uint8_t* start = data + field * (FieldBytes() + gap);
        if (plane == kRemainders) return {start + line * RemainderBytes(), RemainderBytes()};
        return {start + lines * RemainderBytes() + line * pitch, rowBytes};
    }
};

void Number(Line line, size_t field, Plane plane, int number) {
    for (size_t x = 0; x < line.size(); ++x) line[x] = x + (x % 2 ? number : number / 256 + 4 * field + 8 * plane);
}

// On 8-bit rows with chroma first, 128 is neutral chroma and 16 is black luma.
void Blacken(Line line, Plane plane) {
    for (size_t x = 0; x < line.size(); ++x) line[x] = plane == kRemainders ? 0 : x % 2 ? 16 : 128;
}

class Scene {
public:
    // For the first family and the second variant the size is 496 rows of 1488 bytes less the last
    // 48 bytes of padding, 738000 in all. A gap is counted for each field and one is taken off, as
    // none follows the last field.
    Scene(const Family& family, const Variant& variant)
        : m_family(family),
          m_variant(variant),
          m_blackLines(variant.geometry == 2 ? family.blackLines : 0),
          m_rowBytes(1440 / family.resolution),
          m_size(Fields() * (Host(nullptr).FieldBytes() + variant.gap) - variant.gap - variant.padding),
          m_buffer(m_size) {}

    void CheckEncode() {
        ForEachLine(Host(m_buffer.data()), Number);
        // A codec working in the host's memory must still find the picture unchanged, so the bytes
        // are kept for comparison.
        const std::vector<uint8_t> before(m_buffer.data(), m_buffer.data() + m_size);
        ASSERT_NO_FATAL_FAILURE(RunForward(CodecOperation_t::kEncode));

        ForEachLine(Codec(), [&](Line line, size_t field, Plane plane, int number) {
            const int hostLine = m_blackLines + m_family.offsets[field] + number;
            std::vector<uint8_t> expected(line.size());
            IsShared(field, hostLine) ? Number(expected, field, plane, hostLine) : Blacken(expected, plane);
            ASSERT_TRUE(std::ranges::equal(line, expected)) << field << " " << plane << " " << number;
        });
        EXPECT_TRUE(std::ranges::equal(m_buffer.Span(), before));
    }

    // The buffer is lent first, since only then is there a codec address to write to. The codec's
    // lines carry their own numbers, which the expected picture recovers by taking off the black
    // lines and the offset.
    void CheckDecode() {
        ASSERT_NO_FATAL_FAILURE(RunForward(CodecOperation_t::kDecode));
        ForEachLine(Codec(), Number);
        ASSERT_EQ(m_rig.Reverse(), kCMSuccess);

        // Two-plane pictures get the codec's remainders back in these families alone; elsewhere
        // the remainder rows must come out zero.
        const bool keepsRemainders = m_family.window && m_family.codecLines == 240 && Fields() == 1;
        GuardedBuffer expected(m_size);
        ForEachLine(Host(expected.data()), [&](Line line, size_t field, Plane plane, int number) {
            // Skipped rows, like padding and gaps, keep the fill of a new buffer. With 5 black
            // lines, 243 host lines and 1 unpainted, that is row 247; remainder rows are not
            // skipped.
            if (plane == kPixels && number >= m_blackLines + m_family.hostLines - m_family.unpainted) return;
            const bool decoded = IsShared(field, number) && (plane == kPixels || keepsRemainders);
            decoded ? Number(line, field, plane, number - m_blackLines - m_family.offsets[field])
                    : Blacken(line, plane);
        });
        // Compares the index of the first difference with the size, so a failure names the byte
        // where the pictures part.
        EXPECT_EQ(std::ranges::mismatch(m_buffer.Span(), expected.Span()).in1 - m_buffer.Span().begin(), m_size);
        EXPECT_TRUE(m_buffer.GuardsIntact());
    }

private:
    size_t Fields() const { return m_family.offsets.size(); }

    Picture Host(uint8_t* data) const {
        return {data,          m_blackLines + m_family.hostLines,
                m_rowBytes,    m_rowBytes + m_variant.padding,
                m_variant.gap, m_variant.twoPlanes};
    }

    // Valid only after a successful Forward, because address, pitch and gap are read from the
    // codec's descriptor.
    Picture Codec() {
        return {m_rig.Address(),
                m_family.codecLines,
                m_rowBytes,
                m_rig.Number(key::kRowBytes),
                m_rig.Number(key::kInterFieldGapBytes),
                m_variant.twoPlanes};
    }

    void ForEachLine(const Picture& picture, auto visit) const {
        for (size_t field = 0; field < Fields(); ++field) {
            for (const Plane plane : {kRemainders, kPixels}) {
                for (int line = 0; line < picture.lines; ++line)
                    visit(picture.At(field, plane, line), field, plane, line);
            }
        }
    }

    /// The host's lines count from the first black one.
    bool IsShared(size_t field, int hostLine) const {
        const int top = m_blackLines + m_family.offsets[field];
        const int firstUsable = m_variant.passVitc && top <= 0 ? 0 : m_blackLines;
        return hostLine >= std::max(top, firstUsable) &&
               hostLine < std::min(top + m_family.codecLines, m_blackLines + m_family.hostLines);
    }

    void RunForward(CodecOperation_t operation) {
        UncompInfo_t pixels = Pixels(m_family.format, m_family.order, m_variant.geometry, m_family.resolution);
        if (m_variant.twoPlanes) pixels.componentType = DF_ComponentType_t::k10Bit2_8;
        ASSERT_EQ(m_rig.Negotiate(m_family.format, pixels, operation), kCMSuccess);

        host::Buffer buffer{.data = m_buffer.data(),
                            .size = m_size - 1,
                            .rowBytes = m_variant.padding ? m_rowBytes + m_variant.padding : 0,
                            .interFieldGap = m_variant.gap,
                            .passVitc = m_variant.passVitc};
        // One byte less than the computed size must be refused, which pins that size as the exact
        // minimum; the same negotiation then has to accept the full size.
        ASSERT_EQ(m_rig.Forward(buffer), kCMInvalidArgument);
        buffer.size = m_size;
        ASSERT_EQ(m_rig.Forward(buffer), kCMSuccess);

        const bool insideHost = m_rig.Address() >= m_buffer.data() && m_rig.Address() < m_buffer.data() + m_size;
        ASSERT_EQ(insideHost, m_family.window && !m_variant.twoPlanes);
        // The codec's last row must end within the size its descriptor reports, counted from the
        // codec's address.
        const Line last = Codec().At(Fields() - 1, kPixels, m_family.codecLines - 1);
        EXPECT_LE(last.data() + last.size(), m_rig.Address() + m_rig.Number(key::kBufferSize));
    }

    // Members are initialized in this order, and m_size calls Fields() and Host(), which read the
    // four above it; m_buffer then needs m_size.
    const Family& m_family;
    const Variant& m_variant;
    int m_blackLines;
    size_t m_rowBytes;
    size_t m_size;  ///< The last row goes without its padding.
    GuardedBuffer m_buffer;
    Converter m_rig;
};

// Builds a new scene for each pair, so no converter state carries over, and stops at the first
// pair that fails.
void ForEachScene(void (Scene::*check)()) {
    for (const Family& family : kFamilies) {
        for (const Variant& variant : kVariants) {
            if (variant.twoPlanes && family.resolution != 1) continue;
            SCOPED_TRACE(testing::Message()
                         << "family " << &family - kFamilies << ", variant " << &variant - kVariants);
            Scene scene(family, variant);
            (scene.*check)();
            if (testing::Test::HasFailure()) return;
        }
    }
}

TEST(RasterSteps, TheEncoderSeesTheHostsLinesAndBlackBeyondThem) { ForEachScene(&Scene::CheckEncode); }

TEST(RasterSteps, DecodedLinesReachTheHostWithBlackAroundThem) { ForEachScene(&Scene::CheckDecode); }

}  // namespace
}  // namespace quarn::raster

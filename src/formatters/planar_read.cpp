/*
 * Converts a band of host lines into separate luma, Cb and Cr planes of bytes or 16-bit words.
 * ReadPlanes settles the row count and checks the plane format, then a temporary PlanarRead walks
 * the lines. For each line UseOf picks the luma and chroma rows it feeds, and ReadLine has the
 * converter turn it into samples span by span and stores them. The row limits set at construction
 * also place the chroma planes, so the two must change together.
 */
#include "formatters/planar_read.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "zef/pixel_layout.h"

namespace quarn::reading {
namespace {

bool IsPlanar420(DF_ChromaSubSampling_t chroma) {
    return chroma == DF_ChromaSubSampling_t::k420Planes || chroma == DF_ChromaSubSampling_t::k420PlanesAlternate;
}

// The order of the tests decides the error when both chroma and sample code are wrong: k422
// reports the chroma, k422OrByte420 the sample code. kWord422OrWord420 looks at the sample code
// alone.
int CheckPlanes(const FormatterInfo_t& info, PlaneSupport support) {
    const bool is422 = info.chroma == DF_ChromaSubSampling_t::k422;
    const bool words = info.planarSampleCode == kWordPlanes;
    const bool bytes = info.planarSampleCode == kBytePlanes;
    switch (support) {
        case PlaneSupport::k422:
            if (!is422) return kFormatterBadPlanarChroma;
            return words || bytes ? kFormatterOk : kFormatterBadSampleCode;
        case PlaneSupport::k422OrByte420:
            if (!words && !bytes) return kFormatterBadSampleCode;
            return is422 || (bytes && IsPlanar420(info.chroma)) ? kFormatterOk : kFormatterBadPlanarChroma;
        case PlaneSupport::kWord422: return words && is422 ? kFormatterOk : kFormatterNotSupported;
        case PlaneSupport::kWord422OrWord420: return words ? kFormatterOk : kFormatterNotSupported;
    }
    return kFormatterNotSupported;
}

// Expects an odd count: 7 rows leave 6 in whole pairs and 4 in whole fours.
unsigned RowsOfOddBand(unsigned asked, OddRows rule) {
    if (rule == OddRows::kNothing) return 0;
    return asked - asked % (rule == OddRows::kWholeFours ? 4 : 2);
}

/// What one host line adds to the planes.
struct LineUse {
    std::optional<int> lumaRow;
    std::optional<int> chromaRow;
    std::optional<int> partnerLine;  ///< The line whose chroma is averaged in.
};

class PlanarRead {
public:
    PlanarRead(const FormatterInfo_t& info, const ReaderRules& rules, const SourceLines& lines,
               const SpanConverter& converter, const PlanarRequest& request)
        : m_info(info),
          m_lines(lines),
          m_converter(converter),
          m_request(request),
          m_bytes(info.planarSampleCode == kBytePlanes),
          m_upperFieldOnly(m_bytes && info.fieldPlanes && rules.fieldPlanesDropOddLines),
          m_lumaRows((info.fieldPlanes ? info.frameHeight / 2 : info.frameHeight) + info.partialRows),
          m_chromaRows(info.chroma == DF_ChromaSubSampling_t::k422 ? m_lumaRows : m_lumaRows / 2) {}

    void Run(unsigned rowCount) const {
        // Frame storage without separate fields halves the lines a call can reach; a band starting
        // beyond them becomes empty.
        const bool skipsLines = !m_info.separateFields && StorageOf(m_info.fieldOrder) == FieldStorage::kFrame;
        const unsigned pictureLines = skipsLines ? m_info.frameHeight / 2 : m_info.frameHeight;
        const int first = static_cast<int>(std::min(m_request.firstRow, pictureLines));
        const int end = static_cast<int>(std::min(m_request.firstRow + rowCount, pictureLines));
        for (int line = first; line < end; ++line) ReadLine(line, UseOf(line, first, end));
    }

private:
    LineUse UseOf(int line, int first, int end) const {
        LineUse use{line, line, std::nullopt};
        if (m_info.chroma != DF_ChromaSubSampling_t::k422) {
            // Four lines give two chroma rows: from neighbouring lines, or from the two lines of each field.
            const bool byField = m_bytes && m_info.fieldOrder < DF_BufferFieldOrder_t::kProgressive;
            const int distance = byField ? 2 : 1;
            const int place = (line - first) % 4;
            const bool givesChroma = (place & distance) == 0 && (place == 0 || !m_info.fieldPlanes || !m_bytes);
            const int row = (line - place) / 2 + (place == 0 ? 0 : 1);
            use.chromaRow = givesChroma && row < first / 2 + (end - first) / 2 ? std::optional(row) : std::nullopt;
            if (m_bytes && use.chromaRow && line + distance < end) use.partnerLine = line + distance;
        }
        if (m_upperFieldOnly) {
            if ((line - first) % 2 != 0) return {};
            use.lumaRow = line / 2;
            if (use.chromaRow) *use.chromaRow /= 2;
        }
        // An empty optional compares less than any number, so rows already left out stay out.
        if (use.lumaRow >= m_lumaRows) use.lumaRow.reset();
        if (use.chromaRow >= m_chromaRows) use.chromaRow.reset();
        return use;
    }

    void ReadLine(int line, const LineUse& use) const {
        if (!use.lumaRow && !use.chromaRow) return;
        const size_t width = m_info.frameWidth;
        // Plane starts count samples, which Store scales to bytes. For 720 pixels and 480 rows of
        // 4:2:2, Cb starts at 345600 and Cr at 518400.
        const size_t cbPlane = width * m_lumaRows;
        const size_t crPlane = cbPlane + width / 2 * m_chromaRows;
        for (int x = 0; x < m_info.frameWidth; x += kSpanPixels) {
            const int pixels = std::min(m_info.frameWidth - x, kSpanPixels);
            const PlaneSamples samples = ConvertSpan(line, use.partnerLine, x, pixels);
            if (use.lumaRow) Store(std::span(samples.y).first(pixels), width * *use.lumaRow + x);
            if (use.chromaRow) {
                const size_t offset = width / 2 * *use.chromaRow + x / 2;
                Store(std::span(samples.cb).first(pixels / 2), cbPlane + offset);
                Store(std::span(samples.cr).first(pixels / 2), crPlane + offset);
            }
        }
    }

    // The copies live here because they must last until Convert returns; the partner has its own
    // so that two short tails can exist at once.
    PlaneSamples ConvertSpan(int line, std::optional<int> partnerLine, int x, int pixels) const {
        SourceLines::SpanCopy copy;
        const SourceSpan span = SpanAt(line, x, pixels, copy);
        if (!partnerLine) return m_converter.Convert(span, nullptr);
        SourceLines::SpanCopy partnerCopy;
        const SourceSpan partner = SpanAt(*partnerLine, x, pixels, partnerCopy);
        return m_converter.Convert(span, &partner);
    }

    SourceSpan SpanAt(int line, int x, int pixels, SourceLines::SpanCopy& copy) const {
        const SourceSpan start = m_lines.Down(m_request.picture, line);
        SourceSpan span = m_lines.Right(start, x);
        // The first span of a line has no left neighbour to point to.
        if (x != 0) span.previous = m_lines.Right(start, x - kSpanPixels).pixels;
        return pixels < kSpanPixels ? m_lines.CopyOfTail(span, pixels, copy) : span;
    }

    /// `index` counts samples from the start of the luma plane.
    void Store(std::span<const int16_t> samples, size_t index) const {
        if (m_bytes) {
            std::ranges::transform(samples, m_request.planes + index,
                                   [](int sample) { return static_cast<uint8_t>(std::clamp(sample, 0, 255)); });
        } else {
            // Words are stored unclamped, and memcpy asks no alignment of the plane pointer.
            std::memcpy(m_request.planes + index * sizeof(int16_t), samples.data(), samples.size_bytes());
        }
    }

    const FormatterInfo_t& m_info;
    const SourceLines& m_lines;
    const SpanConverter& m_converter;
    const PlanarRequest& m_request;
    bool m_bytes;
    bool m_upperFieldOnly;
    int m_lumaRows;
    int m_chromaRows;
};

}  // namespace

int ReadPlanes(const FormatterInfo_t& info, const ReaderRules& rules, const SourceLines& lines,
               const SpanConverter& converter, const PlanarRequest& request) {
    const bool bytes = info.planarSampleCode == kBytePlanes;
    // The comparison keeps an empty or reversed band from wrapping around. An odd count of word
    // rows loses its last row and still succeeds; for bytes the call ends in kFormatterOddRowCount
    // even when RowsOfOddBand left rows to store.
    const unsigned asked = request.endRow > request.firstRow ? request.endRow - request.firstRow : 0;
    const bool refused = bytes && asked % 2 != 0;
    const unsigned rowCount = refused ? RowsOfOddBand(asked, rules.oddRows) : asked - asked % 2;

    // Byte planes from RGB mind their chroma code only once there is a row to store.
    const bool unchecked = bytes && rowCount == 0 && rules.rgb && rules.planes == PlaneSupport::k422OrByte420;
    if (const int result = CheckPlanes(info, rules.planes); result != kFormatterOk && !unchecked) return result;

    PlanarRead(info, rules, lines, converter, request).Run(rowCount);
    return refused ? kFormatterOddRowCount : kFormatterOk;
}

}  // namespace quarn::reading

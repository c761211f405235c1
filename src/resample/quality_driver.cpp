/*
 * Drives the 16-bit samplers over a band of lines, either narrowing planes into planes or widening
 * them into the host's picture. Resample chooses the path by direction, and both paths put the
 * three components of a line through virtual samplers into work buffers, because whole groups may
 * pass the width. Narrow then copies out what fits, while Widen gives the line to the formatter,
 * with addresses from BandRows, which knows how fields are stored.
 */
#include "resample/quality_poly_line.h"
#include "zef/pixel_layout.h"

namespace quarn {
namespace {

/// Where the lines of a band go in the host's picture.
class BandRows {
public:
    BandRows(const ICodecResampleData_t& params, const FilterStruct& band, ptrdiff_t rowStep, int storedLines)
        : m_band(band), m_rowStep(rowStep) {
        using enum DF_BufferFieldOrder_t;
        const FieldStorage storage = StorageOf(params.fieldOrder);
        if (params.wholeFrame == 0) {
            // A lone field in frame storage has to step over the rows of the other field.
            if (storage == FieldStorage::kFrame) m_rowStep *= 2;
        } else if (HoldsSeparateFields(storage)) {
            m_fields = 2;
            m_upperField = storage == FieldStorage::kLowerFirst;
            // For 1080 stored lines of 1280 bytes without a gap, the second field starts 540 *
            // 1280 = 691200 bytes in. A negative gap counts as zero.
            m_fieldOffset = (storedLines * rowStep >> 1) + std::max(params.fieldGap, 0);
        } else if (params.fieldOrder == kUpperOnly || params.fieldOrder == kLowerOnly) {
            m_fields = 2;
        }
        // Two bits a sample take a quarter of the 8-bit plane: 1080 lines of 1280 bytes in a
        // single field give 345600.
        m_twoBitBytes = params.lines / m_fields * m_rowStep / 4;
    }

    uint8_t* Row(int line) const { return m_band.outBase + Field(line) * m_fieldOffset + InField(line); }

    /// Says where the line is in a two-plane picture.
    OutPutFormattingStruct Request(int line) const {
        if (m_band.twoBitPlane) {
            // The distance between fields grows by a quarter to make room for the 2-bit data:
            // 691200 becomes 864000.
            const ptrdiff_t field = Field(line) * (5 * m_fieldOffset >> 2);
            return {.pTwoBitPlane = m_band.twoBitPlane + field + InField(line) / 4,
                    .pEightBitPlane = m_band.outBase + field + InField(line)};
        }
        // Each stored field is its 2-bit plane, then its 8-bit plane.
        uint8_t* field = m_band.outBase + Field(line) * (m_fieldOffset + m_twoBitBytes);
        return {.pTwoBitPlane = field + InField(line) / 4, .pEightBitPlane = field + m_twoBitBytes + InField(line)};
    }

private:
    int Field(int line) const { return (line + m_upperField) % m_fields; }
    ptrdiff_t InField(int line) const { return line / m_fields * m_rowStep; }

    FilterStruct m_band;
    ptrdiff_t m_rowStep;
    int m_fields = 1;      ///< That the lines go to in turn.
    int m_upperField = 0;  ///< The stored field that takes the even lines.
    ptrdiff_t m_fieldOffset = 0;
    ptrdiff_t m_twoBitBytes;
};

}  // namespace

int CBaseQualityPolyLine::Resample(int16_t* src, int16_t* dst, CDCTOutputFormatter* formatter,
                                   const FilterStruct* lines) {
    if (!src || !lines) return kResampleNullPointer;
    if (!Ready() || !Serves(m_params.filterType)) return kResampleNotSupported;
    return m_params.direction == ResampleDirection::kUp ? Widen(src, formatter, *lines) : Narrow(src, dst, *lines);
}

int CBaseQualityPolyLine::Narrow(int16_t* src, int16_t* dst, const FilterStruct& lines) {
    if (lines.lineCount > 0 && !dst) return kResampleNullPointer;
    const std::span<int16_t> scratch = m_work->samplerScratch;
    if (m_preBanks.luma->Outputs(m_params.inWidth) > std::ssize(scratch)) return kResampleNotSupported;

    const auto narrow = [&](int16_t* in, int16_t* out, Component component) {
        const FILTERBANK* bank = m_preBanks.For(component);
        PolyPhaseDownSampler(in, scratch.data(), component, bank, m_params.filterType);
        // The sampler writes whole groups, so 1000 samples at 3:2 make 334 groups and 668 outputs,
        // of which no more than the output width is copied.
        std::copy_n(scratch.data(), std::min<int64_t>(bank->Outputs(InSamples(component)), OutSamples(component)), out);
    };
    for (int line = lines.firstLine; line - lines.firstLine < lines.lineCount; ++line) {
        const auto in = PlanarLine(src, m_params.inWidth, line);
        const auto out = PlanarLine(dst, m_params.outWidth, line);
        narrow(in.y, out.y, Component::kLuma);
        narrow(in.cb, out.cb, Component::kCb);
        narrow(in.cr, out.cr, Component::kCr);
    }
    return kResampleOk;
}

int CBaseQualityPolyLine::Widen(int16_t* src, CDCTOutputFormatter* formatter, const FilterStruct& lines) {
    if (!formatter || (lines.lineCount > 0 && !lines.outBase)) return kResampleNullPointer;

    // The last group of a line may reach beyond the width.
    const auto room = [this](Component component) {
        // At 3:4, 961 samples make 321 groups and 1284 outputs. With less room than that, the end
        // of luma would run into the Cb line behind it.
        return std::max<int64_t>(m_postBanks.For(component)->Outputs(InSamples(component)), OutSamples(component));
    };
    const int64_t lumaRoom = room(Component::kLuma);
    const int64_t chromaRoom = room(Component::kCb);
    if (lumaRoom + 2 * chromaRoom > WorkBuffers::kQualitySamples) return kResampleNotSupported;
    int16_t* work = m_work->qualityLines.data();
    const output::PlanarRowOf<int16_t> wide = {work, work + lumaRoom, work + lumaRoom + chromaRoom};

    const auto widen = [this](int16_t* in, int16_t* out, Component component) {
        PolyPhaseUpSampler(in, out, component, m_postBanks.For(component), m_params.filterType);
    };
    const BandRows rows(m_params, lines, RowStep(), StoredLines());
    // Compares the distance from the first line, since the sum of firstLine and lineCount might
    // overflow.
    for (int line = lines.firstLine; line - lines.firstLine < lines.lineCount; ++line) {
        const auto in = PlanarLine(src, m_params.inWidth, line);
        widen(in.y, wide.y, Component::kLuma);
        widen(in.cr, wide.cr, Component::kCr);
        widen(in.cb, wide.cb, Component::kCb);
        if (!WriteLine(*formatter, wide, rows.Row(line), rows.Request(line))) return kResampleNotSupported;
    }
    return kResampleOk;
}

}  // namespace quarn

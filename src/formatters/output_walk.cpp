/*
 * Turns the frame parameters and one request into a list of rows, each pairing a place in the host
 * picture with the samples that go there. DeriveOutBufParams chooses from the field storage how
 * rows map to lines, Trim may then lower the row counts, and the MacroblockWalk constructor lists
 * the rows that are left. The offsets are relative to the macroblock, so one walk can serve many
 * macroblocks of the same shape.
 */
#include "formatters/output_walk.h"

#include <algorithm>
#include <utility>

#include "zef/pixel_layout.h"

namespace quarn::output {
namespace {

void UseConsecutiveLines(OutBufParams& params) {
    params.secondFieldOffset = 0;
    params.rowsPerLine = 1;
}

void SpreadOverFrame(OutBufParams& params, bool everyOtherLine) {
    UseConsecutiveLines(params);
    if (everyOtherLine) params.lineStep = 2;
    params.bandField = {0, 1};
}

void SpreadOverTwoFields(OutBufParams& params, const FormatterInfo_t& info, bool lowerFirst, bool fieldSwitch) {
    params.secondFieldOffset += info.interFieldGap;
    // The field index counts fields as they are stored. With the lower field first, row 0 belongs
    // to the upper field, gets (0 + 1) % 2 = 1 and goes to the second one.
    params.fieldParity = lowerFirst;
    params.bandField = {lowerFirst, !lowerFirst};
    if (fieldSwitch) {
        params.rowsPerLine = 1;
    } else if (!info.separateFields) {
        UseConsecutiveLines(params);
    }
}

void KeepOneField(OutBufParams& params, const FormatterInfo_t& info, bool lower, bool fieldSwitch) {
    const int reduction = kBandPixels / params.bandPixels;
    const bool everyRow = fieldSwitch || !info.separateFields;
    params.secondFieldOffset = 0;
    if (reduction > 1) {
        // The kernel has already picked the field.
        params.rowStep = params.sourceShift = reduction;
        params.passes = everyRow ? 2 : 1;
        params.rowsPerLine = reduction / params.passes;
    } else if (everyRow) {
        params.rowsPerLine = 1;
    } else {
        params.rowStep = 2;
        params.firstRow = lower;
    }
    if (fieldSwitch) {
        // Each band is a whole field here, so only one is written. It takes the places of the
        // upper band, whichever band its samples come from.
        params.bandRows[kLowerBand] = 0;
        params.fromLowerBand = lower && !HasOneBand(info.layout);
    }
}

/// Where a row lies relative to its macroblock.
struct Place {
    int line;
    int field;
    int half;  ///< 1 in the right half of an ordinary 4:1:1 macroblock.
};

Place PlaceOf(const OutBufParams& params, const OutPutFormattingStruct& request, Band band, int row, int pass) {
    const auto lineOf = [&](int pictureRow) { return (pictureRow / params.rowsPerLine + pass) * params.lineStep; };
    if (!request.fieldSwitch) {
        const int field = (row + params.fieldParity) % 2;
        // Both halves share their lines, so the band picks the side instead of moving the row
        // down.
        if (request.ordinary411MB) return {lineOf(row), field, band};
        return {lineOf(band * kBandRows + row), field, 0};
    }
    // Each band is a field. That of a 32 x 8 macroblock has four lines: their left halves, then their right ones.
    const int fieldLines = request.ordinary411MB ? kBandRows / 2 : kBandRows;
    const int field = params.bandField[band];
    const bool interleaved = params.secondFieldOffset == 0;
    return {lineOf(row % fieldLines) + (interleaved ? field : 0), field, row / fieldLines};
}

WalkRow MakeRow(const Formatter& formatter, const OutBufParams& params, Band band, int source, Place place) {
    const auto sample = [&](int entry) { return static_cast<uint16_t>(formatter.BlockStart(entry) + source); };
    const bool lower = band == kLowerBand;
    const int column = place.half * params.bandPixels;
    const ptrdiff_t field = place.field * params.secondFieldOffset;
    // In the two-bit plane, a 4:2:2 pixel has two samples of two bits each, so column 16 lies 8
    // bytes in.
    return {.offset = field + place.line * params.raster.pitch + column * params.raster.pixelBytes,
            .twoBitOffset = field + place.line * (params.raster.pitch / 4) + column / 2,
            .lumaLeft = sample(lower ? kLumaLowerLeft : kLumaUpperLeft),
            .lumaRight = sample(lower ? kLumaLowerRight : kLumaUpperRight),
            .cb = sample(lower ? kCbLower : kCbUpper),
            .cr = sample(lower ? kCrLower : kCrUpper),
            .source = static_cast<uint8_t>(source),
            .band = band,
            .column = static_cast<uint8_t>(column)};
}

}  // namespace

OutBufParams DeriveOutBufParams(const FormatterInfo_t& info, HostRaster raster, const OutPutFormattingStruct& request) {
    OutBufParams params;
    params.raster = raster;
    params.secondFieldOffset = PlaneBytes(info.frameHeight / 2, raster.pitch, request.twoBitPlaneFlag);
    params.bandPixels = kBandPixels >> ReductionShift(info.resolution);

    // A reduced picture is one field, whatever its field order says.
    FieldStorage storage = StorageOf(info.fieldOrder);
    if (params.bandPixels < kBandPixels && !HoldsOneField(storage)) storage = FieldStorage::kUpperOnly;

    if (storage == FieldStorage::kFrame) {
        SpreadOverFrame(params, request.fieldSwitch || !info.separateFields);
    } else if (HoldsSeparateFields(storage)) {
        SpreadOverTwoFields(params, info, storage == FieldStorage::kLowerFirst, request.fieldSwitch);
    } else if (HoldsOneField(storage)) {
        KeepOneField(params, info, storage == FieldStorage::kLowerOnly, request.fieldSwitch);
    }
    if (HasOneBand(info.layout)) params.bandRows[kLowerBand] = 0;
    return params;
}

void Trim(OutBufParams& params, int rows, const OutPutFormattingStruct& request) {
    const int kept = std::max(2 * kBandRows - rows, 0);
    const bool fromBothFields =
        request.fieldSwitch && request.ordinary411MB && kept >= kBandRows && params.bandPixels == kBandPixels;
    // With 11 rows kept, a split between both fields gives 6 and 5. Otherwise the upper band is
    // filled first, which gives 8 and 3.
    const int upper = fromBothFields ? kept - kept / 2 : std::min(kept, kBandRows);
    // A lower band that already has no rows stays empty.
    params.bandRows = {upper, std::min(params.bandRows[kLowerBand], kept - upper)};
}

MacroblockWalk::MacroblockWalk(const Formatter& formatter, const OutBufParams& params,
                               const OutPutFormattingStruct& request)
    : m_bandPixels(params.bandPixels), m_width(params.bandPixels * (request.ordinary411MB ? 2 : 1)) {
    for (int pass = 0; pass < params.passes; ++pass) {
        for (const Band band : {kUpperBand, kLowerBand}) {
            for (int row = params.firstRow; row < params.bandRows[band]; row += params.rowStep) {
                // With a reduction of 2 and two passes, the source index grows by 4 samples a row:
                // 0 to 12 in the first pass, then 16 to 28 in the second.
                const int source = pass * (16 / params.rowsPerLine) + (8 * row >> params.sourceShift);
                m_rows[m_rowCount++] = MakeRow(formatter, params, params.fromLowerBand ? kLowerBand : band, source,
                                               PlaceOf(params, request, band, row, pass));
            }
        }
    }
}

// Swaps where two rows go but not what they hold, so the walk still visits the samples in the same
// order.
void MacroblockWalk::ExchangePlaces(int first, int second) {
    std::swap(m_rows[first].offset, m_rows[second].offset);
    std::swap(m_rows[first].twoBitOffset, m_rows[second].twoBitOffset);
    std::swap(m_rows[first].column, m_rows[second].column);
}

}  // namespace quarn::output

/*
 * Works out where each line of a host picture starts, whatever the field order, pitch or gap. Of
 * settles the pitch and the distance between the fields, and has PlaneOf turn them into offsets
 * for even and odd lines. CopyOfTail uses Right to find where a short run ends and moves it into a
 * buffer of full size.
 */
#include "formatters/source_lines.h"

#include <algorithm>

#include "zef/pixel_layout.h"

namespace quarn::reading {

SourceLines::Plane SourceLines::PlaneOf(const FormatterInfo_t& info, ptrdiff_t pitch, ptrdiff_t secondField) {
    const FieldStorage storage = StorageOf(info.fieldOrder);
    if (!info.separateFields) {
        // The lines of one field are read as if they were the picture.
        const ptrdiff_t lineStep = storage == FieldStorage::kFrame ? 2 * pitch : pitch;
        return {0, lineStep, 2 * lineStep};
    }
    if (storage == FieldStorage::kUpperFirst) return {0, secondField, pitch};
    if (storage == FieldStorage::kLowerFirst) return {secondField, 0, pitch};
    return {0, pitch, 2 * pitch};
}

std::optional<SourceLines> SourceLines::Of(const FormatterInfo_t& info, DF_ComponentType_t type,
                                           DF_ColorComponentOrder_t order) {
    const FieldStorage storage = StorageOf(info.fieldOrder);
    if (storage != FieldStorage::kFrame && !HoldsSeparateFields(storage)) return std::nullopt;

    const bool twoPlanes = type == DF_ComponentType_t::k10Bit2_8;
    const ptrdiff_t pitch = info.encodeRowBytes != 0 ? static_cast<ptrdiff_t>(info.encodeRowBytes)
                                                     : PackedRowBytes(type, order, info.frameWidth);
    const ptrdiff_t secondField =
        PlaneBytes(info.frameHeight / 2, pitch, twoPlanes) + static_cast<ptrdiff_t>(info.interFieldGap);

    SourceLines lines;
    lines.m_pixels = PlaneOf(info, pitch, secondField);
    // The remainder lines are a quarter as long, but both planes have the same distance between
    // fields.
    if (twoPlanes) lines.m_remainders = PlaneOf(info, pitch / 4, secondField);
    lines.m_type = type;
    lines.m_pixelBytes = ComponentsPerPixel(order) * BytesPerComponent(type);
    return lines;
}

SourceSpan SourceLines::CopyOfTail(const SourceSpan& tail, int pixels, SpanCopy& copy) const {
    const SourceSpan end = Right(tail, pixels);
    // V210 is read by whole groups, so the copy keeps its place in its group and includes a word that it ends in.
    const int lead = v210::FieldsBefore(tail.phase) * v210::kWordBytes;
    const int trail = end.phase != V210_BROKEN_LONG::kBit0 ? v210::kWordBytes : 0;
    std::copy(tail.pixels, end.pixels + trail, copy.pixels.begin() + lead);
    std::copy(tail.remainders, end.remainders, copy.remainders.begin());
    // The span points into `copy`, which has to outlive it, while `previous` still points into the
    // host's row.
    return {copy.pixels.data() + lead, copy.remainders.data(), tail.phase, tail.previous};
}

}  // namespace quarn::reading

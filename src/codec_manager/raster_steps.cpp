/*
 * Finds where lines lie in the host's and the codec's buffers, then copies or blackens them as the
 * plan says. PlanesOf turns a region number into row addresses, and SharedLinesOf picks the lines
 * that both sides hold. Window and PackedPicture describe the codec's buffer, CopyIn fills the
 * packed one beforehand, and CopyOut finishes the host's picture afterwards. The copies take their
 * bounds from the plan alone, so HoldsRaster has to accept the host buffer first.
 */
#include "codec_manager/raster_steps.h"

#include <algorithm>

namespace quarn::raster {
namespace {

struct Planes {
    Lines remainders;
    Lines pixels;
};

/// Remainder rows are packed whatever the pitch, except in a buffer that is passed through.
int RemainderRowBytes(const Plan& plan, RowSize row) { return plan.twoPlanes ? row.bytes / 4 : 0; }

Planes PlanesOf(const Buffer& buffer, int region, int lines, ptrdiff_t remainderPitch) {
    const auto pitch = static_cast<ptrdiff_t>(buffer.rowBytes);
    uint8_t* start = buffer.address;
    // The second region follows all remainder and pixel rows of the first, plus the gap. With 248
    // lines, a pitch of 1440, no remainders and no gap, it starts 357120 bytes in.
    if (region > 0) start += lines * (remainderPitch + pitch) + buffer.gap;
    return {{start, remainderPitch}, {start + lines * remainderPitch, pitch}};
}

/// Line 0 is the first picture line, so the black lines have negative numbers.
Planes HostPlanes(const Plan& plan, const Buffer& host, int region) {
    const Planes planes =
        PlanesOf(host, region, plan.blackLines + plan.hostLines, RemainderRowBytes(plan, plan.hostRow));
    return {planes.remainders.From(plan.blackLines), planes.pixels.From(plan.blackLines)};
}

Planes CodecPlanes(const Plan& plan, const Buffer& codec, int region) {
    return PlanesOf(codec, region, plan.codecLines, RemainderRowBytes(plan, plan.codecRow));
}

/// The lines that both rasters hold.
struct SharedLines {
    int hostFirst;
    int codecFirst;
    int count;

    int HostEnd() const { return hostFirst + count; }
    int CodecEnd() const { return codecFirst + count; }
};

SharedLines SharedLinesOf(const Plan& plan, const Buffer& host, int region) {
    const int offset = plan.offsets[region];
    const bool withTimeCode = IsTrue(host.passVitc) && -offset >= plan.blackLines;
    const int first = withTimeCode ? -plan.blackLines : std::max(offset, 0);
    const int end = std::min(offset + plan.codecLines, plan.hostLines);
    return {first, first - offset, end - first};
}

}  // namespace

bool HoldsRaster(const Plan& plan, const Buffer& host) {
    const int64_t pitch = host.rowBytes;
    if (pitch < plan.hostRow.bytes) return false;

    const int64_t lines = plan.blackLines + plan.hostLines;
    const int64_t remainders = plan.route == Route::kPassThrough && plan.twoPlanes
                                   ? lines * pitch / 4
                                   : lines * RemainderRowBytes(plan, plan.hostRow);
    // The last row needs no padding after it: one region of 10 rows, each 720 bytes at a pitch of
    // 1000, needs 9720 bytes, not 10000.
    const int64_t lastPadding = pitch - plan.hostRow.bytes;
    const int64_t needed =
        plan.regions * (remainders + lines * pitch) + (plan.regions - 1) * int64_t{host.gap} - lastPadding;
    // The codec takes pitch and gap as signed numbers.
    return needed <= INT32_MAX && (host.size == 0 || needed <= host.size);
}

Buffer Window(const Plan& plan, const Buffer& host) {
    const auto codecLines = [&](int region) {
        return HostPlanes(plan, host, region).pixels.From(plan.offsets[region]);
    };
    Buffer window{.address = codecLines(0).first, .rowBytes = host.rowBytes};
    // The gap spans what the host stores between the codec's two fields. If a field has 248 lines
    // and the codec takes 240, with no remainders and no host gap, it is 8 rows.
    if (plan.regions == 2) window.gap = codecLines(1).first - codecLines(0).From(plan.codecLines).first;
    if (host.size != 0) window.size = host.size - (window.address - host.address);
    return window;
}

Buffer PackedPicture(const Plan& plan, uint8_t* intermediate) {
    const auto rowBytes = static_cast<uint32_t>(plan.codecRow.bytes);
    const uint32_t size = plan.regions * plan.codecLines * (rowBytes + RemainderRowBytes(plan, plan.codecRow));
    return {.address = intermediate, .size = size, .rowBytes = rowBytes};
}

void CopyIn(const Plan& plan, const Buffer& host, const Buffer& codec) {
    for (int region = 0; region < plan.regions; ++region) {
        const Planes from = HostPlanes(plan, host, region);
        const Planes to = CodecPlanes(plan, codec, region);
        const SharedLines shared = SharedLinesOf(plan, host, region);
        const auto copy = [&](Lines source, Lines destination) {
            // The packed destination has no padding, so its pitch is the exact number of bytes to
            // copy, for pixels and remainders alike.
            CopyRows(source.From(shared.hostFirst), destination.From(shared.codecFirst), shared.count,
                     destination.pitch);
        };

        if (plan.twoPlanes) {
            // Zeroing the whole plane first leaves zero remainders on the lines that the host does
            // not supply.
            ZeroRows(to.remainders, plan.codecLines);
            copy(from.remainders, to.remainders);
        }
        plan.black.Paint(to.pixels, shared.codecFirst, plan.codecRow.pixels);
        copy(from.pixels, to.pixels);
        plan.black.Paint(to.pixels.From(shared.CodecEnd()), plan.codecLines - shared.CodecEnd(), plan.codecRow.pixels);
    }
}

void CopyOut(const Plan& plan, const Buffer& codec, const Buffer& host) {
    for (int region = 0; region < plan.regions; ++region) {
        const Planes from = CodecPlanes(plan, codec, region);
        const Planes to = HostPlanes(plan, host, region);
        const SharedLines shared = SharedLinesOf(plan, host, region);
        const auto copy = [&](Lines source, Lines destination) {
            CopyRows(source.From(shared.codecFirst), destination.From(shared.hostFirst), shared.count, source.pitch);
        };

        if (plan.twoPlanes) ZeroRows(to.remainders.From(-plan.blackLines), plan.blackLines + plan.hostLines);
        if (plan.keepsRemainders) copy(from.remainders, to.remainders);
        // Painting stops at the first shared line, because through a window the codec's picture
        // already lies there. With time code taken along, hostFirst is -blackLines and nothing is
        // painted above.
        plan.black.Paint(to.pixels.From(-plan.blackLines), plan.blackLines + shared.hostFirst, plan.hostRow.pixels);
        if (plan.route == Route::kCopy) copy(from.pixels, to.pixels);
        // With 480 codec lines at offset 0 in 486 host lines, 6 remain below. A tailLimit of 2
        // would paint two of them and leave the other four as they were.
        const int tail = std::min(plan.hostLines - shared.HostEnd(), plan.tailLimit);
        if (tail > 0) plan.black.Paint(to.pixels.From(shared.HostEnd()), tail, plan.hostRow.pixels);
    }
}

}  // namespace quarn::raster

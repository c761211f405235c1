// The frame driver's debugging aids. No frame goes through them.
#include <cstdarg>
#include <cstdio>

#include "dv/dv_codec.h"
#include "dv/format/shuffle.h"

namespace quarn {

// Writes one line for each 8 x 8 block, taking the macroblocks in the order of
// MacroblockPositions, which is their order in the stream. A line holds a running number, the row
// and the column, both counted from 1.
void DVCodec::DumpXYLocations() const {
    // The deleter closes the file on every way out and is not called for a null handle.
    const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen("rowCol.txt", "w"), std::fclose);
    if (!file) {
        std::fputs("Error in opening the file rowCol.txt for writing", stdout);
        return;
    }

    const DVFormat& format = m_decode.format;
    const int lumaBlocks = BlocksPerMacroblock(format.rate) - 2;
    const int linesPerChroma = format.sampling == DV_ColorSpace::k420 ? 2 : 1;
    const int pixelsPerChroma = format.sampling == DV_ColorSpace::k411 ? 4 : 2;
    int number = 0;
    const auto print = [&](int y, int x) { std::fprintf(file.get(), "%d %d %d\n", ++number, y + 1, x + 1); };

    for (const macroBlockOffsets& origin : MacroblockPositions(format)) {
        // A special macroblock stacks its luma two by two. With its origin at x 704, y 16, block 2
        // prints as row 25, column 705.
        const int across = origin.special ? 2 : lumaBlocks;
        for (int b = 0; b < lumaBlocks; ++b) print(origin.y + b / across * 8, origin.x + b % across * 8);
        for (int b = 0; b < 2; ++b) print(origin.y / linesPerChroma, origin.x / pixelsPerChroma);
    }
}

void DVCodec::DebugOutput(const char* format, ...) {
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    // Longer messages are cut to 511 characters and the terminator.
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    std::printf("%s%s", text, text);
}

}  // namespace quarn

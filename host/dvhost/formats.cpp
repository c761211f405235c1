/*
 * Prints the plug-in and component records that the bundle registered, then creates a codec and
 * prints a row for each compressed format it lists. All of it goes through buffered standard
 * output, which is flushed and checked once at the end.
 */
#include "host/dvhost/formats.h"

#include <cstdio>
#include <stdexcept>

#include "zef/pixel_layout.h"

namespace quarn::host {
namespace {

const char* NameOf(DF_ChromaSubSampling_t sampling) {
    switch (sampling) {
        case DF_ChromaSubSampling_t::k411: return "4:1:1";
        case DF_ChromaSubSampling_t::k420: return "4:2:0";
        case DF_ChromaSubSampling_t::k422: return "4:2:2";
        default: return "other";
    }
}

}  // namespace

void PrintFormats(Bundle& bundle) {
    const PluginInfo& plugin = bundle.Plugin();
    std::printf("Plug-in:   %s %u.%u (%s)\n", plugin.description.c_str(), plugin.majorVersion, plugin.minorVersion,
                plugin.fileName.c_str());
    std::printf("Vendor:    %s\n", plugin.vendorName.c_str());
    for (const ComponentInfo& component : bundle.Components()) {
        std::printf("Component: %s %u.%u\n", component.name.c_str(), component.majorVersion, component.minorVersion);
    }

    std::printf("\ncode  name        lines  picture  scan         chroma  Mb/s  frame bytes\n");
    for (const CompInfo_t& format : bundle.CreateCodec().Formats()) {
        // The stored height counts the lines of one field, so 240 lines in 2 fields show as 480.
        // The bit rate is cut to whole megabits: 28,800,000 shows as 28.
        std::printf(
            "%-4u  %-10s  %-5s  %ux%u  %-11s  %-6s  %4u  %11u\n", format.vcID, format.compressionTypeLabel.data(),
            Is525(format.signalStandard) ? "525" : "625", format.storedWidth, format.storedHeight * format.numFields,
            format.frameLayout == DF_FrameLayout_t::kInterlaced ? "interlaced" : "progressive",
            NameOf(format.chromaSubSampling), format.compressedFrameBitRate / 1'000'000, format.maxCompressedFrameSize);
    }
    // Output may sit in the buffer until now, so a full disk or closed pipe may show up only in
    // this flush.
    if (std::fflush(stdout) != 0) throw std::runtime_error("cannot write the list of formats");
}

}  // namespace quarn::host

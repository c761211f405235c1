// The five kinds of DV frame.
#pragma once

#include <ostream>

#include "dv/format/dv_format.h"

namespace quarn {

// Names five pairings of line standard, bit rate and sampling, gathers them in one array to loop
// over, and prints them. The 4:2:2 formats are the two at 50 Mb/s, and 4:2:0 occurs with 625 lines
// alone.
inline constexpr DVFormat k525_411{DV_VideoStandard::k525_60, DV_Bitrate::k25Mbps, DV_ColorSpace::k411};
inline constexpr DVFormat k525_422{DV_VideoStandard::k525_60, DV_Bitrate::k50Mbps, DV_ColorSpace::k422};
inline constexpr DVFormat k625_411{DV_VideoStandard::k625_50, DV_Bitrate::k25Mbps, DV_ColorSpace::k411};
inline constexpr DVFormat k625_420{DV_VideoStandard::k625_50, DV_Bitrate::k25Mbps, DV_ColorSpace::k420};
inline constexpr DVFormat k625_422{DV_VideoStandard::k625_50, DV_Bitrate::k50Mbps, DV_ColorSpace::k422};
inline constexpr DVFormat kAllDVFormats[] = {k525_411, k525_422, k625_411, k625_420, k625_422};

// The rate is not printed, yet the five texts differ, because 4:2:2 alone implies 50 Mb/s.
inline std::ostream& operator<<(std::ostream& out, const DVFormat& format) {
    const bool is411 = format.sampling == DV_ColorSpace::k411;
    return out << (format.Is625() ? "625 " : "525 ")
               << (is411                                    ? "4:1:1"
                   : format.sampling == DV_ColorSpace::k420 ? "4:2:0"
                                                            : "4:2:2");
}

}  // namespace quarn

// The frame codec's facade and its process-wide set-up.
#pragma once

#include "dv/quarn_codec_interface.h"

namespace quarn {

class QuarnDVCodec {
public:
    static int InitializeCodec();
    static void FinalCleanup();
};

}  // namespace quarn

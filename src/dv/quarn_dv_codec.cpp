#include "dv/quarn_dv_codec.h"

namespace quarn {

int QuarnDVCodec::InitializeCodec() { return kDVSuccess; }

void QuarnDVCodec::FinalCleanup() {}

IQuarnCodecInterface* NewIQuarnCodecInterface(ICodecErrorLogger*, void*) { return nullptr; }

}  // namespace quarn

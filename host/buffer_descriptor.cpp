/*
 * Turns a Buffer into a descriptor that holds only what the caller stated: a null pointer, a zero
 * size or an empty option sets no parameter.
 */
#include "host/buffer_descriptor.h"

namespace quarn::host {

ZEFPtr<BufferDescriptor> Describe(const Buffer& buffer) {
    auto descriptor = Make<BufferDescriptor>();
    const auto stateSize = [&](const _zefUID& key, size_t bytes) {
        if (bytes != 0) descriptor->SetParameter(key, unsigned(bytes));
    };
    const auto stateSwitch = [&](const _zefUID& key, std::optional<bool> on) {
        // An option that holds false is still stated, as kFalse, which is not the same as leaving
        // it out.
        if (on) descriptor->SetParameter(key, *on ? _zefBool::kTrue : _zefBool::kFalse);
    };
    if (buffer.data) descriptor->SetParameter(key::kBuffer, buffer.data);
    stateSize(key::kBufferSize, buffer.size);
    stateSize(key::kRowBytes, buffer.rowBytes);
    stateSize(key::kInterFieldGapBytes, buffer.interFieldGap);
    stateSwitch(key::kPassVITC, buffer.passVitc);
    stateSwitch(key::kEnableChromaFilterDVDecode, buffer.chromaFilter);
    return descriptor;
}

}  // namespace quarn::host

// The stand-in host's buffer descriptors.
#pragma once

#include <optional>

#include "host/property_bag.h"
#include "zef/codec_interfaces.h"

namespace quarn::host {

using BufferDescriptor = PropertyBag<IBufferDescriptor>;

/// What a descriptor says of a picture or a frame. Sizes are in bytes, and 0 leaves one unstated.
struct Buffer {
    void* data = nullptr;
    size_t size = 0;
    size_t rowBytes = 0;
    size_t interFieldGap = 0;
    std::optional<bool> passVitc = {};
    std::optional<bool> chromaFilter = {};  ///< Read from the frame that is decoded.
};

ZEFPtr<BufferDescriptor> Describe(const Buffer& buffer);

}  // namespace quarn::host

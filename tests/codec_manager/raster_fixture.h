// Formats and a converter set up with them, for the raster converter's tests.
#pragma once

#include "codec_manager/transmogrifier.h"
#include "host/buffer_descriptor.h"
#include "host/data_format.h"

namespace quarn::raster {

// The line count is that of one field, and a progressive format leaves the second first line at 0.
constexpr CompInfo_t Stored(DF_SignalStandard_t standard, uint32_t fields, uint32_t lines, uint32_t firstLine1,
                            uint32_t firstLine2 = 0) {
    CompInfo_t format;
    format.numFields = fields;
    format.videoLineMap0 = firstLine1;
    format.videoLineMap1 = firstLine2;
    format.signalStandard = standard;
    format.storedWidth = 720;
    format.storedHeight = lines;
    return format;
}

// Two fields of 240 lines hold the same 480 as the single field of k525p.
inline constexpr CompInfo_t k525i = Stored(DF_SignalStandard_t::k525, 2, 240, 23, 285);
inline constexpr CompInfo_t k525p = Stored(DF_SignalStandard_t::k525, 1, 480, 45);
inline constexpr CompInfo_t k625i = Stored(DF_SignalStandard_t::k625, 2, 288, 23, 335);
inline constexpr CompInfo_t k625p = Stored(DF_SignalStandard_t::k625, 1, 576, 44);

/// 8-bit Cb Y Cr Y, with the other words given by the host's numbers.
inline UncompInfo_t Pixels(const CompInfo_t& compressed, uint32_t order, uint32_t geometry, uint32_t resolution = 1) {
    // Starts from a format that suits the compressed one. The casts below accept any number, so a
    // test can also ask for values without an enumerator.
    UncompInfo_t pixels = host::PlainPictureFormat(compressed);
    pixels.fieldOrder = DF_BufferFieldOrder_t{order};
    pixels.rasterGeometry = DF_RasterGeometryType_t{geometry};
    pixels.resolution = DF_Resolution_t{resolution};
    return pixels;
}

// Forward and Reverse share the one codec descriptor, so a test calls them in that order and
// inspects it in between.
template <class Transmogrifier>
struct Rig {
    CMError_t Negotiate(const CompInfo_t& compressed, const UncompInfo_t& pixels,
                        CodecOperation_t operation = CodecOperation_t::kDecode) {
        // Both formats are temporaries that this function lets go of on return, so the converter
        // has to keep whatever it needs later.
        return converter.SetDataFormats(host::MakeFormat(compressed).Get(), host::MakeFormat(pixels).Get(), operation);
    }

    CMError_t Forward(const host::Buffer& buffer) {
        return converter.TransformUncompressedToCodecInput(host::Describe(buffer).Get(), codec.Get());
    }
    // The target is null, so the converter can only write to a place it learned of earlier.
    CMError_t Reverse() { return converter.TransformCodecOuputToUncompressed(codec.Get(), nullptr); }

    uint8_t* Address() { return static_cast<uint8_t*>(ParameterOr<void*>(*codec, key::kBuffer)); }
    // The fallback is an unlikely number, so a parameter that was not set is not mistaken for a
    // zero.
    size_t Number(const _zefUID& key) { return ParameterOr(*codec, key, 0xBADu); }

    Transmogrifier converter;
    ZEFPtr<host::BufferDescriptor> codec = host::Describe({});
};

struct Converter : Rig<CLMTransmogrifier> {
    // Rig is an aggregate, so the braces initialise its first member, the converter. Another
    // member placed ahead of it would break this.
    Converter() : Rig{CLMTransmogrifier(nullptr)} {}
};

}  // namespace quarn::raster

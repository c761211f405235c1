/*
 * Wraps the codec's interfaces in calls that take plain structs, building format objects and
 * descriptors for the length of one call. Negotiate() and Execute() hand back the codec's result
 * as it is, while Formats() throws if the listing breaks off.
 */
#include "host/codec.h"

#include <stdexcept>

#include "host/data_format.h"
#include "zef/format_properties.h"

namespace quarn::host {

std::vector<CompInfo_t> Codec::Formats() {
    std::vector<CompInfo_t> formats;
    IDataFormat* cursor = nullptr;
    CMError_t result = kCMSuccess;
    while ((result = m_codec->IterateCDF(&cursor)) == kCMSuccess) ReadProperties(*cursor, formats.emplace_back());
    // This comes before the check, so that a cursor left by a failed step is released too.
    if (cursor) cursor->Release();
    // The list ends with a code of its own, and any other one is a failure.
    if (result != kCMNoMoreFormats) throw std::runtime_error("the codec could not list its formats");
    return formats;
}

std::optional<CompInfo_t> Codec::FindFormat(uint32_t vcID, DF_SignalStandard_t standard) {
    for (const CompInfo_t& format : Formats()) {
        if (format.vcID == vcID && format.signalStandard == standard) return format;
    }
    return {};
}

CMError_t Codec::Negotiate(const UncompInfo_t& in, const CompInfo_t& out) {
    // Both temporary pointers last until the call returns.
    return m_codec->SetInputOutputDataFormats(MakeFormat(in).Get(), MakeFormat(out).Get());
}

CMError_t Codec::Negotiate(const CompInfo_t& in, const UncompInfo_t& out) {
    return m_codec->SetInputOutputDataFormats(MakeFormat(in).Get(), MakeFormat(out).Get());
}

CMError_t Codec::Execute(const Buffer& in, const Buffer& out) {
    return m_codec->Execute(Describe(in).Get(), Describe(out).Get());
}

int Codec::LastError() {
    int code = 0;
    InterfaceOf<ICMDebug>(*m_codec)->GetLastCodecError(&code);
    return code;
}

std::string Codec::LastErrorText() {
    char text[256] = "";
    // With no error, the codec is not asked and the text stays empty.
    if (const int code = LastError()) InterfaceOf<ICMDebug>(*m_codec)->GetCodecErrorString(code, text, sizeof text);
    return text;
}

}  // namespace quarn::host

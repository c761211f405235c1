// A codec object driven with plain records in place of host objects.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/buffer_descriptor.h"
#include "zef/format_records.h"

namespace quarn::host {

class Codec {
public:
    explicit Codec(ZEFPtr<ICodec> codec) : m_codec(std::move(codec)) {}

    /// The compressed formats on offer, in the codec's order. Throws when the codec cannot list them.
    std::vector<CompInfo_t> Formats();
    std::optional<CompInfo_t> FindFormat(uint32_t vcID, DF_SignalStandard_t standard);

    /// Negotiates encoding.
    CMError_t Negotiate(const UncompInfo_t& in, const CompInfo_t& out);
    /// Negotiates decoding.
    CMError_t Negotiate(const CompInfo_t& in, const UncompInfo_t& out);

    CMError_t Execute(const Buffer& in, const Buffer& out);

    /// The codec's own code for its last operation; 0 when it has none to give.
    int LastError();
    /// The codec's own words for that code; empty when it is 0.
    std::string LastErrorText();

    ICodec& Interface() { return *m_codec; }

private:
    ZEFPtr<ICodec> m_codec;
};

}  // namespace quarn::host

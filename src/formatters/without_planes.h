// How the writers of macroblocks that hold RGB turn down the planar operations.
#pragma once

#include "formatters/output_formatter.h"

namespace quarn::output {

template <class Base>
class WithoutPlanes : public Base {
public:
    int ExtractPlanarDataFromMBData(uint8_t*, uint8_t*, unsigned, unsigned, OutPutFormattingStruct*) override {
        return kFormatterNotSupported;
    }
    int ExtractInterleavedDataFromPlanarData(uint8_t*, uint8_t*, uint8_t*, uint8_t*, unsigned, unsigned,
                                             OutPutFormattingStruct*) override {
        return kFormatterNotSupported;
    }
    /// The classes of 8-bit and of full-scale 16-bit RGB write nothing either, but do not say so.
    int ExtractInterleavedDataFromMixedPlanarData(uint8_t*, uint8_t*, uint8_t*, unsigned, unsigned,
                                                  OutPutFormattingStruct*) override {
        const DF_ComponentType_t type = this->ComponentType();
        const bool silent = type == DF_ComponentType_t::kUChar || type == DF_ComponentType_t::kShort;
        return silent ? kFormatterOk : kFormatterNotSupported;
    }

protected:
    WithoutPlanes(DF_ComponentType_t type, HostPixels pixels) : Base(type, pixels) {}
};

}  // namespace quarn::output

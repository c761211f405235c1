// Typed parameters: a setter and a getter for each value type, and an adapter that implements them all with two
// templates.
#pragma once

#include "zef/data_format_types.h"
#include "zef/interfaces.h"

namespace quarn {

// Every value type but the two irregular ones: strings travel with a length, and IDataFormatType_t has no setter.
// clang-format off
#define ZEF_VALUE_TYPES(X)                                                                                        \
    X(unsigned char) X(signed char) X(unsigned short) X(short) X(unsigned int) X(int) X(unsigned long long)       \
    X(long long) X(double) X(_zefBool) X(DF_ColorSpace_t) X(DF_ColorComponentOrder_t) X(DF_ChromaSubSampling_t)   \
    X(DF_Resolution_t) X(DF_SignalStandard_t) X(DF_ComponentType_t) X(DF_BufferFieldOrder_t)                      \
    X(DF_RasterGeometryType_t) X(DF_CompressionType_t) X(DF_CompressedFrameType_t) X(DF_CompressionFamilyEnum_t)  \
    X(DF_CompressionFactorLabelType_t) X(DF_ComponentRangeType_t) X(DF_AspectRatio_t) X(DF_ColorSiting_t)         \
    X(DF_BufferLineOrientation_t) X(DF_FrameLayout_t) X(CodecOperation_t) X(void*) X(DF_Level_t) X(DF_Profile_t)  \
    X(DF_BitRateType_t) X(BD_BufferStatus_t) X(MediaStreamType_t) X(AudioChannelMode_t)                           \
    X(AudioCompressionFamily_t) X(AudioCompressionType_t) X(DF_SampleType_t) X(AudioChannelType_t)
// clang-format on

// NOLINTBEGIN(bugprone-macro-parentheses): the macros' argument is a type.

/// A getter writes only when it succeeds, so callers preset the value.
class ICMUnknown : public IZEFUnknown {
public:
#define ZEF_DECLARE_OPERATIONS(T)                                    \
    virtual CMError_t SetParameter(const _zefUID& key, T value) = 0; \
    virtual CMError_t GetParameter(const _zefUID& key, T* value) = 0;
    ZEF_VALUE_TYPES(ZEF_DECLARE_OPERATIONS)
#undef ZEF_DECLARE_OPERATIONS

    virtual CMError_t GetParameter(const _zefUID& key, IDataFormatType_t* value) = 0;
    /// The length counts the terminator.
    virtual CMError_t SetParameter(const _zefUID& key, const char* text, unsigned length) = 0;
    /// The length goes in as the size of the buffer and comes out as that of the text.
    virtual CMError_t GetParameter(const _zefUID& key, char* buffer, unsigned* length) = 0;
};

/// Sends each typed operation of Interface to the overloads SetValue and GetValue of Derived.
template <class Derived, class Interface>
class TypedParameters : public Interface {
public:
#define ZEF_FORWARD_OPERATIONS(T)                                                                        \
    CMError_t SetParameter(const _zefUID& key, T value) override { return Self().SetValue(key, value); } \
    CMError_t GetParameter(const _zefUID& key, T* value) override { return Self().GetValue(key, value); }
    ZEF_VALUE_TYPES(ZEF_FORWARD_OPERATIONS)
#undef ZEF_FORWARD_OPERATIONS

    CMError_t GetParameter(const _zefUID& key, IDataFormatType_t* value) override {
        return Self().GetValue(key, value);
    }
    CMError_t SetParameter(const _zefUID& key, const char* text, unsigned length) override {
        return Self().SetValue(key, text, length);
    }
    CMError_t GetParameter(const _zefUID& key, char* buffer, unsigned* length) override {
        return Self().GetValue(key, buffer, length);
    }

private:
    Derived& Self() { return static_cast<Derived&>(*this); }
};

// NOLINTEND(bugprone-macro-parentheses)

/// The value of a parameter, or the preset when the object does not supply it.
template <class T>
T ParameterOr(ICMUnknown& object, const _zefUID& key, T preset = {}) {
    object.GetParameter(key, &preset);
    return preset;
}

inline bool IsSwitchedOn(ICMUnknown& object, const _zefUID& key) {
    return IsTrue(ParameterOr(object, key, _zefBool::kUnset));
}

}  // namespace quarn

// The 16-byte identifiers that name the interfaces, components and attributes of the host's framework.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <string_view>

namespace quarn {

/// Compared and ordered field by field.
struct _zefUID {
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    std::array<uint32_t, 2> data4;

    // NOLINTNEXTLINE(modernize-use-nullptr): the generated comparison tests against a literal 0.
    friend constexpr auto operator<=>(const _zefUID&, const _zefUID&) = default;
};

inline constexpr _zefUID zefUID_NULL{};

/// An identifier is a hash of its name (FNV-1a, then stirred), so both sides agree on it without a table of numbers.
constexpr _zefUID UidOfName(std::string_view name) {
    constexpr uint64_t kPrime = 0x100000001B3;
    uint64_t high = 0xCBF29CE484222325;
    for (const char letter : name) high = (high ^ uint8_t(letter)) * kPrime;
    const uint64_t low = (high ^ high >> 29) * kPrime;
    return {uint32_t(high >> 32), uint16_t(high >> 16), uint16_t(high), {uint32_t(low >> 32), uint32_t(low)}};
}

#define ZEF_IDENTIFIER(name) inline constexpr _zefUID name = UidOfName(#name)

ZEF_IDENTIFIER(IID_IZEFUnknown);
ZEF_IDENTIFIER(IID_IZEFClassFactory);
ZEF_IDENTIFIER(IID_IZEFComponentFactory);
ZEF_IDENTIFIER(IID_IZEFPluginDefinition);
ZEF_IDENTIFIER(IID_IZEFComponentDefinition);
ZEF_IDENTIFIER(IID_IZEFConsole);
ZEF_IDENTIFIER(IID_CodecErrorLogger);
ZEF_IDENTIFIER(IID_ZEFMemAllocation);
ZEF_IDENTIFIER(IID_IDataFormat);
ZEF_IDENTIFIER(IID_IBufferDescriptor);
ZEF_IDENTIFIER(IID_IAccess);
ZEF_IDENTIFIER(IID_IListNodeDF);
ZEF_IDENTIFIER(IID_ICodec);
ZEF_IDENTIFIER(IID_ICodec2);
ZEF_IDENTIFIER(IID_ICMDebug);

ZEF_IDENTIFIER(ZEFCompID_PluginDefinition);
ZEF_IDENTIFIER(ZEFCompID_ComponentDefinition);
ZEF_IDENTIFIER(ZEFCompID_CodecLogger);
ZEF_IDENTIFIER(COMPID_ZEFMemAllocation);
ZEF_IDENTIFIER(PlenkCompID_BufferDescriptor);
ZEF_IDENTIFIER(PlenkCompID_CompressedDataFormat);

ZEF_IDENTIFIER(ZEFCompType_Codec);
ZEF_IDENTIFIER(ZEFATTR_Definition_Description);
ZEF_IDENTIFIER(ZEFTypeID_UnicodeString);

}  // namespace quarn

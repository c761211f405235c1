/*
 * Keeps what a bundle says about itself and its components as plain records. Initialize fills a
 * record in one go, SetAttribute adds the description, and both narrow wide strings to ASCII on
 * the way in.
 */
#include "host/definitions.h"

namespace quarn::host {
namespace {

std::string ToAscii(std::u32string_view wide) {
    std::string text;
    // One character in gives one character out: U+0041 stays A, while U+00E9 becomes a question
    // mark.
    for (const char32_t letter : wide) text += letter < 0x80 ? char(letter) : '?';
    return text;
}

}  // namespace

ZEFResult PluginDefinition::SetAttribute(const _zefUID& attribute, const _zefUID& type, const void* value,
                                         uint32_t size) {
    // The size has to be the kTerminated marker, because the value is then read up to its
    // terminator.
    if (attribute != ZEFATTR_Definition_Description || type != ZEFTypeID_UnicodeString || size != kTerminated) {
        return kZEFInvalidArgument;
    }
    info.description = ToAscii(static_cast<const char32_t*>(value));
    return kZEFSuccess;
}

ZEFResult PluginDefinition::Initialize(const _zefUID& moduleId, uint32_t majorVersion, uint32_t minorVersion,
                                       const char32_t* fileName, const _zefUID& vendorId, const char32_t* vendorName,
                                       uint32_t componentCount, uint32_t flags) {
    // The whole record is replaced and the description emptied, so SetAttribute has to come after
    // this call to have a lasting effect.
    info = {moduleId,          majorVersion, minorVersion,
            ToAscii(fileName), vendorId,     ToAscii(vendorName),
            componentCount,    flags,        {}};
    return kZEFSuccess;
}

ZEFResult ComponentDefinition::Initialize(const _zefUID& componentId, const _zefUID& componentType,
                                          uint32_t majorVersion, uint32_t minorVersion, const _zefUID& classId,
                                          const char32_t* name) {
    info = {componentId, componentType, majorVersion, minorVersion, classId, ToAscii(name)};
    return kZEFSuccess;
}

}  // namespace quarn::host

/*
 * Gives the codec manager's objects their messages to the host and their access to members by key.
 * InitializeInstance takes the console and then the logger from the host, and the write functions
 * pass over whichever of the two is absent. A parameter call looks up its key under the object's
 * class identifier, checks the stored type name and then copies bytes at the registered offset.
 * The class identifier and the entries in s_propertyMap must therefore be in place before the
 * first such call.
 */
#include "codec_manager/cm_unknown.h"

namespace quarn {
namespace {

template <class... Types>
bool NamesOneOf(std::string_view name) {
    return ((name == typeid(Types).name()) || ...);
}

/// Orders the number types by width, with double on top; 0 for any other type.
int WidthRank(std::string_view type) {
    if (NamesOneOf<unsigned char, signed char>(type)) return 1;
    if (NamesOneOf<unsigned short, short>(type)) return 2;
    if (NamesOneOf<unsigned, int>(type)) return 3;
    if (NamesOneOf<unsigned long long, long long>(type)) return 4;
    // A type outside these lists, such as float, bool or long, gets 0, so IsCompatible lets it
    // match only itself.
    return NamesOneOf<double>(type) ? 5 : 0;
}

}  // namespace

ZEFResult CCMUnknown::InitializeInstance(IZEFUnknown* host) {
    // The host is dereferenced here, so it must not be null.
    const ZEFResult result = m_console.QueryFrom(*host);
    m_host = host;
    CreateLogger();
    return result;
}

void CCMUnknown::CreateLogger() {
    ZEFPtr<IZEFComponentFactory> factory;
    if (m_host && factory.QueryFrom(*m_host) == kZEFSuccess) m_logger.CreateFrom(*factory, ZEFCompID_CodecLogger);
}

void CCMUnknown::WriteMessage(_zefDebugLevel level, const char* text) {
    if (m_console && level == _zefDebugLevel::kError) m_console->Write(level, text);
    if (m_logger) m_logger->Log(level, text);
}

void CCMUnknown::WriteFormattedMessage(_zefDebugLevel level, const char* format, ...) {
    va_list arguments;
    if (m_console && level == _zefDebugLevel::kError) {
        va_start(arguments, format);
        m_console->WriteFormatted(level, format, arguments);
        va_end(arguments);
    }
    if (m_logger) {
        // The console's call may have used up the va_list, so the arguments are started afresh for
        // the logger.
        va_start(arguments, format);
        m_logger->LogFormatted(level, format, arguments);
        va_end(arguments);
    }
}

CMError_t CCMUnknown::Fail(CMError_t error, const char* message) {
    WriteMessage(_zefDebugLevel::kError, message);
    return error;
}

CMError_t CCMUnknown::SetParameterInternal(const _zefUID& key, const char* text, unsigned length) {
    const PropertyInfo_t* property = FindProperty(key);
    // This also turns away an unknown key, so the property is not null below.
    if (const CMError_t error = CheckWritable(property)) return error;
    if (length > kMaxStringLength) return kCMStringTooLong;
    if (length == 0) return kCMBadLength;
    if (!text) return kCMInvalidArgument;
    if (!Holds<char*>(*property)) return kCMUnknownParameter;

    char* stored = Member(*property);
    // For "abc" the length is 4: three characters are copied and stored[3] becomes 0. At the limit
    // of 256 the last index written is 255.
    std::strncpy(stored, text, length - 1);
    stored[length - 1] = 0;
    return kCMSuccess;
}

CMError_t CCMUnknown::GetParameterInternal(const _zefUID& key, char* buffer, unsigned* length) {
    const PropertyInfo_t* property = FindProperty(key);
    if (!property) return kCMUnknownParameter;
    if (!buffer || !length) return kCMInvalidArgument;
    if (!Holds<char*>(*property)) return kCMUnknownParameter;

    const std::string_view stored = Member(*property);
    // An equal size is too small as well, since the terminator needs a byte: "abc" needs a buffer
    // of 4 and comes back with length 3. On failure the caller's length stays as it was.
    if (stored.size() >= *length) return kCMBadLength;
    *length = stored.copy(buffer, stored.size());
    buffer[*length] = 0;
    return kCMSuccess;
}

bool CCMUnknown::IsCompatible(std::string_view valueType, std::string_view storedType) {
    const int valueRank = WidthRank(valueType);
    // An unsigned short has rank 2 and an int rank 3, so that pair passes, while int and unsigned
    // share rank 3 and are refused both ways.
    return valueType == storedType || (valueRank != 0 && valueRank < WidthRank(storedType));
}

const CCMUnknown::PropertyInfo_t* CCMUnknown::FindProperty(const _zefUID& key) const {
    const auto entry = s_propertyMap.find({m_classId, key});
    return entry != s_propertyMap.end() ? &entry->second : nullptr;
}

CMError_t CCMUnknown::CheckWritable(const PropertyInfo_t* property) const {
    if (!property) return kCMUnknownParameter;
    return property->isProtected && m_readOnly ? kCMReadOnly : kCMSuccess;
}

CMError_t CCMUnknown::SetReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    return kCMSuccess;
}

}  // namespace quarn

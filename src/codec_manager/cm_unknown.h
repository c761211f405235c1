// The base of the codec manager's objects: their way to the host's console and log, and the registry through which a
// class can publish its members as typed parameters.
#pragma once

#include <cstring>
#include <map>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "codec_manager/cm_mutex.h"
#include "zef/unknown.h"
#include "zef/zef_ptr.h"

namespace quarn {

class CCMUnknown : public CZEFUnknown {
public:
    /// A class identifier and a parameter key.
    using _MyUID = std::pair<_zefUID, _zefUID>;

    struct PropertyInfo_t {
        const char* typeName;  ///< From typeid. A string is an array of kMaxStringLength, registered as char*.
        ptrdiff_t offset;      ///< In bytes from the object's CCMUnknown part.
        bool isProtected;      ///< Not to be set while the object is read-only.
    };

    static constexpr unsigned kMaxStringLength = 256;

    static inline std::map<_MyUID, PropertyInfo_t> s_propertyMap;
    static inline pthread_mutex_t s_critSection;
    static inline bool s_critSectionInitialized = false;

    using CZEFUnknown::CZEFUnknown;
    /// Lets go in the reverse of the order in which InitializeInstance takes hold: the logger, then the console.
    ~CCMUnknown() override { m_logger.Reset(); }

    /// Fails when the host has no console. The logger is optional.
    ZEFResult InitializeInstance(IZEFUnknown* host) override;
    void CreateLogger();

    /// The logger gets every level, the console only errors.
    void WriteMessage(_zefDebugLevel level, const char* text);
    [[gnu::format(printf, 3, 4)]] void WriteFormattedMessage(_zefDebugLevel level, const char* format, ...);

    CMError_t EnableReadOnlyInternal() { return SetReadOnly(true); }
    CMError_t DisableReadOnlyInternal() { return SetReadOnly(false); }

    /// A number may go into a member of a wider type; anything else needs its own type.
    template <class T>
    CMError_t SetProperty(const _zefUID& key, T value);
    /// Never converts.
    template <class T>
    CMError_t GetProperty(const _zefUID& key, T* value);

    /// The length counts the terminator.
    CMError_t SetParameterInternal(const _zefUID& key, const char* text, unsigned length);
    /// The length goes in as the size of the buffer and comes out as that of the text.
    CMError_t GetParameterInternal(const _zefUID& key, char* buffer, unsigned* length);

    /// Whether a value of the first type may be stored in a member of the second. The names are those of typeid.
    static bool IsCompatible(std::string_view valueType, std::string_view storedType);

protected:
    /// Writes the message and returns the error.
    CMError_t Fail(CMError_t error, const char* message);

    /// Without a counted reference, as the host outlives its components. What it hands out may be an object of its own
    /// that ends with its last reference, so the console and the logger below, and the factory in the list of formats,
    /// are each held by a counted one.
    IZEFUnknown* m_host = nullptr;
    _zefUID m_classId{};
    ZEFPtr<ICodecErrorLogger> m_logger;

private:
    template <class T>
    static bool Holds(const PropertyInfo_t& property) {
        return std::string_view(property.typeName) == typeid(T).name();
    }

    /// Converts the value to whichever of the types the member has.
    template <class... Stored>
    bool StoreAs(const PropertyInfo_t& property, auto value) {
        const auto store = [&](auto stored) { std::memcpy(Member(property), &stored, sizeof stored); };
        return ((Holds<Stored>(property) && (store(static_cast<Stored>(value)), true)) || ...);
    }

    const PropertyInfo_t* FindProperty(const _zefUID& key) const;
    CMError_t CheckWritable(const PropertyInfo_t* property) const;
    char* Member(const PropertyInfo_t& property) { return reinterpret_cast<char*>(this) + property.offset; }
    CMError_t SetReadOnly(bool readOnly);

    ZEFPtr<IZEFConsole> m_console;
    bool m_readOnly = false;
};

template <class T>
CMError_t CCMUnknown::SetProperty(const _zefUID& key, T value) {
    const PropertyInfo_t* property = FindProperty(key);
    if (const CMError_t error = CheckWritable(property)) return error;
    bool stored = false;
    if constexpr (std::is_arithmetic_v<T>) {
        stored = IsCompatible(typeid(T).name(), property->typeName) &&
                 StoreAs<unsigned short, short, unsigned, int, unsigned long long, long long, double>(*property, value);
    } else {
        stored = StoreAs<T>(*property, value);
    }
    return stored ? kCMSuccess : kCMWrongValueType;
}

template <class T>
CMError_t CCMUnknown::GetProperty(const _zefUID& key, T* value) {
    if (!value) return kCMInvalidArgument;
    const PropertyInfo_t* property = FindProperty(key);
    if (!property) return kCMUnknownParameter;
    if (!Holds<T>(*property)) return kCMWrongValueType;
    std::memcpy(value, Member(*property), sizeof(T));
    return kCMSuccess;
}

}  // namespace quarn

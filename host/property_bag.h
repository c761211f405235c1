// Typed parameters kept in a map. A value is read back only with the type that it was set with.
#pragma once

#include <algorithm>
#include <any>
#include <map>
#include <string>

#include "host/object.h"
#include "zef/typed_parameters.h"

namespace quarn::host {

template <class... Interfaces>
class PropertyBag : public TypedParameters<PropertyBag<Interfaces...>, Object<Interfaces...>> {
public:
    template <class T>
    CMError_t SetValue(const _zefUID& key, T value) {
        // The text overload ends in this method too, so this one test covers both ways to set a
        // value.
        if (m_readOnly) return kCMReadOnly;
        m_values[key] = std::move(value);
        return kCMSuccess;
    }

    template <class T>
    CMError_t GetValue(const _zefUID& key, T* value) const {
        const auto entry = m_values.find(key);
        if (entry == m_values.end()) return kCMUnknownParameter;
        // The pointer form of any_cast gives null for another type and converts nothing: a value
        // set as int and read as unsigned ends in kCMWrongValueType.
        const T* stored = std::any_cast<T>(&entry->second);
        if (!stored) return kCMWrongValueType;
        *value = *stored;
        return kCMSuccess;
    }

    // The text ends at the first NUL or after length characters, whichever comes first.
    CMError_t SetValue(const _zefUID& key, const char* text, unsigned length) {
        return SetValue(key, std::string(text, std::find(text, text + length, '\0')));
    }

    CMError_t GetValue(const _zefUID& key, char* buffer, unsigned* length) const {
        std::string text;
        if (const CMError_t error = GetValue(key, &text)) return error;
        // *length comes in as the buffer's room and goes out as the text's length without the
        // terminator, which needs room too: "abc" is refused at 3 and fits at 4.
        if (text.size() >= *length) return kCMBadLength;
        std::copy_n(text.c_str(), text.size() + 1, buffer);
        *length = text.size();
        return kCMSuccess;
    }

    void Erase(const _zefUID& key) { m_values.erase(key); }

protected:
    std::map<_zefUID, std::any> m_values;
    bool m_readOnly = false;
};

}  // namespace quarn::host

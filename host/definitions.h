// The objects that a bundle fills in when it registers.
#pragma once

#include <string>

#include "host/object.h"

namespace quarn::host {

// Holds the arguments of ComponentDefinition::Initialize. That method fills the fields by
// position, so their order here has to match its list.
struct ComponentInfo {
    _zefUID componentId;
    _zefUID type;
    uint32_t majorVersion;
    uint32_t minorVersion;
    _zefUID classId;
    std::string name;
};

// Filled by position in PluginDefinition::Initialize, so a field that is moved or inserted here
// has to move there too.
struct PluginInfo {
    _zefUID moduleId;
    uint32_t majorVersion;
    uint32_t minorVersion;
    std::string fileName;
    _zefUID vendorId;
    std::string vendorName;
    uint32_t componentCount;
    uint32_t flags;
    // Comes through SetAttribute instead of Initialize, and stays empty if the bundle sets none.
    std::string description;
};

class PluginDefinition : public Object<IZEFPluginDefinition> {
public:
    /// Knows the description only, as a terminated string.
    ZEFResult SetAttribute(const _zefUID& attribute, const _zefUID& type, const void* value, uint32_t size) override;
    ZEFResult Initialize(const _zefUID& moduleId, uint32_t majorVersion, uint32_t minorVersion,
                         const char32_t* fileName, const _zefUID& vendorId, const char32_t* vendorName,
                         uint32_t componentCount, uint32_t flags) override;

    // The braces zero the numbers, so the record can be read even before Initialize has run.
    PluginInfo info{};
};

class ComponentDefinition : public Object<IZEFComponentDefinition> {
public:
    ZEFResult Initialize(const _zefUID& componentId, const _zefUID& componentType, uint32_t majorVersion,
                         uint32_t minorVersion, const _zefUID& classId, const char32_t* name) override;

    ComponentInfo info{};
};

}  // namespace quarn::host

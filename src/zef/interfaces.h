// The interfaces of the host's component framework. Objects are reference counted and never deleted through an
// interface; an operation that hands out an interface hands out one reference with it.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "zef/identifiers.h"
#include "zef/results.h"

namespace quarn {

class IZEFUnknown {
public:
    static constexpr _zefUID kIID = IID_IZEFUnknown;

    virtual ZEFResult QueryInterface(const _zefUID& iid, void** ppv) = 0;
    /// Both return the new count.
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;
};

/// Makes the objects of one class of a bundle.
class IZEFClassFactory : public IZEFUnknown {
public:
    static constexpr _zefUID kIID = IID_IZEFClassFactory;

    virtual ZEFResult CreateInstance(IZEFUnknown* host, IZEFUnknown* outer, const _zefUID& iid, void** ppv) = 0;
};

/// Makes the host's own objects.
class IZEFComponentFactory : public IZEFUnknown {
public:
    static constexpr _zefUID kIID = IID_IZEFComponentFactory;

    virtual ZEFResult CreateInstance(const _zefUID& componentId, IZEFUnknown* outer, const _zefUID& iid,
                                     void** ppv) = 0;
};

/// The host's factory, with one reference, from start-up to shut-down; null when the host offered none.
inline IZEFComponentFactory* g_component_factory = nullptr;

class IZEFPluginDefinition : public IZEFUnknown {
public:
    static constexpr _zefUID kIID = IID_IZEFPluginDefinition;
    /// The size of a string attribute that ends at its terminator.
    static constexpr uint32_t kTerminated = 0xFFFFFFFF;

    virtual ZEFResult SetAttribute(const _zefUID& attribute, const _zefUID& type, const void* value, uint32_t size) = 0;
    virtual ZEFResult Initialize(const _zefUID& moduleId, uint32_t majorVersion, uint32_t minorVersion,
                                 const char32_t* fileName, const _zefUID& vendorId, const char32_t* vendorName,
                                 uint32_t componentCount, uint32_t flags) = 0;
};

class IZEFComponentDefinition : public IZEFUnknown {
public:
    static constexpr _zefUID kIID = IID_IZEFComponentDefinition;

    virtual ZEFResult Initialize(const _zefUID& componentId, const _zefUID& componentType, uint32_t majorVersion,
                                 uint32_t minorVersion, const _zefUID& classId, const char32_t* name) = 0;
};

enum class _zefDebugLevel : uint32_t { kError = 1 };

class IZEFConsole : public IZEFUnknown {
public:
    static constexpr _zefUID kIID = IID_IZEFConsole;

    virtual ZEFResult Write(_zefDebugLevel level, const char* text) = 0;
    virtual ZEFResult WriteFormatted(_zefDebugLevel level, const char* format, va_list arguments) = 0;
};

class ICodecErrorLogger : public IZEFUnknown {
public:
    static constexpr _zefUID kIID = IID_CodecErrorLogger;

    virtual ZEFResult Log(_zefDebugLevel level, const char* text) = 0;
    virtual ZEFResult LogFormatted(_zefDebugLevel level, const char* format, va_list arguments) = 0;
};

/// One block of the host's memory: allocate it, prepare it, then ask where it is.
class ZEFMemAllocation : public IZEFUnknown {
public:
    static constexpr _zefUID kIID = IID_ZEFMemAllocation;

    virtual ZEFResult AllocateMemory(size_t size, uint32_t flags, uint32_t alignment, uint32_t priority, uint32_t pool,
                                     const char* name) = 0;
    virtual ZEFResult FreeMemory() = 0;
    virtual ZEFResult PrepareMemory(uint32_t priority) = 0;
    virtual ZEFResult GetMemoryAddress(void** address) = 0;
};

}  // namespace quarn

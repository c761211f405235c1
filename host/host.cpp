/*
 * Plays the host towards a codec bundle. CreateInstance makes a new object for each component id
 * it knows, and QueryInterface answers for the host itself; both ask the intercept function first,
 * which lets Refuse make a chosen id fail. Loggers created here write to the host's shared
 * errorLog, which keeps only the latest text.
 */
#include "host/host.h"

#include <cstdio>
#include <memory>

#include "host/buffer_descriptor.h"
#include "host/data_format.h"
#include "host/definitions.h"

namespace quarn::host {
namespace {

constexpr size_t kLogCapacity = 4096;

class ErrorLogger : public Object<ICodecErrorLogger> {
public:
    // Holds a reference to the host, so the log outlives any logger that a codec still keeps.
    explicit ErrorLogger(Host* host) : m_host(ZEFPtr<Host>::Share(host)) {}

    ZEFResult Log(_zefDebugLevel, const char* text) override { return m_host->errorLog.Append(text); }
    ZEFResult LogFormatted(_zefDebugLevel, const char* format, va_list arguments) override {
        return m_host->errorLog.Append(format, arguments);
    }

private:
    ZEFPtr<Host> m_host;
};

class MemoryBlock : public Object<ZEFMemAllocation> {
public:
    ZEFResult AllocateMemory(size_t size, uint32_t, uint32_t, uint32_t, uint32_t, const char*) override {
        // Allocation without exceptions lets a failure go back as a result code. The new block is
        // requested before the old one is freed, and on failure the old one is gone as well. The
        // bytes are not cleared.
        m_bytes.reset(new (std::nothrow) std::byte[size]);
        return m_bytes ? kZEFSuccess : kZEFOutOfMemory;
    }

    ZEFResult FreeMemory() override {
        m_bytes.reset();
        return kZEFSuccess;
    }

    ZEFResult PrepareMemory(uint32_t) override { return m_bytes ? kZEFSuccess : kZEFFailure; }

    ZEFResult GetMemoryAddress(void** address) override {
        *address = m_bytes.get();
        return m_bytes ? kZEFSuccess : kZEFFailure;
    }

private:
    std::unique_ptr<std::byte[]> m_bytes;
};

template <class T>
ZEFPtr<IZEFUnknown> AsUnknown(const ZEFPtr<T>& object) {
    return ZEFPtr<IZEFUnknown>::Share(object->Unknown());
}

}  // namespace

// At most one capacity of text is held between calls and one more is added per call, so appending
// never outgrows this reserve.
MessageLog::MessageLog() { m_text.reserve(2 * kLogCapacity); }

ZEFResult MessageLog::Append(const char* text) {
    const std::lock_guard lock(m_mutex);
    m_text += std::string_view(text).substr(0, kLogCapacity);
    // Drops the oldest text: 4,000 characters held and 200 added make 4,200, so the first 104 go.
    if (m_text.size() > kLogCapacity) m_text.erase(0, m_text.size() - kLogCapacity);
    return kZEFSuccess;
}

ZEFResult MessageLog::Append(const char* format, va_list arguments) {
    char text[kLogCapacity];
    // Longer messages are cut to 4,095 characters and a terminator. The lock is left to the other
    // Append, which takes it itself.
    return std::vsnprintf(text, sizeof text, format, arguments) < 0 ? kZEFInvalidArgument : Append(text);
}

std::string MessageLog::Take() {
    const std::lock_guard lock(m_mutex);
    // Copied and then cleared, not moved out, so that m_text keeps its reserved space.
    std::string text = m_text;
    m_text.clear();
    return text;
}

ZEFResult Host::QueryInterface(const _zefUID& iid, void** ppv) {
    *ppv = nullptr;
    // Any result other than zero counts as a refusal and is returned as it is, with the pointer
    // already null.
    if (const ZEFResult refusal = intercept(iid)) return refusal;
    return Object::QueryInterface(iid, ppv);
}

ZEFResult Host::CreateInstance(const _zefUID& componentId, IZEFUnknown* outer, const _zefUID& iid, void** ppv) {
    *ppv = nullptr;
    if (outer) return kZEFNoAggregation;
    if (const ZEFResult refusal = intercept(componentId)) return refusal;
    // This reference keeps the object alive during the query. If the interface is not supported,
    // the object is destroyed on return.
    const auto object = Create(componentId);
    return object ? object->QueryInterface(iid, ppv) : kZEFClassNotAvailable;
}

void Host::Refuse(const _zefUID& id, ZEFResult result) {
    // Replaces the earlier function, so one id is refused at a time, whether it names an interface
    // or a component. Passing kZEFSuccess lifts the refusal.
    intercept = [id, result](const _zefUID& asked) { return asked == id ? result : kZEFSuccess; };
}

// An id that is not listed gives null, which CreateInstance reports as kZEFClassNotAvailable.
ZEFPtr<IZEFUnknown> Host::Create(const _zefUID& componentId) {
    if (componentId == ZEFCompID_PluginDefinition) return AsUnknown(Make<PluginDefinition>());
    if (componentId == ZEFCompID_ComponentDefinition) return AsUnknown(Make<ComponentDefinition>());
    if (componentId == ZEFCompID_CodecLogger) return AsUnknown(Make<ErrorLogger>(this));
    if (componentId == COMPID_ZEFMemAllocation) return AsUnknown(Make<MemoryBlock>());
    if (componentId == PlenkCompID_BufferDescriptor) return AsUnknown(Make<BufferDescriptor>());
    if (componentId == PlenkCompID_CompressedDataFormat) return AsUnknown(MakeCompressedFormat());
    return {};
}

}  // namespace quarn::host

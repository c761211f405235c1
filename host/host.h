// The stand-in for the editor, as a bundle sees it: a component factory and a console.
#pragma once

#include <functional>
#include <mutex>
#include <string>

#include "host/object.h"

namespace quarn::host {

/// Collects messages from any thread, and keeps only the latest few thousand characters.
class MessageLog {
public:
    /// Takes all the memory that it will need, since a message may be about the lack of it.
    MessageLog();

    ZEFResult Append(const char* text);
    ZEFResult Append(const char* format, va_list arguments);
    /// What was written since the last call.
    std::string Take();

private:
    std::mutex m_mutex;
    std::string m_text;
};

/// Create it with Make<Host>() and hand Unknown() to the bundle.
class Host : public Object<IZEFComponentFactory, IZEFConsole> {
public:
    ZEFResult QueryInterface(const _zefUID& iid, void** ppv) override;
    ZEFResult CreateInstance(const _zefUID& componentId, IZEFUnknown* outer, const _zefUID& iid, void** ppv) override;

    ZEFResult Write(_zefDebugLevel, const char* text) override { return console.Append(text); }
    ZEFResult WriteFormatted(_zefDebugLevel, const char* format, va_list arguments) override {
        return console.Append(format, arguments);
    }

    /// From now on, answers each request for this interface or component with the result.
    void Refuse(const _zefUID& id, ZEFResult result = kZEFFailure);

    /// Sees the identifier of each interface and component that is asked for. A non-zero result refuses it.
    std::function<ZEFResult(const _zefUID&)> intercept = [](const _zefUID&) { return kZEFSuccess; };

    MessageLog console;
    MessageLog errorLog;  ///< Shared by all the loggers that this host makes.

private:
    ZEFPtr<IZEFUnknown> Create(const _zefUID& componentId);
};

}  // namespace quarn::host

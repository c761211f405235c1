// Loads a bundle and takes it through its life as the editor does. Failures are thrown as std::runtime_error.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "host/codec.h"
#include "host/definitions.h"
#include "host/host.h"
#include "zef/entry_points.h"

namespace quarn::host {

/// A bundle in memory, and its entry points.
class Module {
    std::unique_ptr<void, int (*)(void*)> m_handle;

public:
    explicit Module(const std::filesystem::path& path);

    decltype(&Plenk2Startup) const startup;
    decltype(&Plenk2RegisterPlugin) const registerPlugin;
    decltype(&Plenk2RegisterComponent) const registerComponent;
    decltype(&Plenk2GetClassFactory) const getClassFactory;
    decltype(&Plenk2CanUnloadNow) const canUnloadNow;
    decltype(&Plenk2Shutdown) const shutdown;
};

/// A bundle that is started and registered. It must outlive its codecs, and a process has one at a time.
class Bundle {
public:
    explicit Bundle(const std::filesystem::path& path);
    Bundle(const Bundle&) = delete;
    Bundle& operator=(const Bundle&) = delete;
    ~Bundle();

    const PluginInfo& Plugin() const { return m_plugin; }
    const std::vector<ComponentInfo>& Components() const { return m_components; }

    /// A new object of the first codec component.
    Codec CreateCodec();

    /// What the bundle wrote to the console since the last call, each message ending in a line feed.
    std::string TakeMessages() { return m_host->console.Take(); }

    bool CanUnload() { return m_module.canUnloadNow(m_host->Unknown()) == kZEFSuccess; }
    Host& TheHost() { return *m_host; }

private:
    void Register();

    ZEFPtr<Host> m_host = Make<Host>();
    Module m_module;
    PluginInfo m_plugin{};
    std::vector<ComponentInfo> m_components;
};

}  // namespace quarn::host

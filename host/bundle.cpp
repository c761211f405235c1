/*
 * Loads a bundle's library, starts it with the host, and registers the plugin and then its
 * components, keeping a record of each. CreateCodec() looks up the codec's class ID in those
 * records, asks the bundle for the class factory and has that make the object. Startup has to come
 * before all other calls, and shutdown comes while the library is still loaded.
 */
#include "host/bundle.h"

#include <dlfcn.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace quarn::host {
namespace {

// dlerror() tells of the latest failure, so each result is checked before the next loader call.
void* OrLoaderError(void* found) {
    if (!found) throw std::runtime_error(dlerror());
    return found;
}

// `what` completes the sentence in the message, as in "the bundle could not start".
void Require(ZEFResult result, const char* what) {
    if (!Failed(result)) return;
    std::ostringstream message;
    message << "the bundle could not " << what << " (0x" << std::hex << uint32_t(result) << ")";
    throw std::runtime_error(message.str());
}

}  // namespace

// The name serves both as the declaration that gives the type and as the symbol to look up.
#define ENTRY_POINT(name) reinterpret_cast<decltype(&(name))>(OrLoaderError(dlsym(m_handle.get(), #name)))

// m_handle is declared first, so it is open before the lookups use it, and it closes the library
// if one of them throws. The absolute path keeps dlopen() from searching the library directories
// for a bare file name.
Module::Module(const std::filesystem::path& path)
    : m_handle(OrLoaderError(dlopen(absolute(path).c_str(), RTLD_NOW | RTLD_LOCAL)), dlclose),
      startup(ENTRY_POINT(Plenk2Startup)),
      registerPlugin(ENTRY_POINT(Plenk2RegisterPlugin)),
      registerComponent(ENTRY_POINT(Plenk2RegisterComponent)),
      getClassFactory(ENTRY_POINT(Plenk2GetClassFactory)),
      canUnloadNow(ENTRY_POINT(Plenk2CanUnloadNow)),
      shutdown(ENTRY_POINT(Plenk2Shutdown)) {}

Bundle::Bundle(const std::filesystem::path& path) : m_module(path) {
    try {
        Require(m_module.startup(m_host->Unknown()), "start");
        Register();
    } catch (...) {
        // The destructor does not run for a constructor that throws, so shutdown is called here,
        // even if startup itself failed.
        m_module.shutdown(m_host->Unknown());
        throw;
    }
}

// Members are destroyed after this call and in reverse order, so the library closes before the
// bundle lets go of its host.
Bundle::~Bundle() { m_module.shutdown(m_host.Get()->Unknown()); }

void Bundle::Register() {
    ZEFPtr<IZEFPluginDefinition> plugin;
    Require(m_module.registerPlugin(m_host->Unknown(), plugin.Receive()), "register");
    m_plugin = dynamic_cast<PluginDefinition&>(*plugin).info;

    // The count comes from the plugin's own registration, which therefore goes first.
    for (uint32_t index = 0; index < m_plugin.componentCount; ++index) {
        ZEFPtr<IZEFComponentDefinition> component;
        Require(m_module.registerComponent(m_host->Unknown(), index, component.Receive()), "register a component");
        m_components.push_back(dynamic_cast<ComponentDefinition&>(*component).info);
    }
}

Codec Bundle::CreateCodec() {
    const auto component = std::ranges::find(m_components, ZEFCompType_Codec, &ComponentInfo::type);
    if (component == m_components.end()) throw std::runtime_error("the bundle holds no codec");
    IZEFUnknown* host = m_host->Unknown();

    ZEFPtr<IZEFClassFactory> factory;
    const auto getFactory = [&](const _zefUID& iid, void** ppv) {
        return m_module.getClassFactory(host, component->classId, iid, ppv);
    };
    Require(factory.ReceiveFrom(getFactory), "give its class factory");

    ZEFPtr<ICodec> codec;
    const auto create = [&](const _zefUID& iid, void** ppv) {
        return factory->CreateInstance(host, nullptr, iid, ppv);
    };
    Require(codec.ReceiveFrom(create), "create a codec");
    return Codec(std::move(codec));
}

}  // namespace quarn::host

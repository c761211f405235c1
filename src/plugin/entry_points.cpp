// The bundle's exports: how the host starts it, learns what it holds, creates its codec and stops it.
#include "zef/entry_points.h"

#include "dv_component/dv_codec_component.h"
#include "zef/class_factory.h"

namespace quarn {
namespace {

ZEF_IDENTIFIER(MID_Plenk2DVCodec);
ZEF_IDENTIFIER(PlenkVendorID_QuarnTechnology);
ZEF_IDENTIFIER(CLSID_CMQuarnDVCodec);

constexpr uint32_t kMajorVersion = 2;
constexpr uint32_t kMinorVersion = 0;
// Both the count announced in Plenk2RegisterPlugin and the bound on the index in
// Plenk2RegisterComponent.
constexpr uint32_t kComponentCount = 1;
constexpr uint32_t kPluginFlags = 1;

// Throws the result code itself, so a call belongs inside CatchResult; the fill functions qualify
// because Register runs them there.
void ThrowIfFailed(ZEFResult result) {
    if (Failed(result)) throw ZEFResult{result};
}

/// Has the host make a definition, fills it in and hands it over.
template <class Definition, class Fill>
ZEFResult Register(IZEFUnknown& host, const _zefUID& componentId, Definition** out, Fill fill) {
    *out = nullptr;
    return CatchResult([&] {
        ZEFPtr<IZEFComponentFactory> factory;
        ZEFPtr<Definition> definition;
        ThrowIfFailed(factory.QueryFrom(host));
        ThrowIfFailed(definition.CreateFrom(*factory, componentId));
        // The definition is detached into the caller's pointer only after this succeeds; if it
        // throws, the caller is left with null.
        fill(*definition);
        *out = definition.Detach();
        return kZEFSuccess;
    });
}

}  // namespace

ZEFResult Plenk2Startup(IZEFUnknown* host) {
    return CatchResult([&] {
        ZEFResult result = kZEFSuccess;
        // Without a host the codec is still initialized. A factory already held is kept, so a
        // repeated start does not replace it and lose its reference.
        if (host && !g_component_factory) {
            ZEFPtr<IZEFComponentFactory> factory;
            ThrowIfFailed(result = factory.QueryFrom(*host));
            // The global takes over the reference, which Plenk2Shutdown gives back.
            g_component_factory = factory.Detach();
        }
        // A successful query may have a success code of its own, which is passed on unless the
        // codec fails to start.
        return CCMQuarnDVCodec::InitializeCodec() == kDVSuccess ? result : kZEFFailure;
    });
}

ZEFResult Plenk2RegisterPlugin(IZEFUnknown* host, IZEFPluginDefinition** out) {
    if (!host || !out) return kZEFNullPointer;
    return Register(*host, ZEFCompID_PluginDefinition, out, [](IZEFPluginDefinition& plugin) {
        ThrowIfFailed(plugin.Initialize(MID_Plenk2DVCodec, kMajorVersion, kMinorVersion, U"CMQuarnDVCodec.plenk",
                                        PlenkVendorID_QuarnTechnology, U"Quarn Technology, Inc.", kComponentCount,
                                        kPluginFlags));
        ThrowIfFailed(plugin.SetAttribute(ZEFATTR_Definition_Description, ZEFTypeID_UnicodeString, U"DV Codec Plugin",
                                          IZEFPluginDefinition::kTerminated));
    });
}

ZEFResult Plenk2RegisterComponent(IZEFUnknown* host, uint32_t index, IZEFComponentDefinition** out) {
    if (!host || !out) return kZEFNullPointer;
    // With one component, index 0 is the only one accepted.
    if (index >= kComponentCount) return kZEFInvalidArgument;
    return Register(*host, ZEFCompID_ComponentDefinition, out, [](IZEFComponentDefinition& component) {
        // The class identifier given here is the one that Plenk2GetClassFactory compares with, so
        // the two must change together.
        ThrowIfFailed(component.Initialize(PlenkCompID_QuarnDVCodec, ZEFCompType_Codec, kMajorVersion, kMinorVersion,
                                           CLSID_CMQuarnDVCodec, U"DV Codec"));
    });
}

ZEFResult Plenk2GetClassFactory(IZEFUnknown* host, const _zefUID& clsid, const _zefUID& iid, void** out) {
    // A null pointer is reported as an invalid argument here, not as kZEFNullPointer as in the two
    // registering calls.
    if (!host || !out) return kZEFInvalidArgument;
    if (clsid != CLSID_CMQuarnDVCodec) return kZEFClassNotAvailable;
    return CZEFClassFactory::Create(CCMQuarnDVCodec::ZEFCreate, iid, out);
}

ZEFResult Plenk2CanUnloadNow(IZEFUnknown* host) {
    if (!host) return kZEFInvalidArgument;
    // Failure here means that objects are still alive and the bundle has to stay loaded.
    return CZEFUnknown::GetActiveObjectCount() > 0 ? kZEFFailure : kZEFSuccess;
}

ZEFResult Plenk2Shutdown(IZEFUnknown* /*host*/) {
    CCMQuarnDVCodec::FinalCleanup();
    // The global is cleared before the release, so a second shutdown releases nothing and a later
    // start can query a factory again.
    if (IZEFComponentFactory* factory = std::exchange(g_component_factory, nullptr)) factory->Release();
    return kZEFSuccess;
}

}  // namespace quarn

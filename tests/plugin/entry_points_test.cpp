// Drives the bundle that the build made, through its exports alone.
#include <dlfcn.h>

#include "host/bundle.h"
#include "support/hosted_test.h"

namespace quarn {
namespace {

// Stands for a code that the host picks itself. Seeing it come back from an export shows that the
// bundle passes on the host's result unchanged.
constexpr auto kHostsOwnCode = ZEFResult(0x80001234);
constexpr _zefUID kCodecClass = UidOfName("CLSID_CMQuarnDVCodec");

// The nested scopes set the order of the checks: the codec goes before the bundle is asked whether
// it can unload, and the bundle goes before the live objects are counted.
TEST(Bundle, LivesFromLoadingToUnloadingAndLeavesNothingBehind) {
    {
        host::Bundle bundle(DV_BUNDLE_PATH);
        const host::PluginInfo& plugin = bundle.Plugin();
        EXPECT_EQ(plugin.fileName, "CMQuarnDVCodec.plenk");
        EXPECT_EQ(plugin.vendorName, "Quarn Technology, Inc.");
        EXPECT_EQ(plugin.description, "DV Codec Plugin");
        ASSERT_EQ(bundle.Components().size(), 1u);
        EXPECT_EQ(bundle.Components()[0].name, "DV Codec");
        {
            host::Codec codec = bundle.CreateCodec();
            std::string offered;
            for (const CompInfo_t& format : codec.Formats()) {
                offered += std::to_string(format.vcID) + "/" + std::to_string(int(format.signalStandard)) + " " +
                           format.compressionTypeLabel.data() + ", ";
            }
            // Each entry is the format's ID, its signal standard as a number and its label. The
            // comparison also fixes the order in which the codec offers them.
            EXPECT_EQ(offered,
                      "140/2 DV 25 411, 140/8 DV 25 411, 141/8 DV 25 420, 142/2 DV 50, 142/8 DV 50, "
                      "143/2 DV25P 411, 143/8 DV25P 411, 144/8 DV 25P 420, 147/2 DV50P, 147/8 DV50P, ");
            // The codec is still alive here, so the bundle has to refuse.
            EXPECT_FALSE(bundle.CanUnload());

            ZEFPtr<IDataFormat> first;
            ASSERT_EQ(codec.Interface().IterateCDF(first.Receive()), kCMSuccess);
            _zefUID decoder{};
            InterfaceOf<IListNodeDF>(*first)->GetDecoderUID(&decoder);
            // The formats must name as their decoder the same component that the bundle
            // registered.
            EXPECT_EQ(decoder, bundle.Components()[0].componentId);
        }
        EXPECT_TRUE(bundle.CanUnload());
        EXPECT_EQ(bundle.TakeMessages(), "");
    }
    EXPECT_EQ(host::g_liveObjects, 0);
    // With RTLD_NOLOAD, dlopen gives a handle just for a library that is still loaded, so null
    // proves that the bundle has left the process.
    EXPECT_EQ(dlopen(DV_BUNDLE_PATH, RTLD_NOW | RTLD_NOLOAD), nullptr);
}

// Calls the exports directly through a loaded module, with the host that the base class supplies
// and can make fail.
class EntryPoints : public HostedTest {
protected:
    // Runs after the test's own pointers are gone but before m_module is destroyed. Each test is
    // thereby also checked for a codec or factory that stayed alive, since either would make
    // canUnloadNow fail.
    ~EntryPoints() override {
        EXPECT_EQ(m_module.canUnloadNow(Host()), kZEFSuccess);
        EXPECT_EQ(m_module.shutdown(nullptr), kZEFSuccess);
    }

    ZEFPtr<IZEFClassFactory> ClassFactory() {
        ZEFPtr<IZEFClassFactory> factory;
        factory.ReceiveFrom(
            [&](auto& iid, void** ppv) { return m_module.getClassFactory(Host(), kCodecClass, iid, ppv); });
        return factory;
    }

    // Takes a fresh class factory for each call and drops it when the call is done, so the codec
    // has to live on without its factory. A null outer object means no aggregation.
    template <class Interface>
    ZEFResult Create(ZEFPtr<Interface>& codec, IZEFUnknown* outer = nullptr) {
        return codec.ReceiveFrom(
            [&](auto& iid, void** ppv) { return ClassFactory()->CreateInstance(Host(), outer, iid, ppv); });
    }

    host::Module m_module{DV_BUNDLE_PATH};
};

// Starting up without a host succeeds but obtains no factory. A failed attempt is not remembered,
// so the next one asks again; once the factory is held, a refusing host no longer matters until a
// shut-down gives it up.
TEST_F(EntryPoints, StartUpAsksForTheFactoryUntilItHasOne) {
    EXPECT_EQ(m_module.startup(nullptr), kZEFSuccess);
    m_host->Refuse(IID_IZEFComponentFactory, kHostsOwnCode);
    EXPECT_EQ(m_module.startup(Host()), kHostsOwnCode);
    ThrowOn(IID_IZEFComponentFactory);
    // An exception from the host must not cross the export; it comes back as kZEFUnexpected.
    EXPECT_EQ(m_module.startup(Host()), kZEFUnexpected);
    StopInterfering();
    EXPECT_EQ(m_module.startup(Host()), kZEFSuccess);

    m_host->Refuse(IID_IZEFComponentFactory, kHostsOwnCode);
    EXPECT_EQ(m_module.startup(Host()), kZEFSuccess);
    EXPECT_EQ(m_module.shutdown(Host()), kZEFSuccess);
    EXPECT_EQ(m_module.startup(Host()), kHostsOwnCode);
}

TEST_F(EntryPoints, RefuseWrongArguments) {
    IZEFPluginDefinition* plugin = nullptr;
    IZEFComponentDefinition* component = nullptr;
    void* out = nullptr;
    EXPECT_EQ(m_module.registerPlugin(nullptr, &plugin), kZEFNullPointer);
    EXPECT_EQ(m_module.registerPlugin(Host(), nullptr), kZEFNullPointer);
    // There is one component, at index 0, so index 1 is wrong here as well. The null pointer is
    // reported first.
    EXPECT_EQ(m_module.registerComponent(Host(), 1, nullptr), kZEFNullPointer);
    EXPECT_EQ(m_module.registerComponent(Host(), 1, &component), kZEFInvalidArgument);
    // A missing host is an invalid argument here, whereas registerPlugin above calls it a null
    // pointer. Callers see the difference, so keep the codes apart.
    EXPECT_EQ(m_module.getClassFactory(nullptr, kCodecClass, IID_IZEFClassFactory, &out), kZEFInvalidArgument);
    EXPECT_EQ(m_module.getClassFactory(Host(), IID_ICodec, IID_IZEFClassFactory, &out), kZEFClassNotAvailable);
    EXPECT_EQ(m_module.getClassFactory(Host(), kCodecClass, IID_ICodec, &out), kZEFNoInterface);
    EXPECT_EQ(m_module.canUnloadNow(nullptr), kZEFInvalidArgument);

    // A class factory alone, with no codec made from it, is enough to keep the bundle loaded.
    const auto held = ClassFactory();
    EXPECT_EQ(m_module.canUnloadNow(Host()), kZEFFailure);
}

TEST_F(EntryPoints, RegistrationReportsWhatWentWrongInTheHost) {
    ZEFPtr<IZEFPluginDefinition> plugin;
    ZEFPtr<IZEFComponentDefinition> component;
    m_host->Refuse(ZEFCompID_PluginDefinition, kHostsOwnCode);
    EXPECT_EQ(m_module.registerPlugin(Host(), plugin.Receive()), kHostsOwnCode);
    m_host->Refuse(IID_IZEFComponentFactory, kZEFNothing);  // No failure, and no factory either.
    // The host's result alone would pass for success, so the bundle has to look at the pointer
    // too.
    EXPECT_EQ(m_module.registerPlugin(Host(), plugin.Receive()), kZEFNullPointer);
    ThrowOn(ZEFCompID_ComponentDefinition);
    EXPECT_EQ(m_module.registerComponent(Host(), 0, component.Receive()), kZEFUnexpected);
    EXPECT_FALSE(plugin || component);
}

// Each object in the list is needed to build a codec. Whether the host refuses it or throws, the
// caller gets no codec, and the fixture's destructor then finds out whether a half-built one was
// left behind.
TEST_F(EntryPoints, ACodecThatCannotBeFinishedIsFreed) {
    ZEFPtr<ICodec> codec;
    for (const _zefUID& needed : {IID_IZEFComponentFactory, PlenkCompID_BufferDescriptor, IID_IZEFConsole}) {
        m_host->Refuse(needed, kHostsOwnCode);
        EXPECT_EQ(Create(codec), kHostsOwnCode);
        ThrowOn(needed);
        EXPECT_EQ(Create(codec), kZEFUnexpected);
        EXPECT_FALSE(codec);
    }

    // The logger can be done without: creation still succeeds when the host refuses it. Asking a
    // codec for an interface it lacks must fail and leave nothing alive.
    m_host->Refuse(ZEFCompID_CodecLogger);
    ZEFPtr<IDataFormat> somethingElse;
    EXPECT_EQ(Create(somethingElse), kZEFNoInterface);
    EXPECT_EQ(Create(codec), kZEFSuccess);
}

// The outer pointer, codec and debug each hold one count on the outer object, so one more AddRef
// through the codec makes 4. The inner pointer has a count of its own, which goes from 1 to 2.
// Declaration order matters: codec and debug are released first, while the inner object that they
// call into still exists.
TEST_F(EntryPoints, AnAggregatedCodecCountsOnItsOuterObject) {
    const auto outer = host::Make<host::DataFormat>();
    ZEFPtr<IZEFUnknown> inner;
    ASSERT_EQ(Create(inner, outer->Unknown()), kZEFSuccess);

    const auto codec = InterfaceOf<ICodec>(*inner);
    const auto debug = InterfaceOf<ICMDebug>(*inner);
    // Asking one of the codec's interfaces for something the codec lacks must lead to the outer
    // object, which does have it.
    EXPECT_EQ(InterfaceOf<IDataFormat>(*debug).Get(), outer.Get());
    EXPECT_EQ(codec->AddRef(), 4u);
    EXPECT_EQ(outer->Release(), 3u);
    EXPECT_EQ(inner->AddRef(), 2u);
    inner->Release();
}

TEST_F(EntryPoints, ACodecThatOutlivesTheShutDownRefusesToNegotiate) {
    ZEFPtr<ICodec> created;
    ASSERT_EQ(Create(created), kZEFSuccess);
    host::Codec codec(std::move(created));
    // Fetched while the module is still up, so that the negotiation below fails because of the
    // shut-down and not for want of a format.
    const CompInfo_t format = codec.Formats().at(0);

    m_module.shutdown(Host());
    EXPECT_EQ(codec.Negotiate(format, host::PlainPictureFormat(format)), kCMNotInitialized);
    EXPECT_EQ(Messages(), "DVCodec:Codec not initialized\nTranslate Decode Parameters could not be done.\n");
}

}  // namespace
}  // namespace quarn

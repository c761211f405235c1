/*
 * Tests the class factory's reference counting, creation and error results, with short checks of
 * an empty pointer and a long format label. Several cases build the factory around EchoOuter, so
 * arguments and result can be followed through CreateInstance without a real codec. Lifetime is
 * read from a shared count of active objects, which must return to zero.
 */
#include <thread>

#include "support/hosted_test.h"
#include "zef/class_factory.h"
#include "zef/format_properties.h"

namespace quarn {
namespace {

constexpr ZEFResult kFromCreation = 77;

// Takes no reference on outer, so a caller must not release what it gets.
ZEFResult EchoOuter(IZEFUnknown*, IZEFUnknown* outer, const _zefUID&, void** ppv) {
    *ppv = outer;
    return kFromCreation;
}

ZEFPtr<IZEFClassFactory> NewFactory() {
    ZEFPtr<IZEFClassFactory> factory;
    factory.ReceiveFrom([](const _zefUID& iid, void** ppv) { return CZEFClassFactory::Create(EchoOuter, iid, ppv); });
    return factory;
}

using Framework = HostedTest;

TEST_F(Framework, AFactoryHasTwoIdentitiesAndOneCount) {
    auto factory = NewFactory();
    auto identity = InterfaceOf<IZEFUnknown>(*factory);
    EXPECT_NE(identity.Get(), factory.Get());
    EXPECT_EQ(InterfaceOf<IZEFClassFactory>(*identity).Get(), factory.Get());
    // factory and identity hold one reference each, so this makes three; the Release below uses
    // the other interface and lowers the same count.
    EXPECT_EQ(factory->AddRef(), 3u);
    EXPECT_EQ(identity->Release(), 2u);
    EXPECT_EQ(factory->QueryInterface(IID_IZEFClassFactory, nullptr), kZEFInvalidArgument);

    factory.Reset();
    EXPECT_EQ(CZEFUnknown::GetActiveObjectCount(), 1u);
    identity.Reset();
    EXPECT_EQ(CZEFUnknown::GetActiveObjectCount(), 0u);
}

TEST_F(Framework, APlainObjectNeedsNoHostAndGoesWithItsLastReference) {
    auto* object = new CZEFUnknown;
    object->InternalAddRef();
    EXPECT_EQ(object->InitializeInstance(nullptr), kZEFSuccess);
    EXPECT_EQ(CZEFUnknown::GetActiveObjectCount(), 1u);
    // Drops the only reference, which deletes the object; the pointer is dead from here.
    object->InternalRelease();
    EXPECT_EQ(CZEFUnknown::GetActiveObjectCount(), 0u);
}

TEST_F(Framework, AFactoryThatCannotBeHandedOutIsFreed) {
    // Starts non-null so that the null check below proves it was cleared.
    void* out = this;
    EXPECT_EQ(CZEFClassFactory::Create(nullptr, IID_IZEFClassFactory, &out), kZEFInvalidArgument);
    EXPECT_EQ(CZEFClassFactory::Create(EchoOuter, IID_IZEFClassFactory, nullptr), kZEFInvalidArgument);
    EXPECT_EQ(CZEFClassFactory::Create(EchoOuter, IID_ICodec, &out), kZEFNoInterface);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(CZEFUnknown::GetActiveObjectCount(), 0u);
}

TEST_F(Framework, CreationChecksItsArgumentsAndTheAggregationRule) {
    const auto factory = NewFactory();
    void* out = this;
    EXPECT_EQ(CZEFClassFactory(nullptr).CreateInstance(nullptr, nullptr, IID_ICodec, nullptr), kZEFUnexpected);
    EXPECT_EQ(factory->CreateInstance(nullptr, nullptr, IID_ICodec, &out), kZEFInvalidArgument);
    EXPECT_EQ(factory->CreateInstance(Host(), nullptr, IID_ICodec, nullptr), kZEFInvalidArgument);
    // An outer object is accepted when IID_IZEFUnknown is requested, as in the last call, but not
    // with this interface.
    EXPECT_EQ(factory->CreateInstance(Host(), Host(), IID_ICodec, &out), kZEFNoAggregation);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(factory->CreateInstance(Host(), Host(), IID_IZEFUnknown, &out), kFromCreation);
    EXPECT_EQ(out, Host());
}

TEST_F(Framework, ReferencesMayComeFromAnyThread) {
    const auto factory = NewFactory();
    const auto churn = [&] {
        for (int i = 0; i < 100'000; ++i) ZEFPtr(factory).Reset();
    };
    std::thread other(churn);
    churn();
    other.join();
    // A lost update in either thread would show here: factory's own reference is left, plus this
    // one.
    EXPECT_EQ(factory->AddRef(), 2u);
    factory->Release();
}

TEST_F(Framework, AnEmptyPointerThrowsItsResultCode) {
    const auto console = InterfaceOf<IZEFConsole>(*NewFactory());
    // A factory offers no console interface, so console is empty and the arrow throws before Write
    // runs.
    EXPECT_EQ(CatchResult([&] { return console->Write(_zefDebugLevel::kError, ""); }), kZEFNullPointer);
}

TEST_F(Framework, ALongLabelIsCutAndTerminated) {
    CompInfo_t written;
    written.compressionTypeLabel = CompInfo_t::MakeLabel(std::string(300, 'x').c_str());
    CompInfo_t read;
    ReadProperties(*host::MakeFormat(written), read);
    EXPECT_EQ(read.compressionTypeLabel.data(), std::string(255, 'x'));
}

}  // namespace
}  // namespace quarn

// The class factory through which the host creates the bundle's objects.
#pragma once

#include "zef/unknown.h"

namespace quarn {

class CZEFClassFactory final : public IZEFClassFactory, public CZEFUnknown {
public:
    using CreationFunction = ZEFResult (*)(IZEFUnknown* host, IZEFUnknown* outer, const _zefUID& iid, void** ppv);

    /// Makes a factory and hands out one of its interfaces.
    static ZEFResult Create(CreationFunction create, const _zefUID& iid, void** ppv);

    explicit CZEFClassFactory(CreationFunction create) : m_create(create) {}

    ZEFResult QueryInterface(const _zefUID& iid, void** ppv) override {
        return ControllingUnknown().QueryInterface(iid, ppv);
    }
    uint32_t AddRef() override { return ControllingUnknown().AddRef(); }
    uint32_t Release() override { return ControllingUnknown().Release(); }

    /// An outer object may ask for IID_IZEFUnknown only.
    ZEFResult CreateInstance(IZEFUnknown* host, IZEFUnknown* outer, const _zefUID& iid, void** ppv) override;
    ZEFResult InternalQueryInterface(const _zefUID& iid, void** ppv) override;

private:
    CreationFunction m_create;
};

}  // namespace quarn

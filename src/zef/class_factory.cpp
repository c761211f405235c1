/*
 * Wraps a creation function in a factory object, which checks the arguments of each CreateInstance
 * call, clears the result pointer and then leaves the creation itself to that function.
 */
#include "zef/class_factory.h"

#include <new>

#include "zef/zef_ptr.h"

namespace quarn {

ZEFResult CZEFClassFactory::Create(CreationFunction create, const _zefUID& iid, void** ppv) {
    if (!create || !ppv) return kZEFInvalidArgument;
    *ppv = nullptr;
    const auto factory = ZEFPtr<IZEFClassFactory>::Share(new (std::nothrow) CZEFClassFactory(create));
    return factory ? factory->QueryInterface(iid, ppv) : kZEFOutOfMemory;
}

ZEFResult CZEFClassFactory::CreateInstance(IZEFUnknown* host, IZEFUnknown* outer, const _zefUID& iid, void** ppv) {
    // Create refuses a null function, but the public constructor accepts one.
    if (!m_create) return kZEFUnexpected;
    if (!host || !ppv) return kZEFInvalidArgument;
    *ppv = nullptr;
    if (outer && iid != IID_IZEFUnknown) return kZEFNoAggregation;
    return m_create(host, outer, iid, ppv);
}

// Answers for the factory's own interface and leaves other identifiers, and a null ppv, to the
// base class.
ZEFResult CZEFClassFactory::InternalQueryInterface(const _zefUID& iid, void** ppv) {
    if (ppv && iid == IID_IZEFClassFactory) return HandOut<IZEFClassFactory>(this, ppv);
    return CZEFUnknown::InternalQueryInterface(iid, ppv);
}

}  // namespace quarn

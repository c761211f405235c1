/*
 * Implements the lifetime of a reference-counted object, which also counts towards the bundle's
 * live objects from construction to destruction.
 */
#include "zef/unknown.h"

namespace quarn {

CZEFUnknown::CZEFUnknown(IZEFUnknown* outer) : m_controllingUnknown(outer ? *outer : m_privateUnknown) {
    IncrementActiveObjects();
}

CZEFUnknown::~CZEFUnknown() { DecrementActiveObjects(); }

ZEFResult CZEFUnknown::InternalQueryInterface(const _zefUID& iid, void** ppv) {
    if (!ppv) return kZEFInvalidArgument;
    *ppv = nullptr;
    // Hands out the private identity, so an outer object gets one that does not delegate back to
    // it.
    return iid == IID_IZEFUnknown ? HandOut<IZEFUnknown>(&m_privateUnknown, ppv) : kZEFNoInterface;
}

uint32_t CZEFUnknown::InternalRelease() {
    const int32_t left = ZEFInterlockedDecrement(&m_references);
    if (left == 0) {
        FinalRelease();
        ReclaimMemory();
    }
    // Uses the local copy because ReclaimMemory may have deleted this object.
    return left;
}

}  // namespace quarn

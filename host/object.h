// The base of the stand-in host's objects: reference counting, interface lookup, and a count that shows leaks.
#pragma once

#include <atomic>
#include <tuple>
#include <utility>

#include "zef/zef_ptr.h"

namespace quarn::host {

/// How many objects of the host are alive.
inline std::atomic<int> g_liveObjects = 0;

template <class... Interfaces>
class Object : public Interfaces... {
public:
    Object() { ++g_liveObjects; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { --g_liveObjects; }

    /// The object's identity, which is its first interface.
    IZEFUnknown* Unknown() { return static_cast<std::tuple_element_t<0, std::tuple<Interfaces...>>*>(this); }

    ZEFResult QueryInterface(const _zefUID& iid, void** ppv) override {
        *ppv = iid == IID_IZEFUnknown ? Unknown() : nullptr;
        (Offer<Interfaces>(iid, ppv), ...);
        if (!*ppv) return kZEFNoInterface;
        AddRef();
        return kZEFSuccess;
    }

    uint32_t AddRef() final { return ++m_references; }

    uint32_t Release() final {
        const uint32_t left = --m_references;
        if (left == 0) delete this;
        return left;
    }

private:
    template <class Interface>
    void Offer(const _zefUID& iid, void** ppv) {
        if (iid == Interface::kIID) *ppv = static_cast<Interface*>(this);
    }

    std::atomic<uint32_t> m_references = 0;
};

template <class T, class... Arguments>
ZEFPtr<T> Make(Arguments&&... arguments) {
    return ZEFPtr<T>::Share(new T(std::forward<Arguments>(arguments)...));
}

}  // namespace quarn::host

// The owning pointer to a framework interface.
#pragma once

#include <utility>

#include "zef/interfaces.h"

namespace quarn {

/// Holds one reference. Using it while empty throws kZEFNullPointer.
template <class T>
class ZEFPtr {
public:
    ZEFPtr() = default;
    ZEFPtr(const ZEFPtr& other) : ZEFPtr(Share(other.m_pointer)) {}
    ZEFPtr(ZEFPtr&& other) noexcept : m_pointer(other.Detach()) {}
    ZEFPtr& operator=(ZEFPtr other) noexcept {
        std::swap(m_pointer, other.m_pointer);
        return *this;
    }
    ~ZEFPtr() { Reset(); }

    /// Takes over the caller's reference.
    static ZEFPtr Adopt(T* pointer) {
        ZEFPtr owner;
        owner.m_pointer = pointer;
        return owner;
    }

    /// Takes a reference of its own.
    static ZEFPtr Share(T* pointer) {
        if (pointer) pointer->AddRef();
        return Adopt(pointer);
    }

    T* Get() const { return m_pointer; }
    explicit operator bool() const { return m_pointer != nullptr; }
    T* operator->() const { return &**this; }
    T& operator*() const {
        if (!m_pointer) throw ZEFResult{kZEFNullPointer};
        return *m_pointer;
    }

    void Reset() {
        if (T* held = Detach()) held->Release();
    }

    /// Hands the reference to the caller.
    [[nodiscard]] T* Detach() { return std::exchange(m_pointer, nullptr); }

    /// Lets go of what it holds and returns an out-argument to fill.
    T** Receive() {
        Reset();
        return &m_pointer;
    }

    /// The same for a call that takes an interface identifier and a void**. Returns the call's result.
    template <class Call>
    ZEFResult ReceiveFrom(Call call) {
        Reset();
        void* received = nullptr;
        const ZEFResult result = call(T::kIID, &received);
        m_pointer = static_cast<T*>(received);
        return result;
    }

    ZEFResult QueryFrom(IZEFUnknown& object) {
        return ReceiveFrom([&](const _zefUID& iid, void** ppv) { return object.QueryInterface(iid, ppv); });
    }

    ZEFResult CreateFrom(IZEFComponentFactory& factory, const _zefUID& componentId) {
        return ReceiveFrom(
            [&](const _zefUID& iid, void** ppv) { return factory.CreateInstance(componentId, nullptr, iid, ppv); });
    }

private:
    T* m_pointer = nullptr;
};

/// Another interface of an object; empty when it has none such.
template <class T>
ZEFPtr<T> InterfaceOf(IZEFUnknown& object) {
    ZEFPtr<T> found;
    found.QueryFrom(object);
    return found;
}

}  // namespace quarn

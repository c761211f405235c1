// The base of every object that the bundle hands to the host: reference counting, aggregation, and the count of live
// objects that keeps the bundle loaded.
#pragma once

#include "zef/interfaces.h"

namespace quarn {

/// Both are full barriers and return the new value.
inline int32_t ZEFInterlockedIncrement(int32_t* value) { return __sync_add_and_fetch(value, 1); }
inline int32_t ZEFInterlockedDecrement(int32_t* value) { return __sync_sub_and_fetch(value, 1); }

/// Runs the body of a call from the host, which no exception may reach. A thrown ZEFResult becomes the result.
template <class Body>
ZEFResult CatchResult(Body body) noexcept {
    try {
        return body();
    } catch (ZEFResult result) {
        return result;
    } catch (...) {
        return kZEFUnexpected;
    }
}

/// Starts with no reference, and deletes itself when the last one goes. The public interfaces of a derived class
/// forward their three IZEFUnknown operations to ControllingUnknown().
class CZEFUnknown {
public:
    explicit CZEFUnknown(IZEFUnknown* outer = nullptr);
    CZEFUnknown(const CZEFUnknown&) = delete;
    CZEFUnknown& operator=(const CZEFUnknown&) = delete;
    virtual ~CZEFUnknown();

    /// The part of construction that can fail.
    virtual ZEFResult InitializeInstance(IZEFUnknown* /*host*/) { return kZEFSuccess; }
    /// Runs after the last release, while the object is still whole.
    virtual void FinalRelease() {}
    virtual void ReclaimMemory() { delete this; }

    virtual ZEFResult InternalQueryInterface(const _zefUID& iid, void** ppv);
    virtual uint32_t InternalAddRef() { return ZEFInterlockedIncrement(&m_references); }
    virtual uint32_t InternalRelease();

    static uint32_t GetActiveObjectCount() { return __atomic_load_n(&m_ActiveObjects, __ATOMIC_SEQ_CST); }
    static int32_t IncrementActiveObjects() { return ZEFInterlockedIncrement(&m_ActiveObjects); }
    static int32_t DecrementActiveObjects() { return ZEFInterlockedDecrement(&m_ActiveObjects); }

protected:
    /// The outer object when aggregated, else this one.
    IZEFUnknown& ControllingUnknown() const { return m_controllingUnknown; }

    template <class Interface>
    static ZEFResult HandOut(Interface* found, void** ppv) {
        found->AddRef();
        *ppv = found;
        return kZEFSuccess;
    }

private:
    /// The identity that an outer object holds. It never delegates.
    class PrivateUnknown final : public IZEFUnknown {
    public:
        explicit PrivateUnknown(CZEFUnknown& owner) : m_owner(owner) {}

        ZEFResult QueryInterface(const _zefUID& iid, void** ppv) override {
            return m_owner.InternalQueryInterface(iid, ppv);
        }
        uint32_t AddRef() override { return m_owner.InternalAddRef(); }
        uint32_t Release() override { return m_owner.InternalRelease(); }

    private:
        CZEFUnknown& m_owner;
    };

    static inline int32_t m_ActiveObjects = 0;

    int32_t m_references = 0;
    PrivateUnknown m_privateUnknown{*this};
    IZEFUnknown& m_controllingUnknown;
};

}  // namespace quarn

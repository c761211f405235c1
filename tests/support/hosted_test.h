// A fixture with a stand-in host, which fails the test when one of the host's objects outlives it.
#pragma once

#include <gtest/gtest.h>

#include "host/buffer_descriptor.h"
#include "host/data_format.h"
#include "host/host.h"

namespace quarn {

class HostedTest : public testing::Test {
protected:
    ~HostedTest() override {
        m_host.Reset();
        EXPECT_EQ(host::g_liveObjects, 0);
    }

    IZEFUnknown* Host() { return m_host->Unknown(); }
    std::string Messages() { return m_host->console.Take(); }

    /// Makes the host throw something that is no result code when it is asked for this interface or component.
    void ThrowOn(const _zefUID& id) {
        m_host->intercept = [id](const _zefUID& asked) { return asked == id ? throw std::bad_alloc() : kZEFSuccess; };
    }
    void StopInterfering() { m_host->Refuse(zefUID_NULL); }

    ZEFPtr<host::Host> m_host = host::Make<host::Host>();
};

inline const auto kAudioKind = IDataFormatType_t{2};

}  // namespace quarn

/*
 * Runs ulv_allocator against a scripted host that is reached through g_component_factory. An
 * allocation walks through the host's steps, and if one fails it undoes them and falls back to
 * malloc. A tag stored with the block records who supplied it, and deallocate relies on that tag.
 */
#include "codec_manager/host_allocator.h"

#include <gtest/gtest.h>

#include "host/object.h"
#include "support/guarded_buffer.h"

namespace quarn {
namespace {

using namespace ulv::memory;

constexpr size_t kSize = 100;

/// A factory and its one allocator. Each call is noted by its initial, and one of them can be made to fail.
class ScriptedMemory : public host::Object<IZEFComponentFactory, ZEFMemAllocation> {
public:
    // The global is set here and cleared by the destructor, so only one of these may be alive at a
    // time.
    explicit ScriptedMemory(char failing) : m_failing(failing) { g_component_factory = this; }
    ~ScriptedMemory() override { g_component_factory = nullptr; }

    ZEFResult CreateInstance(const _zefUID&, IZEFUnknown*, const _zefUID& iid, void** ppv) override {
        // The pointer is handed out even when 'C' then reports failure, so the allocator has
        // something to give back; hence the expected "CF".
        QueryInterface(iid, ppv);
        return Note('C');
    }
    ZEFResult AllocateMemory(size_t size, uint32_t, uint32_t, uint32_t, uint32_t, const char*) override {
        EXPECT_EQ(size, block.size());
        return Note('A');
    }
    ZEFResult PrepareMemory(uint32_t) override { return Note('P'); }
    ZEFResult GetMemoryAddress(void** address) override {
        *address = block.data();
        return Note('G');
    }
    ZEFResult FreeMemory() override { return Note('F'); }

    std::string calls;
    GuardedBuffer block{kSize + 32, 5};

private:
    ZEFResult Note(char call) {
        calls += call;
        return call == m_failing ? kZEFFailure : kZEFSuccess;
    }

    char m_failing;
};

TEST(HostAllocator, PrefersTheHostAndGivesEverythingBackWhicheverStepFails) {
    const std::pair<char, std::string> cases[] = {
        {0, "CAPGF"}, {'C', "CF"}, {'A', "CAF"}, {'P', "CAPF"}, {'G', "CAPGF"}};
    // Compared again after the loop, to catch a reference that some path failed to release.
    const int objects = host::g_liveObjects;
    for (const auto& [failing, calls] : cases) {
        SCOPED_TRACE(calls);
        const auto memory = host::Make<ScriptedMemory>(failing);
        unsigned char* data = ulv_allocator::allocate(kSize);
        std::fill_n(data, kSize, 0);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(data) % 16, 0u);
        EXPECT_EQ(TagOf(BlockOf(data)), failing ? kMallocTag : kHostTag);
        // After a failure the host's memory is freed before allocate returns; otherwise 'F' has to
        // wait for deallocate.
        EXPECT_EQ(memory->calls.ends_with('F'), failing != 0);
        ulv_allocator::deallocate(data);
        EXPECT_EQ(memory->calls, calls);
        EXPECT_TRUE(memory->block.GuardsIntact());
    }
    EXPECT_EQ(host::g_liveObjects, objects);
}

TEST(HostAllocator, AsksNobodyForASizeThatWrapsAndLeavesForeignBlocksAlone) {
    const auto memory = host::Make<ScriptedMemory>(0);
    // Adding the 32 bytes of overhead would wrap round to 23, and a tiny block would pass for a
    // huge one.
    EXPECT_EQ(ulv_allocator::allocate(SIZE_MAX - 8), nullptr);
    ulv_allocator::deallocate(TagBlock(memory->block.data(), {'?', '?', '?', '?'}));
    EXPECT_EQ(memory->calls, "");
}

}  // namespace
}  // namespace quarn

// Codec objects of the loaded bundle on threads of their own. The tsan preset runs this under ThreadSanitizer.
#include <gtest/gtest.h>

#include <future>
#include <latch>

#include "host/bundle.h"
#include "host/data_format.h"
#include "support/guarded_buffer.h"

namespace quarn {
namespace {

using Bytes = std::vector<uint8_t>;
using enum DF_ColorComponentOrder_t;
using enum DF_ComponentType_t;

struct PixelFormat {
    DF_ColorSpace_t space;
    DF_ColorComponentOrder_t order;
    DF_ComponentType_t type;
};

constexpr PixelFormat kPixelFormats[] = {{DF_ColorSpace_t::kYCbCr601, kCbYCrY, kUChar},
                                         {DF_ColorSpace_t::kYCbCr709, kCbYCrY, kV210},
                                         {DF_ColorSpace_t::kYCbCr601, kYCbYCr, k10Bit2_8},
                                         {DF_ColorSpace_t::kRgb, kBgra, kUChar}};

/// The whole life of a codec object, with a refused frame in it. Gives all the bytes that it made.
std::vector<Bytes> Work(host::Bundle& bundle, int seed) {
    constexpr size_t kPictureBytes = 576 * 720 * 4;
    host::Codec codec = bundle.CreateCodec();
    const CompInfo_t format = codec.Formats().at(seed);
    const Bytes noise = RandomValues<uint8_t>(kPictureBytes, 96, 160, seed);
    GuardedBuffer picture(kPictureBytes);
    Bytes frame(format.maxCompressedFrameSize);
    const host::Buffer pixels{picture.data(), picture.size()};

    std::vector<Bytes> made;
    for (const PixelFormat& pixelFormat : kPixelFormats) {
        UncompInfo_t layout = host::PlainPictureFormat(format);
        layout.colorSpace = pixelFormat.space;
        layout.componentOrder = pixelFormat.order;
        layout.componentType = pixelFormat.type;
        layout.rasterGeometry = DF_RasterGeometryType_t::kPicture;

        std::ranges::copy(noise, picture.data());
        EXPECT_EQ(codec.Negotiate(layout, format), kCMSuccess);
        EXPECT_EQ(codec.Execute(pixels, {frame.data(), frame.size()}), kCMSuccess);
        EXPECT_EQ(codec.Negotiate(format, layout), kCMSuccess);
        EXPECT_NE(codec.Execute({frame.data(), frame.size() - 1}, pixels), kCMSuccess);
        EXPECT_EQ(codec.Execute({.data = frame.data(), .chromaFilter = seed % 2 == 0}, pixels), kCMSuccess);
        made.push_back(frame);
        made.emplace_back(picture.data(), picture.data() + picture.size());
    }
    return made;
}

TEST(Threads, EightCodecsAtOnceGiveTheBytesOfEachAlone) {
    constexpr int kThreads = 8;
    host::Bundle bundle(DV_BUNDLE_PATH);

    // The threads go first, so that they are the ones to meet anything that is set up on first use.
    std::latch start(kThreads);
    std::vector<std::future<std::vector<Bytes>>> threads;
    for (int seed = 0; seed < kThreads; ++seed) {
        threads.push_back(std::async(std::launch::async, [&, seed] {
            start.arrive_and_wait();
            return Work(bundle, seed);
        }));
    }
    for (const auto& thread : threads) thread.wait();

    for (int seed = 0; seed < kThreads; ++seed) EXPECT_TRUE(threads[seed].get() == Work(bundle, seed)) << seed;
    EXPECT_TRUE(bundle.CanUnload());
}

}  // namespace
}  // namespace quarn

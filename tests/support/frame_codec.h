// The frame codec with vectors for buffers, and a picture that gives it work.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "dv/format/picture.h"
#include "dv/quarn_dv_codec.h"
#include "support/dv_formats.h"
#include "support/guarded_buffer.h"
#include "zef/pixel_layout.h"

namespace quarn {

using ByteVector = std::vector<uint8_t>;

inline constexpr UncompInfo_t kUyvy{.colorSpace = DF_ColorSpace_t::kYCbCr601,
                                    .componentOrder = DF_ColorComponentOrder_t::kCbYCrY,
                                    .resolution = DF_Resolution_t::kFull,
                                    .componentType = DF_ComponentType_t::kUChar,
                                    .fieldOrder = DF_BufferFieldOrder_t::kInterleavedUpper};

inline CompInfo_t RecordOf(const DVFormat& format) {
    CompInfo_t record;
    record.vcID = format.Channels() == 2 ? kVcDV50 : format.sampling == DV_ColorSpace::k420 ? kVcDV25_420 : kVcDV25_411;
    record.signalStandard = format.Is625() ? DF_SignalStandard_t::k625 : DF_SignalStandard_t::k525;
    return record;
}

/// A negotiated codec whose Encode and Decode take packed pictures and expect success.
class FrameCodec {
public:
    explicit FrameCodec(const DVFormat& format, const UncompInfo_t& pixels = kUyvy)
        : m_format(format), m_pixels(pixels) {
        EXPECT_EQ(QuarnDVCodec::InitializeCodec(), 0);
        m_codec.reset(static_cast<QuarnDVCodec*>(NewIQuarnCodecInterface(nullptr, nullptr)));
        const CompInfo_t record = RecordOf(format);
        EXPECT_EQ(m_codec->SetInputOutputDataTypes(&pixels, &record, CodecOperation_t::kEncode), 0);
    }

    QuarnDVCodec* operator->() { return m_codec.get(); }

    int RowBytes() const { return PackedRowBytes(m_pixels); }

    int Lines() const {
        const int oneField = HoldsOneField(StorageOf(m_pixels.fieldOrder));
        return m_format.Height() >> std::max(oneField, ReductionShift(m_pixels.resolution));
    }

    size_t PictureBytes() const {
        return RowBytes() * Lines() / 4 * (m_pixels.componentType == DF_ComponentType_t::k10Bit2_8 ? 5 : 4);
    }

    /// Into a room of exactly the frame of the format that the codec reports, which may have changed since it was made.
    ByteVector Encode(const ByteVector& picture) {
        GuardedBuffer aligned(picture.size());
        std::ranges::copy(picture, aligned.data());
        ByteVector frame(DVFormat{m_codec->GetVideoStandard(), m_codec->GetEncodeBitRate()}.FrameBytes());
        EXPECT_EQ(m_codec->EncodeFrame(frame.data(), aligned.data(), 0, 0, nullptr), 0);
        return frame;
    }

    ByteVector Decode(ByteVector frame) {
        ByteVector picture(PictureBytes());
        EXPECT_EQ(m_codec->DecodeFrame(frame.data(), picture.data(), frame.size(), 0), 0);
        return picture;
    }

private:
    DVFormat m_format;
    UncompInfo_t m_pixels;
    std::unique_ptr<QuarnDVCodec> m_codec;
};

/// Cb Y Cr Y: waves, hard edges and grain, with a band whose fields differ. Integers only, so it is the same anywhere.
inline ByteVector BusyPicture(int lines) {
    const auto wave = [](int phase, int period) { return std::abs(phase % period * 256 / period - 128) - 64; };
    ByteVector picture = RandomValues<uint8_t>(2 * kPictureWidth * lines, 0, 8, 1);
    for (int y = 0; y < lines; ++y) {
        const int motion = y / 64 % 3 == 1 ? y % 2 * 9 : 0;
        for (int x = 0; x < kPictureWidth; ++x) {
            uint8_t* pixel = &picture[2 * (y * kPictureWidth + x)];
            const int edges = ((x + motion) / 37 + y / 29) % 2 * 50 - 25;
            pixel[1] += 122 + edges + wave(x + motion + y / 2, 12 + y / 8) + wave(3 * y + x, 23) / 4;
            pixel[0] = 126 + pixel[0] / 2 + (x % 2 == 0 ? wave(x + y, 180) : wave(x + 2 * (lines - y), 260)) * 3 / 4;
        }
    }
    return picture;
}

/// Every `step`th byte from `first` on.
inline ByteVector EveryNth(const ByteVector& bytes, size_t first, size_t step) {
    ByteVector picked;
    for (size_t i = first; i < bytes.size(); i += step) picked.push_back(bytes[i]);
    return picked;
}

inline ByteVector LumaOfUyvy(const ByteVector& picture) { return EveryNth(picture, 1, 2); }

/// The Y, Cb and Cr planes of the samples that a decoded picture holds as they were coded.
inline ByteVector CodedSamples(const ByteVector& uyvy, const DVFormat& format) {
    const int step = format.sampling == DV_ColorSpace::k411 ? 8 : 4;
    ByteVector planes = LumaOfUyvy(uyvy);
    for (const int byte : {0, 2}) {
        for (int y = 0; y < format.Height(); ++y) {
            const bool holdsCb = y % 4 >= 2;
            if (format.sampling == DV_ColorSpace::k420 && holdsCb != (byte == 0)) continue;
            for (int i = byte; i < 2 * kPictureWidth; i += step) planes.push_back(uyvy[2 * kPictureWidth * y + i]);
        }
    }
    return planes;
}

/// In dB; infinite for equal samples.
inline double Psnr(const ByteVector& a, const ByteVector& b) {
    EXPECT_EQ(a.size(), b.size());
    if (a.empty() || a.size() != b.size()) return 0;
    const double squares = std::transform_reduce(a.begin(), a.end(), b.begin(), 0.0, std::plus(),
                                                 [](int x, int y) { return (x - y) * (x - y); });
    return squares == 0 ? INFINITY : 10 * std::log10(255.0 * 255.0 * static_cast<double>(a.size()) / squares);
}

}  // namespace quarn

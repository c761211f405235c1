// The raster converter. The host's rasters begin at fixed video lines and may carry black lines; the codec wants just
// the lines that it stores. The converter shows the codec its lines, in the host's buffer where it can and in a copy
// where it must.
#pragma once

#include <optional>

#include "codec_manager/host_allocator.h"
#include "codec_manager/raster_steps.h"
#include "xplat/ulv/memory/buffer.h"
#include "zef/codec_interfaces.h"

namespace quarn {

/// Passes every buffer through as it is.
class CTransmogrifier {
public:
    virtual ~CTransmogrifier() = default;

    /// Makes `codec` describe the picture in the codec's layout. It runs before a decode too, on the destination.
    /// A host buffer without an address gives a codec buffer without one, for the codec to refuse.
    virtual CMError_t TransformUncompressedToCodecInput(IBufferDescriptor* uncompressed, IBufferDescriptor* codec);
    /// Completes the host's picture after a decode.
    virtual CMError_t TransformCodecOuputToUncompressed(IBufferDescriptor* codec, IBufferDescriptor* uncompressed);
    virtual CMError_t SetDataFormats(IDataFormat* compressed, IDataFormat* uncompressed, CodecOperation_t operation);

    /// Tells the next SetDataFormats the picture size that the codec works in, whatever the host's format claims.
    void SetCodecFormat(const CompInfo_t& format) { m_codecSize = SizeOf(format); }

    CMError_t GetCDFAndUDFProperties(IDataFormat* compressed, IDataFormat* uncompressed);
    static const RasterInfo_t* GetRasterInfo(DF_SignalStandard_t standard, DF_Resolution_t resolution,
                                             DF_BufferFieldOrder_t fieldOrder);
    static int CalculateRowBytes(int width, DF_ColorSpace_t colorSpace, DF_ComponentType_t type,
                                 DF_ColorComponentOrder_t order);
    CMError_t InsertBlackLines(void* dst, int width, int lines, int rowBytes) const;
    /// Copies rows of dstRowBytes, which the source rows must hold. With swapPairs, lines 2n and 2n + 1 change places.
    static CMError_t CopyLines(void* src, int srcRowBytes, void* dst, int dstRowBytes, int lines, _zefBool swapPairs);

protected:
    struct StoredSize {
        uint32_t width, height, fields;

        bool operator==(const StoredSize&) const = default;
    };
    static StoredSize SizeOf(const CompInfo_t& format) {
        return {format.storedWidth, format.storedHeight, format.numFields};
    }

    void ReadHostBuffer(IBufferDescriptor& descriptor);
    void DescribeCodecBuffer(IBufferDescriptor& descriptor) const;
    void ForwardPassThrough() { m_codec = m_host; }
    void ReversePassThrough() {}

    CompInfo_t m_compressed;
    UncompInfo_t m_uncompressed;
    RasterInfo_t m_raster;
    std::optional<StoredSize> m_codecSize;
    CodecOperation_t m_operation = CodecOperation_t::kNone;  ///< kNone until SetDataFormats succeeds.
    /// Time code in the host's black lines travels with the picture unless the host's descriptor says otherwise.
    static constexpr _zefBool kPassVitcUnlessSaid = _zefBool::kTrue;

    raster::Buffer m_host{.passVitc = kPassVitcUnlessSaid};
    raster::Buffer m_codec;

private:
    _zefBool m_insertOffsetTable = _zefBool::kFalse;
};

class CLMTransmogrifier : public CTransmogrifier {
public:
    explicit CLMTransmogrifier(void* /*host*/) {}

    /// Refuses a buffer whose rows or stated size are too small for the raster.
    CMError_t TransformUncompressedToCodecInput(IBufferDescriptor* uncompressed, IBufferDescriptor* codec) override;
    CMError_t TransformCodecOuputToUncompressed(IBufferDescriptor* codec, IBufferDescriptor* uncompressed) override;
    /// After a failure the transforms touch no picture.
    CMError_t SetDataFormats(IDataFormat* compressed, IDataFormat* uncompressed, CodecOperation_t operation) override;

private:
    void PlanForStoredRaster();
    CMError_t PlanForStandardRaster();
    bool AllocateIntermediate();
    void RunForwardStep();

    raster::Plan m_plan;
    ulv::memory::buffer<unsigned char, ulv::memory::ulv_allocator> m_intermediate;
};

}  // namespace quarn

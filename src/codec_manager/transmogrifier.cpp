/*
 * Prepares the buffer that a codec works on for each picture and completes the host's picture
 * afterwards. SetDataFormats comes first; then TransformUncompressedToCodecInput runs before the
 * codec and TransformCodecOuputToUncompressed after it. CTransmogrifier hands the host's buffer on
 * unchanged, while CLMTransmogrifier derives a plan from the formats and passes through, opens a
 * window or copies by way of m_intermediate. The second transform ignores its arguments and relies
 * on m_host and m_codec as the first one left them, so one object handles one picture at a time.
 */
#include "codec_manager/transmogrifier.h"

#include <cstring>

#include "zef/format_properties.h"

namespace quarn {

using Geometry = DF_RasterGeometryType_t;
using raster::Route;

CMError_t CTransmogrifier::GetCDFAndUDFProperties(IDataFormat* compressed, IDataFormat* uncompressed) {
    // Both records are reset before they are read, so nothing from an earlier pair of formats
    // stays in them. They are overwritten even when no raster is found, while m_raster then keeps
    // its old value.
    ReadProperties(*uncompressed, m_uncompressed = {});
    ReadProperties(*compressed, m_compressed = {});
    const std::optional<RasterInfo_t> raster = RasterFor(m_compressed, m_uncompressed);
    if (!raster) return kCMUnsupportedRaster;
    m_raster = *raster;
    return kCMSuccess;
}

const RasterInfo_t* CTransmogrifier::GetRasterInfo(DF_SignalStandard_t standard, DF_Resolution_t resolution,
                                                   DF_BufferFieldOrder_t fieldOrder) {
    return FindRaster(standard, resolution, fieldOrder);
}

int CTransmogrifier::CalculateRowBytes(int width, DF_ColorSpace_t colorSpace, DF_ComponentType_t type,
                                       DF_ColorComponentOrder_t order) {
    return raster::RowBytes(width, colorSpace, type, order);
}

CMError_t CTransmogrifier::InsertBlackLines(void* dst, int width, int lines, int rowBytes) const {
    if (lines < 1) return kCMSuccess;
    // The black is chosen for the host format that was read last, so the formats have to be read
    // before this call.
    const raster::BlackPainter black(m_uncompressed);
    black.Paint({static_cast<uint8_t*>(dst), rowBytes}, lines, width);
    return black.Error();
}

CMError_t CTransmogrifier::CopyLines(void* src, int srcRowBytes, void* dst, int dstRowBytes, int lines,
                                     _zefBool swapPairs) {
    if (swapPairs != _zefBool::kFalse && swapPairs != _zefBool::kTrue) return kCMSuccess;
    if (dstRowBytes > srcRowBytes) return kCMInvalidArgument;

    const raster::Lines from{static_cast<uint8_t*>(src), srcRowBytes};
    const raster::Lines to{static_cast<uint8_t*>(dst), dstRowBytes};
    const int swapped = swapPairs == _zefBool::kTrue ? lines / 2 * 2 : 0;
    for (int line = 0; line < swapped; ++line) CopyRows(from.From(line ^ 1), to.From(line), 1, dstRowBytes);
    if (swapped < lines) CopyRows(from.From(swapped), to.From(swapped), lines - swapped, dstRowBytes);
    return kCMSuccess;
}

CMError_t CTransmogrifier::SetDataFormats(IDataFormat* compressed, IDataFormat* uncompressed,
                                          CodecOperation_t operation) {
    if (const CMError_t error = GetCDFAndUDFProperties(compressed, uncompressed)) return error;
    m_operation = operation;
    return kCMSuccess;
}

CMError_t CTransmogrifier::TransformUncompressedToCodecInput(IBufferDescriptor* uncompressed,
                                                             IBufferDescriptor* codec) {
    ReadHostBuffer(*uncompressed);
    m_insertOffsetTable = ParameterOr(*uncompressed, key::kInsertOffsetTable, _zefBool::kFalse);
    if (m_operation != CodecOperation_t::kNone) ForwardPassThrough();
    DescribeCodecBuffer(*codec);
    codec->SetParameter(key::kInsertOffsetTable, m_insertOffsetTable);
    return kCMSuccess;
}

CMError_t CTransmogrifier::TransformCodecOuputToUncompressed(IBufferDescriptor* /*codec*/,
                                                             IBufferDescriptor* /*uncompressed*/) {
    return kCMSuccess;
}

void CTransmogrifier::ReadHostBuffer(IBufferDescriptor& descriptor) {
    m_host.rowBytes = ParameterOr<unsigned>(descriptor, key::kRowBytes);
    m_host.gap = ParameterOr<unsigned>(descriptor, key::kInterFieldGapBytes);
    m_host.size = ParameterOr<unsigned>(descriptor, key::kBufferSize);
    m_host.address = static_cast<uint8_t*>(ParameterOr<void*>(descriptor, key::kBuffer));
    m_host.passVitc = ParameterOr(descriptor, key::kPassVITC, kPassVitcUnlessSaid);
    // A row size of 0 counts as not stated and is worked out below, so the formats must be read
    // before the buffer. Geometry kStored uses the codec's width, the others the raster's, such as
    // 720 for k525 at full resolution.
    if (m_host.rowBytes != 0) return;

    const int width = m_uncompressed.rasterGeometry == Geometry::kStored
                          ? raster::StoredWidth(m_compressed, m_uncompressed.resolution)
                          : static_cast<int>(m_raster.width);
    m_host.rowBytes = raster::RowBytes(width, m_uncompressed);
}

void CTransmogrifier::DescribeCodecBuffer(IBufferDescriptor& descriptor) const {
    // All five values are written even when m_codec is empty, so after CLMTransmogrifier refuses a
    // buffer the descriptor does not keep an older address.
    descriptor.SetParameter(key::kRowBytes, m_codec.rowBytes);
    descriptor.SetParameter(key::kInterFieldGapBytes, m_codec.gap);
    descriptor.SetParameter(key::kBufferSize, m_codec.size);
    descriptor.SetParameter(key::kBuffer, static_cast<void*>(m_codec.address));
    descriptor.SetParameter(key::kPassVITC, m_codec.passVitc);
}

CMError_t CLMTransmogrifier::SetDataFormats(IDataFormat* compressed, IDataFormat* uncompressed,
                                            CodecOperation_t operation) {
    // Clearing these first means that an early return leaves the transforms idle. The forward one
    // skips its work while the operation is kNone, and the reverse one finds either a pass-through
    // plan or no codec address.
    m_operation = CodecOperation_t::kNone;
    m_codec = {};
    if (const CMError_t error = GetCDFAndUDFProperties(compressed, uncompressed)) return error;
    if (m_uncompressed.signalStandard != m_compressed.signalStandard) return kCMSignalStandardsDiffer;

    switch (m_uncompressed.rasterGeometry) {
        case Geometry::kStored: PlanForStoredRaster(); break;
        case Geometry::kPicture:
        case Geometry::kWithBlackLines:
            if (const CMError_t error = PlanForStandardRaster()) return error;
            break;
        default: return kCMBadRasterGeometry;
    }
    m_operation = operation;
    return kCMSuccess;
}

void CLMTransmogrifier::PlanForStoredRaster() {
    // A size given through SetCodecFormat wins over the compressed format's own. Writing it into
    // m_compressed also makes ReadHostBuffer derive a missing row size from it. The size stays in
    // force for later calls until it is replaced.
    const StoredSize size = m_codecSize.value_or(SizeOf(m_compressed));
    m_compressed.storedWidth = size.width;
    m_compressed.storedHeight = size.height;
    m_compressed.numFields = size.fields;
    m_plan = raster::PlanPassThrough(m_compressed, m_uncompressed);
}

CMError_t CLMTransmogrifier::PlanForStandardRaster() {
    // Unlike a stored raster, a standard one does not adopt a differing codec size but refuses it.
    if (m_codecSize && m_codecSize != SizeOf(m_compressed)) return kCMBadDataFormat;
    // The buffer is obtained before the route is known, so it is there even if the plan turns out
    // to be a window.
    if (!AllocateIntermediate()) return kCMNoMemory;

    const bool withBlackLines = m_uncompressed.rasterGeometry == Geometry::kWithBlackLines;
    if (withBlackLines && !m_raster.blackLinesAllowed) return kCMBadRasterGeometry;
    const int blackLines = withBlackLines ? static_cast<int>(m_raster.blackLines) : 0;
    const CMError_t result = PlanConversion(m_compressed, m_uncompressed, m_raster, blackLines, m_plan);

    // Lines that no black is painted on must not bring old heap contents into a frame.
    if (m_plan.black.Error() != kCMSuccess) std::memset(m_intermediate.align_buf(), 0, m_intermediate.size());
    return result;
}

bool CLMTransmogrifier::AllocateIntermediate() {
    // Makes room for the packed picture at its full stored width, whatever the host's resolution.
    // For example, 512 rows of 1440 bytes take 737280 bytes, and a plane of 2-bit remainders adds
    // a quarter, giving 921600. The 64-bit type lets a size above INT32_MAX be seen and refused.
    const uint64_t rowBytes = raster::RowBytes(static_cast<int>(m_compressed.storedWidth), m_uncompressed);
    uint64_t bytes = rowBytes * (uint64_t{m_compressed.storedHeight} * m_compressed.numFields);
    if (m_uncompressed.componentType == DF_ComponentType_t::k10Bit2_8) bytes += bytes / 4;
    return bytes <= INT32_MAX && m_intermediate.resize(bytes);
}

CMError_t CLMTransmogrifier::TransformUncompressedToCodecInput(IBufferDescriptor* uncompressed,
                                                               IBufferDescriptor* codec) {
    // Starting from an empty m_codec gives the codec no address if the buffer is refused, and
    // keeps the reverse transform from copying with the previous picture's addresses.
    m_codec = {};
    CMError_t result = kCMSuccess;
    if (m_operation != CodecOperation_t::kNone) {
        ReadHostBuffer(*uncompressed);
        // The sizes are checked before any row address is computed from them.
        if (!HoldsRaster(m_plan, m_host)) {
            result = kCMInvalidArgument;
        } else if (m_host.address) {
            RunForwardStep();
        }
    }
    DescribeCodecBuffer(*codec);
    return result;
}

void CLMTransmogrifier::RunForwardStep() {
    switch (m_plan.route) {
        case Route::kPassThrough: ForwardPassThrough(); break;
        case Route::kWindow: m_codec = Window(m_plan, m_host); break;
        case Route::kCopy:
            m_codec = PackedPicture(m_plan, m_intermediate.align_buf());
            // For other operations the buffer is left unfilled: in a decode the codec writes the
            // picture there, and CopyOut later takes it to the host.
            if (m_operation == CodecOperation_t::kEncode) CopyIn(m_plan, m_host, m_codec);
    }
}

CMError_t CLMTransmogrifier::TransformCodecOuputToUncompressed(IBufferDescriptor* /*codec*/,
                                                               IBufferDescriptor* /*uncompressed*/) {
    // In a pass-through the codec worked directly on the host's buffer, so nothing is left to do.
    // A window still needs CopyOut for the black around the picture. The host's memory has to stay
    // valid until this call returns.
    if (m_plan.route == Route::kPassThrough) {
        ReversePassThrough();
    } else if (m_codec.address) {
        CopyOut(m_plan, m_codec, m_host);
    }
    return kCMSuccess;
}

}  // namespace quarn

// The base of the resamplers, which change the width of a planar 4:2:2 picture by a fixed ratio, line by line.
#pragma once

#include <memory>

#include "formatters/output_formatter.h"
#include "resample/filter_bank.h"

namespace quarn {

enum ResampleResult : int {
    kResampleOk = 0,
    kResampleNullPointer = 1,
    /// Also without parameters or work buffers, and for a line that those cannot hold or that the formatter refuses.
    kResampleNotSupported = 3,
};

/// The family of ratios, named after the widening; narrowing is the reverse.
enum class DF_FilterType_t : int32_t {
    k960To1280 = 1,
    k1280To1920 = 2,
    k480To640 = 3,  ///< Shares its filters with k960To1280.
    k320To1280 = 4,
};

/// Any value but kUp narrows.
enum class ResampleDirection : uint8_t { kDown = 0, kUp = 1 };

enum class ResampleComponent : int { kLuma = 1, kCr = 2, kCb = 3 };

struct ICodecResampleData_t {
    ResampleDirection direction{};  ///< The draft resamplers always widen.
    int32_t inWidth = 0;
    int32_t lines = 0;  ///< Of each plane.
    DF_Resolution_t resolution = DF_Resolution_t::kFull;
    DF_ComponentType_t componentType = DF_ComponentType_t::kUChar;  ///< Of the host's pixels, as are the next three.
    DF_ColorSpace_t colorSpace = DF_ColorSpace_t::kYCbCr601;
    int32_t rowBytes = 0;  ///< 0 means the packed row.
    int32_t fieldGap = 0;
    DF_FilterType_t filterType{};
    int32_t outWidth = 0;
    int32_t bufferLines = 0;  ///< Of the host's buffer, where they are not `lines`.
    DF_BufferFieldOrder_t fieldOrder{};
    int32_t draftUp = 0;  ///< The reference draft class makes draftUp samples of every draftDown.
    int32_t draftDown = 0;
    int32_t draftDivisor = 0;
    int32_t wholeFrame = 1;     ///< 0: the planes hold one field.
    int32_t inputUnsigned = 0;  ///< 1: the 16-bit samples to be widened have their zero at 512.
    uint16_t draftTaps = 0;
};

/// The band of lines of one call.
struct FilterStruct {
    int32_t firstLine = 0;
    int32_t lineCount = 0;
    uint8_t* twoBitPlane = nullptr;  ///< Where a two-plane picture keeps its planes apart.
    uint8_t* outBase = nullptr;      ///< The host's picture, or its 8-bit plane.
};

/// One object serves one Resample call at a time. Results are ResampleResult codes.
class CResampler {
public:
    using Component = ResampleComponent;

    // Pre-filters narrow and post-filters widen. A pair is for luma, then chroma.
    static const FILTERBANK m_PreFilter720P;
    static const FILTERBANK m_PostFilter720P;
    static const FILTERBANK m_PreFilter1080I[2];
    static const FILTERBANK m_PostFilter1080I[2];
    static const FILTERBANK m_PreFilter1280_320P;
    static const FILTERBANK m_PostFilter320_1280P;

    CResampler() noexcept;
    virtual ~CResampler() = default;

    /// An unknown filter type is refused, but only the filters stay as they were.
    virtual int SetResamplerParameters(const ICodecResampleData_t* params);
    const ICodecResampleData_t& Parameters() const { return m_params; }

    /// `src` and `dst` are line 0 of a luma plane, which a Cb and a Cr plane follow. Widened lines go to the formatter.
    virtual int Resample(int16_t* /*src*/, int16_t* /*dst*/, CDCTOutputFormatter*, const FilterStruct*) {
        return kResampleOk;
    }

    virtual int PolyphaseFilter(int16_t* /*delayLine*/, int /*up*/, int /*down*/, int* /*phase*/, int* /*remaining*/,
                                int /*count*/, const uint8_t** /*src*/, uint8_t** /*dst*/, int /*step*/,
                                const int16_t* /*coefficients*/, int /*divisor*/, int* /*produced*/) {
        return kResampleOk;
    }

    // Each sampler takes one line, of inWidth luma samples or half as many of chroma, and writes bank->Outputs().
    virtual int PolyPhaseUpSampler(int16_t* in, int16_t* out, Component, const FILTERBANK*, DF_FilterType_t) = 0;
    virtual int PolyPhaseUcharUpSampler(const int8_t* in, int8_t* out, Component, const FILTERBANK*,
                                        DF_FilterType_t) = 0;
    virtual int PolyPhaseDownSampler(int16_t* in, int16_t* out, Component, const FILTERBANK*, DF_FilterType_t) = 0;
    virtual int PolyPhaseDownSampler_3To2_FourTap(const int16_t* in, int16_t* out, Component, const FILTERBANK*,
                                                  DF_FilterType_t) = 0;

    virtual int PolyPhaseUcharDownSampler(const uint8_t* in, uint8_t* out, Component, const FILTERBANK*,
                                          DF_FilterType_t) = 0;
    virtual int PolyPhaseUcharDownSampler4_1(const uint8_t* in, uint8_t* out, Component, const FILTERBANK*,
                                             DF_FilterType_t) = 0;
    virtual int PolyPhaseUcharUpSampler4_1(const uint8_t* in, uint8_t* out, Component, const FILTERBANK*,
                                           DF_FilterType_t) = 0;
    virtual int PolyPhaseUcharDownSampler2_1(const uint8_t* in, uint8_t* out, Component, const FILTERBANK*,
                                             DF_FilterType_t) = 0;
    virtual int PolyPhaseUcharUpSampler2_1(const uint8_t* in, uint8_t* out, Component, const FILTERBANK*,
                                           DF_FilterType_t) = 0;

protected:
    struct WorkBuffers {
        // The longest lines. The arrays are a little longer, to whole vectors.
        static constexpr int kDraftSamples = 1953;
        static constexpr int kQualitySamples = 3880;  ///< Y, Cb and Cr together.

        std::array<uint8_t, 1968> draftLuma;
        std::array<uint8_t, 1008> draftCb;
        std::array<uint8_t, 1008> draftCr;
        std::array<int16_t, 3888> qualityLines;
        std::array<int16_t, 57600> samplerScratch;  ///< A narrowed line, before it is cut to its width.
    };

    struct BankPair {
        const FILTERBANK* luma = nullptr;
        const FILTERBANK* chroma = nullptr;

        const FILTERBANK* For(Component component) const { return component == Component::kLuma ? luma : chroma; }
    };

    bool Ready() const { return m_work && m_postBanks.luma && m_params.inWidth >= 0 && m_params.outWidth >= 0; }

    int InSamples(Component component) const { return m_params.inWidth / (component == Component::kLuma ? 1 : 2); }
    int OutSamples(Component component) const { return m_params.outWidth / (component == Component::kLuma ? 1 : 2); }

    /// A line of each of three planes that follow one another.
    template <class Sample>
    output::PlanarRowOf<Sample> PlanarLine(Sample* planes, ptrdiff_t width, int line) const {
        Sample* cb = planes + width * m_params.lines + width / 2 * line;
        return {planes + width * line, cb, cb + width / 2 * m_params.lines};
    }

    /// Whether the formatter took the widened line.
    template <class Sample>
    static bool WriteLine(CDCTOutputFormatter& formatter, output::PlanarRowOf<Sample> line, uint8_t* dst,
                          OutPutFormattingStruct request = {}) {
        const auto bytes = [](Sample* samples) { return reinterpret_cast<uint8_t*>(samples); };
        return formatter.ExtractInterleavedDataFromPlanarData(bytes(line.y), bytes(line.cb), bytes(line.cr), dst, 0, 1,
                                                              &request) == kFormatterOk;
    }

    ptrdiff_t PackedRowStep() const;
    ptrdiff_t PositiveRowStep() const { return m_params.rowBytes > 0 ? m_params.rowBytes : PackedRowStep(); }

    ICodecResampleData_t m_params;
    std::unique_ptr<WorkBuffers> m_work;  ///< Null if there was no memory.
    BankPair m_postBanks;
    BankPair m_preBanks;
    std::span<const int16_t> m_preCompFilter;

private:
    void SelectBanks(const FILTERBANK& post, const FILTERBANK& pre);
    void SelectPreCompFilter(std::span<const int16_t> half, std::span<const int16_t> quarter);
};

}  // namespace quarn

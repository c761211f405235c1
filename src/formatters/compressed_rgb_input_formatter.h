// The walk of the input formatters whose macroblocks hold R, G and B at full size: 16 x 16 pixels in twelve blocks.
#pragma once

#include "formatters/input_formatter.h"
#include "formatters/reader.h"

namespace quarn::reading {

class CompressedRgbInputFormatter : public CDCTInputFormatter {
public:
    int ExtractMBDataFromInterleavedData(const uint8_t* src, uint8_t* mbData, unsigned, unsigned count,
                                         InPutFormattingStruct* request) override;
    int ExtractPlanarDataFromInterleavedData(const uint8_t* /*src*/, uint8_t* /*planes*/, unsigned, unsigned,
                                             InPutFormattingStruct*) override {
        return kFormatterNotSupported;
    }

protected:
    /// Where the rows of eight pixels go.
    struct RgbRows {
        int16_t *r, *g, *b;
    };

    explicit CompressedRgbInputFormatter(const ReaderRules& rules) : m_rules(rules) {}

    bool HasRgbOrder() const;
    virtual int CheckChromaCode() const { return kFormatterOk; }
    virtual void ReadEightPixels(const uint8_t* pixels, const RgbRows& to) const = 0;

    const ReaderRules m_rules;

private:
    RgbRows RowsOf(int16_t* samples, int line, int column) const;
};

}  // namespace quarn::reading

#include "formatters/v210/v210_sink.h"

namespace quarn::output {
namespace {

using namespace v210;

constexpr int kGroupFields = 2 * kGroupPixels;

/// Twelve fields as four words. The field on either side of them is read and not used.
Longs PackGroup(const uint16_t* fields) {
    // Of the fields a b c d e f, these sums are a, (b c), (d e) and (0 f): the first and the second half of two words.
    const auto halves = [](const uint16_t* six) {
        constexpr int16_t kUp = 1 << kFieldBits;
        return MultiplyAdd(Words::Load(six - 1), Words(0, 1, 1, kUp, 1, kUp, kUp, 0));
    };
    const Longs front = halves(fields);
    const Longs back = halves(fields + kGroupFields / 2);
    return EvenLanes(front, back) | OddLanes(front, back) << kFieldBits;
}

/// How a run lies in its eleven or twelve words. Neighbouring macroblocks share a word and arrive in shuffled order, so
/// the ends are merged.
class RunPlace {
public:
    explicit RunPlace(Position start)
        : m_byteOffset(start.byteOffset),
          m_before(FieldsBefore(start.phase)),
          m_lastWord((m_before + kRunFields - 1) / kFieldsPerWord),
          m_keepFirst(_mm_cvtsi32_si128(BitsOf(m_before))) {
        const int inLastWord = m_before + kRunFields - m_lastWord * kFieldsPerWord;
        m_keepLast = Longs(_mm_setr_epi32(0, 0, 0, inLastWord == kFieldsPerWord ? 0 : ~BitsOf(inLastWord)));
    }

    /// The three fields before the run and the five after it are read, and must not exceed ten bits.
    void Pack(const uint16_t* fields, uint8_t* dst) const {
        fields -= m_before;
        dst += m_byteOffset;
        const Longs oldFirst(_mm_loadu_si32(dst));
        const Longs oldLast = ShiftBytesUp<12>(Longs(_mm_loadu_si32(dst + m_lastWord * kWordBytes)));
        // The last four words may overlap the middle four.
        const int lastFour = m_lastWord - 3;
        Select(m_keepFirst, oldFirst, PackGroup(fields)).Store(dst);
        PackGroup(fields + kGroupFields).Store(dst + kGroupBytes);
        Select(m_keepLast, oldLast, PackGroup(fields + lastFour * kFieldsPerWord)).Store(dst + lastFour * kWordBytes);
    }

private:
    static int BitsOf(int fields) { return (1 << fields * kFieldBits) - 1; }

    int m_byteOffset;
    int m_before;
    int m_lastWord;
    Longs m_keepFirst;
    Longs m_keepLast;
};

}  // namespace

void PackV210Fields(std::span<const uint16_t> fields, uint8_t* dst) {
    for (; fields.size() >= kGroupFields; fields = fields.subspan(kGroupFields), dst += kGroupBytes) {
        PackGroup(fields.data()).Store(dst);
    }
    v210::Pack(fields, dst, V210_BROKEN_LONG::kBit0);
}

void WriteV210Macroblock(const int16_t* samples, const MacroblockWalk& walk, uint8_t* dst, V210_BROKEN_LONG phase) {
    alignas(16) std::array<uint16_t, kStagingMargin + 2 * kBandRows * kRunFields + kStagingMargin> staged;
    Words::Zero().Store(staged.data());
    uint16_t* fields = staged.data() + kStagingMargin;
    for (const WalkRow& row : walk.Rows()) {
        StageV210Fields(PixelRun::Load(samples, row), fields);
        fields += kRunFields;
    }
    Words::Zero().Store(fields);

    const std::array halves = {RunPlace(PositionOf(0, phase)), RunPlace(PositionOf(kBandPixels, phase))};
    fields = staged.data() + kStagingMargin;
    for (const WalkRow& row : walk.Rows()) {
        halves[row.column / kBandPixels].Pack(fields, dst + row.offset);
        fields += kRunFields;
    }
}

}  // namespace quarn::output

/*
 * Codes and decodes segments of five 80-byte macroblocks, with bits held as text. Encode prices
 * the blocks at up to four levels, lets Search pick a level per block, turns the levels of each
 * macroblock into a qno and classes, and hands the streams from BlockStream to Distribute.
 * Distribute places them in three passes; Decode retraces those passes with one BlockReader per
 * block, so both must agree on AreasOf and on the order of blocks. Encoder carries startLevel from
 * one segment to the next, so segments must be coded in order, beginning with index 0.
 */
#include "dv/segment/naive_coder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

#include "dv/segment/code_list.h"

namespace quarn::naive {
namespace {

/// The bits of each listed (run, amplitude), without the sign.
const std::map<std::pair<int, int>, std::string>& Listed() {
    static const auto listed = [] {
        std::map<std::pair<int, int>, std::string> codes;
        for (const std::string_view text : gCodeTable) {
            std::istringstream line{std::string(text)};
            int run = 0;
            int amplitude = 0;
            line >> run >> amplitude;
            if (run >= 0 && amplitude >= 0) line >> codes[{run, amplitude}];
        }
        return codes;
    }();
    return listed;
}

struct Area {
    int block;  ///< -1 for one that only takes overflow.
    int byte;
    int bits;
};

// At 25 Mbps the areas fill the 76 bytes after the first four, 4 * 112 + 2 * 80 = 608 bits. At 50
// Mbps they come to 576, because each overflow area starts two bytes late to leave room for the
// fixed bytes that Distribute writes there. Blocks are listed in rising order, on which the
// indexing in Decode depends.
std::vector<Area> AreasOf(DV_Bitrate rate) {
    if (rate == DV_Bitrate::k25Mbps)
        return {{0, 4, 112}, {1, 18, 112}, {2, 32, 112}, {3, 46, 112}, {4, 60, 80}, {5, 70, 80}};
    return {{0, 4, 112}, {-1, 20, 96}, {1, 32, 112}, {-1, 48, 96}, {2, 60, 80}, {3, 70, 80}};
}

// clang-format off
constexpr Rule kRules[] = {
    {0, 0, "", 15, "2----"},       {0, 1, "", 9, "01---"},        {0, 2, "", 9, "012--"},
    {0, 3, "", 8, "0123-"},        {0, 4, "", 4, "00123"},        {1, 1, "", 7, "-0---"},
    {1, 2, "", 6, "-01--"},        {1, 3, "", 5, "-023-"},        {1, 4, "", 4, "-0123"},
    {2, 2, "", 9, "--2--"},        {2, 3, "", 5, "--12-"},        {2, 4, "", 4, "--123"},
    {3, 3, "", 5, "---2-"},        {3, 4, "", 1, "---12"},        {4, 4, "", 1, "----2"},
    {0, 0, "01234", 15, "2----"},  {0, 1, "0", 13, "12---"},      {0, 1, "01234", 12, "02---"},
    {0, 2, "0", 12, "023--"},      {0, 2, "1", 12, "123--"},      {0, 2, "01234", 8, "012--"},
    {0, 3, "012", 8, "0123-"},     {0, 3, "01234", 4, "0012-"},   {1, 1, "01234", 12, "-2---"},
    {1, 2, "1", 12, "-23--"},      {1, 2, "01234", 7, "-03--"},   {1, 3, "12", 8, "-123-"},
    {1, 3, "3", 4, "-012-"},       {1, 4, "1", 7, "-0233"},       {1, 4, "23", 4, "-0123"},
    {1, 4, "4", 0, "-0012"},       {2, 2, "01234", 8, "--2--"},   {2, 3, "2", 8, "--23-"},
    {2, 3, "3", 4, "--12-"},       {2, 4, "23", 4, "--123"},      {2, 4, "4", 0, "--012"},
    {3, 3, "01234", 4, "---2-"},   {3, 4, "3", 4, "---23"},       {3, 4, "01234", 0, "---12"},
    {4, 4, "01234", 0, "----2"},
};
// clang-format on

struct Item {
    // These share one level, as RuleFor accepts a single bmax for a macroblock.
    std::vector<int> blocks;
    int weight = 0;
};

/// costs[level][block] to a level for each block.
std::vector<int> Search(const std::vector<std::vector<int>>& costs, const std::vector<Item>& items, int budget) {
    std::vector<int> chosen(costs[0].size());
    // Gives each item the level with the least distortion + lambda * rate and returns the summed
    // rate and distortion. It also overwrites `chosen`, so the latest call decides the result.
    const auto evaluate = [&](double lambda) {
        std::pair<double, double> sums;
        for (const Item& item : items) {
            double least = 1e27;
            std::pair<double, double> best;
            for (size_t level = 0; level < costs.size(); ++level) {
                double rate = 0;
                for (const int block : item.blocks) rate += costs[level][block];
                const double distortion = item.weight * (1 << level) * (1 << level);
                if (distortion + lambda * rate >= least) continue;
                least = distortion + lambda * rate;
                best = {rate, distortion};
                for (const int block : item.blocks) chosen[block] = level;
            }
            sums = {sums.first + best.first, sums.second + best.second};
        }
        return sums;
    };

    // At lambda 0 bits cost nothing and every item takes level 0. At 10000 a single bit outweighs
    // the largest distortion that Encode can cause, 24 * 64 = 1536.
    double low = 0;
    double high = 10000;
    auto a = evaluate(low);
    auto b = evaluate(high);
    const auto search = [&] {
        double lambda = 0;
        double previous = 0;
        double rate = 0;
        for (int i = 0; i < 15; ++i) {
            if (i == 0 && budget > a.first) return low;
            // Equal rates would make the slope below a division by zero.
            if (a.first == b.first) return budget > a.first ? low : high;
            previous = lambda;
            // The slope between the two ends: from (3000 bits, 10) to (2000 bits, 510) it is 500 /
            // 1000 = 0.5.
            lambda = std::fabs((a.second - b.second) / (a.first - b.first));
            if (lambda == previous) return budget > a.first ? low : high;
            const auto point = evaluate(lambda);
            rate = point.first;
            if (rate == b.first) return high;
            // Good enough at 1 to 9 bits under the budget. An exact hit goes on and becomes the
            // new upper end.
            if (budget - rate > 0 && budget - rate < 10) return lambda;
            (rate > budget ? low : high) = lambda;
            (rate > budget ? a : b) = point;
        }
        return rate > budget ? previous : lambda;
    };
    // Repeats the winning lambda, since a later trial may have left other levels in `chosen`.
    evaluate(search());
    return chosen;
}

/// Returns whether bits were left over.
bool Distribute(Segment& segment, std::vector<std::string> streams, DV_Bitrate rate) {
    const int blocks = BlocksPerMacroblock(rate);
    // Positions of unused bits for each macroblock, counted from the start of the segment, in the
    // order in which Decode collects spare bits.
    std::array<std::vector<int>, 5> freeBits;
    const auto spill = [&](std::string& stream, std::vector<int>& places) {
        const size_t count = std::min(stream.size(), places.size());
        for (size_t i = 0; i < count; ++i) WriteBits(segment.data(), places[i], stream.substr(i, 1));
        stream.erase(0, count);
        places.erase(places.begin(), places.begin() + count);
    };
    for (int m = 0; m < 5; ++m) {
        for (const Area& area : AreasOf(rate)) {
            const int first = 8 * (80 * m + area.byte);
            std::string head;
            if (area.block < 0) {
                // An empty block in the two bytes ahead of the area: twelve zero header bits, then
                // the end code 0110.
                WriteBits(segment.data(), first - 16, "00000000 00000110");
            } else {
                head = streams[m * blocks + area.block].substr(0, area.bits);
                streams[m * blocks + area.block].erase(0, area.bits);
                // Zeros fill up to at least 64 bits and a whole byte: 20 bits become 64, 70 become
                // 72. They still count as free below, and bytes past them keep what the caller had
                // there.
                std::string padded = head;
                while (padded.size() < 64 || padded.size() % 8) padded += '0';
                WriteBits(segment.data(), first, padded);
            }
            for (int bit = head.size(); bit < area.bits; ++bit) freeBits[m].push_back(first + bit);
        }
        for (int b = 0; b < blocks; ++b) spill(streams[m * blocks + b], freeBits[m]);
    }
    // Only now may a stream use the space of other macroblocks, from the first one on.
    for (std::string& stream : streams) {
        for (std::vector<int>& places : freeBits) spill(stream, places);
    }
    return std::ranges::any_of(streams, [](const std::string& stream) { return !stream.empty(); });
}

struct Symbol {
    int length = 0;  ///< 0 when the bits hold no whole code.
    int run = 0;
    int value = 0;
};

Symbol FirstSymbol(const std::string& bits) {
    static const auto symbols = [] {
        // A run of 96 takes any position past 63, which ends the block; 127 is the value by which
        // Decode tells the end code.
        std::map<std::string, Symbol> all{{"0110", {4, 96, 127}}};
        const auto addSigned = [&](const std::string& code, int run, int amplitude) {
            all[code + '0'] = {int(code.size()) + 1, run, amplitude};
            all[code + '1'] = {int(code.size()) + 1, run, -amplitude};
        };
        for (const auto& [pair, code] : Listed()) {
            if (pair.second)
                addSigned(code, pair.first, pair.second);
            else
                all[code] = {int(code.size()), pair.first, 0};
        }
        for (int run = 0; run < 64; ++run) all["1111110" + Bits(run, 6)] = {13, run, 0};
        for (int amplitude = 0; amplitude < 256; ++amplitude) addSigned("1111111" + Bits(amplitude, 8), 0, amplitude);
        return all;
    }();
    // The last code that does not sort after the bits is the only one that can begin them,
    // provided that no code is the start of another. For "011" it does not match, and the empty
    // Symbol tells the reader to wait for more bits.
    const auto after = symbols.upper_bound(bits.substr(0, 16));
    return after != symbols.begin() && bits.starts_with(std::prev(after)->first) ? std::prev(after)->second : Symbol{};
}

// One block in the middle of decoding; its position and any incomplete code are kept from pass to
// pass.
struct BlockReader {
    int16_t* coefficients;
    int qno;
    int blockClass;
    int position = 0;
    bool finished = false;
    std::string carried{};

    /// Takes what it needs from the front of the bits, and returns the last symbol.
    Symbol Read(std::string& bits) {
        Symbol symbol;
        while (!finished) {
            bits.insert(0, std::exchange(carried, ""));
            symbol = FirstSymbol(bits);
            // The swap keeps the remainder and leaves `bits` empty, so the blocks read next cannot
            // take it.
            if (!symbol.length) {
                carried.swap(bits);
                break;
            }
            bits.erase(0, symbol.length);
            // Counts the zeros and the value itself. A code of run 9 and value 0 moves by 10,
            // which is how Pair writes ten zeros.
            position += symbol.run + 1;
            finished = position >= 64;
            if (!finished)
                coefficients[position] =
                    std::clamp(symbol.value * (64 << Shift(qno, blockClass, position)), -32768, 32767);
        }
        return symbol;
    }
};

}  // namespace

// The highest bit comes first, and negative values appear in two's complement: Bits(-3, 9) is
// 111111101.
std::string Bits(int value, int count) {
    std::string bits;
    while (count-- > 0) bits += value >> count & 1 ? '1' : '0';
    return bits;
}

std::string BitsOf(const uint8_t* bytes, int first, int count) {
    std::string bits;
    for (int i = first; i < first + count; ++i) bits += bytes[i / 8] & 0x80 >> i % 8 ? '1' : '0';
    return bits;
}

void WriteBits(uint8_t* bytes, int first, const std::string& bits) {
    for (const char bit : bits) {
        if (bit == ' ') continue;
        const int mask = 0x80 >> first % 8;
        bytes[first / 8] = bit == '1' ? bytes[first / 8] | mask : bytes[first / 8] & ~mask;
        ++first;
    }
}

// An unlisted pair with a run above 0 is split: a code for run - 1 zeros and a value of 0, then
// the value alone. A run of 10 that is not listed starts with 1111110 001001. The recursion goes
// one level deep, as a run of 0 returns before it.
std::string Pair(int run, int value) {
    const char sign = value < 0 ? '1' : '0';
    if (const auto code = Listed().find({run, std::abs(value)}); code != Listed().end()) return code->second + sign;
    if (run == 0) return "1111111" + Bits(std::abs(value), 8) + sign;
    return (run <= 6 ? Listed().at({run - 1, 0}) : "1111110" + Bits(run - 1, 6)) + Pair(0, value);
}

// The areas are positions up to 5, 20, 42 and 63. Class 3 adds one: qno 0, class 3, position 63
// takes 4 from row 8 and gives 5. `qno` must lie in 0 to 15 and `blockClass` in 0 to 3.
int Shift(int qno, int blockClass, int position) {
    constexpr const char* kRowByClassAndQno[] = {"5544332210000000", "7665544332210000", "8877665544332210",
                                                 "8776655443322100"};
    constexpr const char* kShiftByRowAndArea[] = {"0000", "0001", "0011", "0112", "1122",
                                                  "1223", "2233", "2334", "3344"};
    const int area = (position > 5) + (position > 20) + (position > 42);
    return kShiftByRowAndArea[kRowByClassAndQno[blockClass][qno] - '0'][area] - '0' + (blockClass == 3);
}

std::string BlockStream(const int16_t* block, int qno, int mode, int blockClass) {
    std::string bits = Bits(std::clamp<int>(block[0], -256, 255), 9) + Bits(mode, 1) + Bits(blockClass, 2);
    for (int position = 1, run = 0; position < 64; ++position) {
        // Division rounds towards zero, unlike a right shift: -7 at shift 2 becomes -1, not -2.
        // 255 is the most that eight amplitude bits hold.
        const int value = std::clamp(block[position] / (1 << Shift(qno, blockClass, position)), -255, 255);
        if (value) bits += Pair(run, value);
        run = value ? 0 : run + 1;
    }
    return bits + "0110";
}

// The first match wins, so narrow bmax lists must stand before "01234". Levels 1 and 2 with bmax 1
// give qno 12; with bmax 2 they fall through to qno 7. Levels 0 and 4 with a big amplitude have no
// row, but Encode tries at most four neighbouring levels and cannot ask for them.
const Rule& RuleFor(int qmin, int qmax, int bmax) {
    for (const Rule& rule : kRules) {
        const bool bmaxHolds = bmax < 0 ? rule.bmax.empty() : rule.bmax.find('0' + bmax) != std::string_view::npos;
        if (rule.qmin == qmin && rule.qmax == qmax && bmaxHolds) return rule;
    }
    throw std::logic_error("no rule");
}

void Encoder::Encode(Segment& segment, const TransformedSegment& source, int budget, int segmentIndex) {
    constexpr int kQnos[] = {15, 12, 8, 4, 0};
    const int blocks = BlocksPerMacroblock(rate);
    const int nominal = rate == DV_Bitrate::k25Mbps ? 1 : 0;
    const auto isBig = [&](int block) { return source.bigAmplitudeMask >> block & 1; };
    if (segmentIndex == 0) startLevel = nominal;

    std::vector<std::vector<int>> costs;
    int bitsAtStart = 0;
    // -1: no level fits. 1: the nominal level fits at once. 0: another level fits, and the rules
    // apply.
    fit = -1;
    for (int level = startLevel; level < std::min(startLevel + 4, 5) && fit < 0; ++level) {
        // Counts codes without headers, so thirty empty blocks cost 30 * 4 = 120 bits.
        int total = 0;
        costs.emplace_back();
        for (int i = 0; i < 5 * blocks; ++i)
            total +=
                costs.back().emplace_back(BlockStream(source.Block(i), kQnos[level], 0, source.classes[i]).size() - 12);
        if (level == startLevel) bitsAtStart = total;
        if (total <= budget) fit = level == startLevel && level == nominal;
    }

    std::vector<Item> items;
    for (int m = 0; m < 5; ++m) {
        Item group;
        for (int i = m * blocks; i < (m + 1) * blocks; ++i) {
            if (isBig(i))
                group.blocks.push_back(i);
            else
                items.push_back({{i}, 1});
        }
        group.weight = 4 * group.blocks.size();
        if (group.weight) items.push_back(group);
    }
    const std::vector<int> qhats = Search(costs, items, budget);

    std::vector<std::string> streams;
    for (int m = 0; m < 5; ++m) {
        int qmin = 999;
        int qmax = 0;
        int bmax = -1;
        for (int i = m * blocks; i < (m + 1) * blocks; ++i) {
            qmin = std::min(qmin, startLevel + qhats[i]);
            qmax = std::max(qmax, startLevel + qhats[i]);
            if (isBig(i)) bmax = std::max(bmax, startLevel + qhats[i]);
        }
        // When nothing fits, qno 0 and class 3 give the coarsest steps, and Distribute drops what
        // is still too much.
        const Rule rule = fit == 0   ? RuleFor(qmin, qmax, bmax)
                          : fit == 1 ? Rule{0, 0, "", kQnos[nominal], "22222"}
                                     : Rule{0, 0, "", 0, "33333"};
        segment[80 * m + 3] = qnos[m] = rule.qno;
        for (int i = m * blocks; i < (m + 1) * blocks; ++i) {
            // With the classes "-23--", a block at level 2 gets class 3. Big blocks get 3 whatever
            // the rule says.
            classes[i] = isBig(i) ? 3 : rule.classes[startLevel + qhats[i]] - '0';
            streams.push_back(BlockStream(source.Block(i), qnos[m], source.modes[i], classes[i]));
        }
    }
    droppedBits = Distribute(segment, streams, rate);

    if (rate == DV_Bitrate::k25Mbps) return;
    // Moves the start for the next segment. With a budget of 2000, 4001 bits raise it and 3800
    // lower it; the gap between the two limits keeps it from swinging to and fro.
    if (bitsAtStart > 2 * budget && startLevel < 3)
        ++startLevel;
    else if (bitsAtStart <= static_cast<int>(budget * 1.95) && startLevel > 0 && fit != -1)
        --startLevel;
}

Decoded Decode(const Segment& segment, DV_Bitrate rate, bool fullDecode) {
    Decoded decoded;
    std::vector<BlockReader> readers;
    std::string spareOfSegment;
    for (int m = 0; m < 5; ++m) {
        std::string spare;
        for (const Area& area : AreasOf(rate)) {
            std::string bits = BitsOf(segment.data(), 8 * (80 * m + area.byte), area.bits);
            if (area.block >= 0) {
                int16_t* block = &decoded.coefficients[64 * readers.size()];
                // The sign bit weighs -256: 111111101 gives 253 - 256 = -3, stored as -192.
                block[0] = 64 * (std::stoi(bits.substr(1, 8), nullptr, 2) - (bits[0] == '1' ? 256 : 0));
                decoded.modeMask |= (bits[9] == '1') << readers.size();
                readers.push_back({block, segment[80 * m + 3] & 15, std::stoi(bits.substr(10, 2), nullptr, 2)});

                const Symbol last = readers.back().Read(bits.erase(0, 12));
                if (last.length && last.value != 127) {
                    // The block ran past position 63 without an end code. If bits remain, only a
                    // last code of run 0 and amplitude 1 is accepted; otherwise the result carries
                    // nothing but the error.
                    if (!bits.empty() && (last.run != 0 || std::abs(last.value) != 1)) return {-28};
                    // The area ran out just as the position reached 64, so the block is reopened
                    // to take one more code from the spare bits.
                    if (bits.empty() && readers.back().position == 64) readers.back().finished = false;
                }
            }
            spare += bits;
        }
        if (!fullDecode) continue;
        // Same block order as in Distribute, as each block takes bits only up to its own end.
        for (size_t i = m * BlocksPerMacroblock(rate); i < readers.size(); ++i) readers[i].Read(spare);
        spareOfSegment += spare;
    }
    for (BlockReader& reader : readers) reader.Read(spareOfSegment);
    return decoded;
}

TransformedSegment RandomSegment(std::mt19937& random, DV_Bitrate rate, double scale) {
    // Lies strictly between 0 and 1, so the logarithm below stays finite.
    const auto uniform = [&] { return (random() + 0.5) / 4294967296.0; };
    TransformedSegment segment;
    double ofMacroblock = 0;
    for (int i = 0; i < 5 * BlocksPerMacroblock(rate); ++i) {
        if (i % BlocksPerMacroblock(rate) == 0) ofMacroblock = scale * 2 * uniform();
        const double ofBlock = ofMacroblock * 3 * uniform() * uniform();
        int16_t* block = segment.Block(i);
        block[0] = static_cast<int>(random() % 512) - 256;
        for (int p = 1; p < 64; ++p)
            block[p] = std::min(ofBlock * 8 / (p + 4) * -std::log(uniform()), 500.0) * (random() % 2 ? 1 : -1);
        // About one block in eight gets a stray value of up to 400 in size, which makes the block
        // big if it exceeds 255.
        if (random() % 8 == 0) block[1 + random() % 63] = static_cast<int>(random() % 801) - 400;

        const bool big = std::any_of(block + 1, block + 64, [](int value) { return std::abs(value) > 255; });
        segment.modes[i] = random() % 2;
        segment.classes[i] = big ? 3 : 2;
        segment.bigAmplitudeMask |= big << i;
    }
    return segment;
}

}  // namespace quarn::naive

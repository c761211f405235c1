/*
 * Looks up the QNO and classes for a macroblock from the range of levels its blocks were given.
 * Two rule tables are expanded at compile time into arrays indexed by finest level, coarsest level
 * and coarsest big-amplitude level. Both public functions then do one checked lookup through
 * RuleIndex::Find, which writes the assignment only on success.
 */
#include "dv/segment/assignments.h"

#include <span>

#include "dv/format/dv_error.h"

namespace quarn {
namespace {

struct Rule {
    int qmin;
    int qmax;
    int bmax;  ///< The rule holds up to this level; the first that holds is taken.
    Assignment assignment;
};

// As the last level this is the highest bmax possible, so a rule that has it holds for every bmax.
constexpr int kAny = kLevelCount - 1;
constexpr uint8_t x = 0;  // No block is at this level.

// clang-format off
constexpr Rule kSmallAmplitudeRules[] = {
    {0, 0, kAny, {15, {2, x, x, x, x}}},
    {0, 1, kAny, { 9, {0, 1, x, x, x}}},
    {0, 2, kAny, { 9, {0, 1, 2, x, x}}},
    {0, 3, kAny, { 8, {0, 1, 2, 3, x}}},
    {0, 4, kAny, { 4, {0, 0, 1, 2, 3}}},
    {1, 1, kAny, { 7, {x, 0, x, x, x}}},
    {1, 2, kAny, { 6, {x, 0, 1, x, x}}},
    {1, 3, kAny, { 5, {x, 0, 2, 3, x}}},
    {1, 4, kAny, { 4, {x, 0, 1, 2, 3}}},
    {2, 2, kAny, { 9, {x, x, 2, x, x}}},
    {2, 3, kAny, { 5, {x, x, 1, 2, x}}},
    {2, 4, kAny, { 4, {x, x, 1, 2, 3}}},
    {3, 3, kAny, { 5, {x, x, x, 2, x}}},
    {3, 4, kAny, { 1, {x, x, x, 1, 2}}},
    {4, 4, kAny, { 1, {x, x, x, x, 2}}},
};

// Rows for the same pair of levels must run from low to high bmax. For levels 0 and 1, bmax 0
// takes QNO 13 and bmax 1 takes QNO 12; with the two rows swapped, 13 would never be found. Levels
// 0 to 4 have no row, which Find reports as kDVInvalidMaxQuantLevel.
constexpr Rule kBigAmplitudeRules[] = {
    {0, 0, kAny, {15, {2, x, x, x, x}}},
    {0, 1, 0,    {13, {1, 2, x, x, x}}},
    {0, 1, kAny, {12, {0, 2, x, x, x}}},
    {0, 2, 0,    {12, {0, 2, 3, x, x}}},
    {0, 2, 1,    {12, {1, 2, 3, x, x}}},
    {0, 2, kAny, { 8, {0, 1, 2, x, x}}},
    {0, 3, 2,    { 8, {0, 1, 2, 3, x}}},
    {0, 3, kAny, { 4, {0, 0, 1, 2, x}}},
    {1, 1, kAny, {12, {x, 2, x, x, x}}},
    {1, 2, 1,    {12, {x, 2, 3, x, x}}},
    {1, 2, kAny, { 7, {x, 0, 3, x, x}}},
    {1, 3, 2,    { 8, {x, 1, 2, 3, x}}},
    {1, 3, 3,    { 4, {x, 0, 1, 2, x}}},
    {1, 4, 1,    { 7, {x, 0, 2, 3, 3}}},
    {1, 4, 3,    { 4, {x, 0, 1, 2, 3}}},
    {1, 4, 4,    { 0, {x, 0, 0, 1, 2}}},
    {2, 2, kAny, { 8, {x, x, 2, x, x}}},
    {2, 3, 2,    { 8, {x, x, 2, 3, x}}},
    {2, 3, 3,    { 4, {x, x, 1, 2, x}}},
    {2, 4, 3,    { 4, {x, x, 1, 2, 3}}},
    {2, 4, 4,    { 0, {x, x, 0, 1, 2}}},
    {3, 3, kAny, { 4, {x, x, x, 2, x}}},
    {3, 4, 3,    { 4, {x, x, x, 2, 3}}},
    {3, 4, kAny, { 0, {x, x, x, 1, 2}}},
    {4, 4, kAny, { 0, {x, x, x, x, 2}}},
};
// clang-format on

/// The rules, spread out so that finding one takes no search.
class RuleIndex {
public:
    constexpr explicit RuleIndex(std::span<const Rule> rules) {
        for (const Rule& rule : rules) {
            for (int bmax = 0; bmax <= rule.bmax; ++bmax) {
                Entry& entry = m_entries[rule.qmin][rule.qmax][bmax];
                // The first rule to claim an entry keeps it. For big amplitudes at levels 1 to 4,
                // the first row fills bmax 0 and 1, the next adds 2 and 3, and the last adds 4.
                if (!entry.exists) entry = {true, rule.assignment};
            }
        }
    }

    int Find(int qmin, int qmax, int bmax, Assignment& assignment) const {
        if (qmin < 0 || qmin >= kLevelCount) return kDVInvalidMinQuantLevel;
        // No block can be coarser than the coarsest level.
        if (qmin == kAny) qmax = bmax = kAny;
        // Entry 0 answers for the whole pair, as each rule fills from bmax 0 upwards.
        if (qmax < qmin || qmax >= kLevelCount || !m_entries[qmin][qmax][0].exists) return kDVInvalidMaxQuantLevel;
        if (bmax < qmin || bmax > qmax) return kDVInvalidBigAmplitudeLevel;
        assignment = m_entries[qmin][qmax][bmax].assignment;
        return kDVSuccess;
    }

private:
    struct Entry {
        bool exists;
        Assignment assignment;
    };

    Entry m_entries[kLevelCount][kLevelCount][kLevelCount] = {};
};

constexpr RuleIndex kSmallAmplitudeIndex(kSmallAmplitudeRules);
constexpr RuleIndex kBigAmplitudeIndex(kBigAmplitudeRules);

}  // namespace

int assignQNOAndClassSmallAmpOverQuant(int qmin, int qmax, Assignment& assignment) {
    // The small-amplitude rules all reach kAny, so bmax does not affect the choice; qmin is passed
    // because it always satisfies Find's check on bmax.
    return kSmallAmplitudeIndex.Find(qmin, qmax, qmin, assignment);
}

int assignQNOAndClassBigAmpOverQuant(int qmin, int qmax, int bmax, Assignment& assignment) {
    return kBigAmplitudeIndex.Find(qmin, qmax, bmax, assignment);
}

}  // namespace quarn

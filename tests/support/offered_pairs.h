// The pairs of formats that a map of the DV component offers, each set of values spelled out.
#pragma once

#include <span>
#include <utility>
#include <vector>

#include "dv_component/format_tables.h"

namespace quarn {

struct OfferedPair {
    const CompInfo_t* format;
    UncompInfo_t picture;
};

/// Replaces each pair by one for every value in the set that the member of its picture holds.
template <class Flag>
void SpellOut(std::vector<OfferedPair>& pairs, Flag UncompInfo_t::*member) {
    for (const OfferedPair& set : std::exchange(pairs, {})) {
        for (auto rest = uint32_t(set.picture.*member); rest != 0; rest &= rest - 1) {
            pairs.emplace_back(set).picture.*member = Flag(rest & -rest);
        }
    }
}

inline std::vector<OfferedPair> OfferedPairs(std::span<const FormatPairing> map) {
    std::vector<OfferedPair> pairs;
    for (const FormatPairing& rows : map) {
        for (uint32_t format = rows.compressed.first; format <= rows.compressed.last; ++format) {
            for (uint32_t picture = rows.uncompressed.first; picture <= rows.uncompressed.last; ++picture) {
                pairs.push_back({&DVCompInfo.at(format), DVUncompInfo.at(picture)});
            }
        }
    }
    SpellOut(pairs, &UncompInfo_t::colorSpace);
    SpellOut(pairs, &UncompInfo_t::componentOrder);
    SpellOut(pairs, &UncompInfo_t::componentType);
    SpellOut(pairs, &UncompInfo_t::fieldOrder);
    SpellOut(pairs, &UncompInfo_t::rasterGeometry);
    return pairs;
}

}  // namespace quarn

#include "dv/segment/encode_tables.h"

namespace quarn {
namespace {

/// One field of CodeFor, for all the runs and magnitudes that the table has room for.
template <class Table, class Field>
constexpr Table Tabulate(Field Code::*field) {
    Table table{};
    for (int run = 0; run < std::min<int>(table.size(), kLongestRun + 1); ++run) {
        int magnitude = 0;
        for (auto& entry : table[run]) entry = CodeFor(run, magnitude++).*field;
    }
    return table;
}

constexpr ListedCodeTables InitEncodeTables() {
    ListedCodeTables tables{};
    tables.numBits.fill(-1);
    for (auto& row : tables.index) row.fill(-1);

    int index = 0;
    for (const CodeLine& line : kCodeList) {
        if (!line.IsPair()) continue;
        const Code code = line.Positive();
        tables.index[line.run][line.amplitude] = index;
        tables.packed[line.run][line.amplitude] = code.length << 16 | code.bits;
        for (int sign = 0; sign <= (line.Type() == kSignedCode); ++sign, ++index) {
            tables.codeWord[index] = code.bits | sign;
            tables.numBits[index] = code.length;
        }
    }

    tables.cost = Tabulate<decltype(tables.cost)>(&Code::length);
    tables.maxRun.fill(kNoRunHasACode);
    std::copy_n(kMaxRuns.begin(), kFirstEscapedAmplitude, tables.maxRun.begin());
    return tables;
}

}  // namespace

alignas(64) constexpr decltype(DVTabCost) DVTabCost = Tabulate<std::remove_const_t<decltype(DVTabCost)>>(&Code::length);
alignas(64) constexpr decltype(dv_enc_tables_new)
    dv_enc_tables_new = Tabulate<std::remove_const_t<decltype(dv_enc_tables_new)>>(&Code::bits);
constexpr ListedCodeTables kListedCodeTables = InitEncodeTables();

}  // namespace quarn

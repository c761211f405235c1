/*
 * Moves runs of up to sixteen pixels between planes of 16-bit words and four vectors. A partial
 * run goes through a staged copy on the stack, so nothing past the requested pixels is read from
 * or written to the caller's planes.
 */
#include "formatters/simd/word_runs.h"

namespace quarn::output {
namespace {

constexpr int kLanes = kRunPixels / 2;

/// A run in memory, for the end of a row.
struct StagedRun {
    std::array<uint16_t, kRunPixels> y{};
    std::array<uint16_t, kLanes> cb{}, cr{};

    WordRow Row() { return {y.data(), cb.data(), cr.data()}; }
};

void Copy(WordRow from, int pixels, WordRow to, bool chromaToo) {
    std::copy_n(from.y, pixels, to.y);
    if (!chromaToo) return;
    std::copy_n(from.cb, pixels / 2, to.cb);
    std::copy_n(from.cr, pixels / 2, to.cr);
}

WordRun LoadWhole(WordRow from) {
    return {Words::Load(from.y), Words::Load(from.y + kLanes), Words::Load(from.cb), Words::Load(from.cr)};
}

}  // namespace

WordRun LoadWords(WordRow from, int pixels) {
    if (pixels == kRunPixels) return LoadWhole(from);
    StagedRun staged;
    // With 6 pixels, chroma lanes 3 to 7 take sample 2, while luma past the end stays 0. The count
    // must be at least 2, or the index falls below the row.
    staged.cb.fill(from.cb[pixels / 2 - 1]);
    staged.cr.fill(from.cr[pixels / 2 - 1]);
    Copy(from, pixels, staged.Row(), true);
    return LoadWhole(staged.Row());
}

void StoreWords(const WordRun& run, WriteBack planes, WordRow to, int pixels) {
    if (planes == WriteBack::kNothing) return;
    StagedRun staged;
    run.left.Store(staged.y.data());
    run.right.Store(staged.y.data() + kLanes);
    run.cb.Store(staged.cb.data());
    run.cr.Store(staged.cr.data());
    Copy(staged.Row(), pixels, to, planes == WriteBack::kAll);
}

}  // namespace quarn::output

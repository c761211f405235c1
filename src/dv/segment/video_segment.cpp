/*
 * Keeps what segment coders share outside the coding itself: the code tree, the macroblock
 * records' reset and the debug files. OneTimeInitialization must succeed before blocks can be
 * staged from a source, because the header's ForEachCodableBlock tests its flag.
 */
#include "dv/segment/video_segment.h"

#include <cstdarg>
#include <new>

#include "dv/segment/code_tree.h"

namespace quarn {

std::unique_ptr<DVCodeTree> DVVideoSegment::s_dvCodeTree;
bool DVVideoSegment::s_bSymbolTablesInit = false;
DVVideoSegment::File DVVideoSegment::fOutputFile;

int DVVideoSegment::OneTimeInitialization() {
    if (s_bSymbolTablesInit) return kDVSuccess;
    try {
        s_dvCodeTree = std::make_unique<DVCodeTree>();
        // ReadCodeTree returns 0 on success. After a failure the flag stays false, so a later call
        // tries again with a new tree.
        s_bSymbolTablesInit = !s_dvCodeTree->ReadCodeTree();
    } catch (const std::bad_alloc&) {
        s_dvCodeTree.reset();
    }
    return s_bSymbolTablesInit ? kDVSuccess : kDVUnspecifiedError;
}

void DVVideoSegment::FinalCleanup() {
    s_dvCodeTree.reset();
    s_bSymbolTablesInit = false;
}

void DVVideoSegment::SetBitRate(DV_Bitrate rate) {
    if (rate == m_bitRate) return;
    // Must precede the loop, since Layout() reads it. An unchanged rate returns earlier and keeps
    // the QNOs.
    m_bitRate = rate;
    for (DVMacroBlock& macroblock : m_macroBlocks) {
        macroblock.numBlocks = Layout().blocksPerMacroblock;
        macroblock.sta = macroblock.qno = DVMacroBlock::kNotCoded;
    }
}

void DVVideoSegment::DebugOutput(const char* format, ...) {
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);

    // Opened at the first message and kept open, so "w" discards only what was there before. If
    // opening fails, the message itself is not printed.
    if (!fOutputFile) fOutputFile.reset(std::fopen(R"(c:\temp\tmpResults.txt)", "w"));
    if (!fOutputFile) {
        std::fputs("Error in opening the file tmpResults.txt for writing", stdout);
        return;
    }
    std::fputs(text, fOutputFile.get());
    std::fflush(fOutputFile.get());
    std::fputs(text, stdout);
}

void DVVideoSegment::CloseDumpFiles() {
    for (File& file : m_dumpFiles) file.reset();
}

}  // namespace quarn

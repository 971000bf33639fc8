#pragma once

#include <string>

struct PegFont;

namespace UICUtil {

// Reads a UI font file through the file-access factory: two magic bytes
// 0x34 0x12, 144 header bytes, then glyph-page records until a record with
// a bitmap length of 0 or the end of the file. Answers the chain of kit
// font records, one per page in file order, or none when nothing could be
// loaded (traced). Never throws. Lengths read from the file allocate at
// most the bytes the file still holds; a record cut short is kept with what
// could be read.
PegFont* loadFontFile(const std::string& path);

// Frees a chain loadFontFile made (the font provider keeps its chains for
// the process; tests free theirs).
void freeFontFile(PegFont* chain);

} // namespace UICUtil

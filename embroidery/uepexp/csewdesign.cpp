/*
 * Reads the colour indices at the head of a SEW file, then moves to the fixed stitch offset and
 * lets the inherited JEF decoder do the rest.
 */
#include "embroidery/uepexp/csewdesign.h"

#include "embroidery/uepexp/cdesignbuilder.h"
#include "embroidery/uepexp/cformatbytes.h"
#include "embroidery/uepexp/uepexptrace.h"

#include <algorithm>
#include <string>

namespace UEPExp {

CDesign* CSEWDesign::readStitches(SERI::IInputStreamer& stream, std::int32_t& x, std::int32_t& y)
{
    clear();
    CFormatBytes in(stream);
    std::int16_t count = 0;
    in.readI16(count);
    std::vector<std::int32_t> colours;
    // Cast to size_t, a negative count would turn huge; the list stays empty instead and the
    // stitches are still read.
    if (count < 0) {
        traceText(TCSI::eTraceWarning, std::string(mReader) + ": negative colour count, no colour read");
    } else {
        // Two bytes an index: a count of 5 with 6 bytes left reads 3.
        const auto held = std::min<std::size_t>(static_cast<std::size_t>(count), in.getRemaining() / 2);
        if (held < static_cast<std::size_t>(count))
            traceText(TCSI::eTraceWarning, std::string(mReader) + ": colour list ends with the file");
        for (std::size_t i = 0; i < held; ++i) {
            std::uint16_t index = 0;
            in.readU16(index);
            // The low byte as it stands; the palette check catches the rest.
            colours.push_back(index & 0xFF);
        }
    }
    // An absolute position, so the length of the colour list does not matter.
    in.seek(kStitchOffset);
    readJefStitches(in, colours, x, y);
    return nullptr;
}

} // namespace UEPExp

#pragma once

// Reads a design file's bytes with one reader class, as a combination does.

#include "embroidery/testing/designfiles.h"
#include "embroidery/testing/designpoints.h"
#include "trace/seri/cbinarybufferreader.h"
#include "trace/seri/cbytestream2obj.h"

#include <memory>
#include <ostream>

namespace UEPExp::test {

template <class TDesign> std::unique_ptr<TDesign> readDesign(const Bytes& bytes)
{
    SERI::CBinaryBufferReader buffer(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    SERI::CByteStream2Obj stream(&buffer);
    auto design = std::make_unique<TDesign>();
    design->readFrom(stream);
    return design;
}

inline std::vector<CThreadColour> coloursOf(const CDesign& design)
{
    std::vector<CThreadColour> colours;
    for (CStopLayer* l = design.getFirstStopLayer(); l != nullptr; l = l->getNextLayer())
        colours.push_back({ l->getRed(), l->getGreen(), l->getBlue() });
    return colours;
}

} // namespace UEPExp::test

namespace UEPExp {
inline void PrintTo(const CThreadColour& c, std::ostream* os)
{
    *os << "rgb(" << int(c.red) << "," << int(c.green) << "," << int(c.blue) << ")";
}
namespace test {
    inline void PrintTo(const Point& p, std::ostream* os)
    {
        *os << "(" << p.x << "," << p.y << " t" << int(p.type) << ")";
    }
}
} // namespace UEPExp

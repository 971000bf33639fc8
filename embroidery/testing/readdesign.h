#pragma once

// Reads a design file's bytes with one reader class, as a combination does.

#include "embroidery/testing/designfiles.h"
#include "embroidery/testing/designpoints.h"
#include "trace/seri/cbinarybufferreader.h"
#include "trace/seri/cbytestream2obj.h"
#include "trace/testing/ctesttracecontroller.h"
#include "trace/testing/seritestsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

namespace UEPExp::test {

template <class TDesign> std::unique_ptr<TDesign> readDesign(const Bytes& bytes)
{
    static const std::uint8_t kNone = 0;
    SERI::CBinaryBufferReader buffer(bytes.empty() ? &kNone : bytes.data(), static_cast<std::int32_t>(bytes.size()));
    SERI::CByteStream2Obj stream(&buffer);
    auto design = std::make_unique<TDesign>();
    design->readFrom(stream);
    return design;
}

// A reader test that sees the design model's traces.
class CReaderTest : public testing::Test {
protected:
    void SetUp() override { trace.connected = true; }
    bool traced(const std::string& text) const { return SERI::test::traced(trace, text); }
    TCSI::CTestTraceController trace;
};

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

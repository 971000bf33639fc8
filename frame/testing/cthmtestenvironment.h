#pragma once

// For tests only: the virtual-clock framework with the OS services, a trace
// controller that keeps every line as a record, and the thread manager.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "frame/osswin32/cosservicemgr.h"
#include "frame/thm/cthreadmgr.h"
#include "oxf/OXFTest.h"
#include "trace/tcsi/ctracearea.h"
#include "trace/testing/ctesttracecontroller.h"

namespace THM {

class CThmTestEnvironment : public oxf::test::Fixture {
public:
    struct CLine {
        std::string area;
        std::int32_t type = 0;
        std::int32_t kind = 0;
        std::uint32_t threadId = 0;
        std::string text;
    };

protected:
    void SetUp() override
    {
        oxf::test::Fixture::SetUp();
        // A suite before may keep its services for the whole process.
        mOwnServices = !OSSI::hasInstance();
        if (mOwnServices)
            OSSI::setInstance(new OSSWin32::COSServiceMGR());
        mTrace = std::make_unique<TCSI::CTestTraceController>();
        mTrace->connected = true;
        for (const char* name : { "SYM", "SYMI" })
            if (TCSI::CTraceArea* area = TCSI::findTraceArea(name))
                area->setLevel(TCSI::eTraceInfo);
        CThreadMGR::createInstance();
    }

    void TearDown() override
    {
        oxf::test::settle();
        if (CThreadMGR::hasInstance())
            CThreadMGR::destroyInstance();
        TCSI::resetAllTraceLevels();
        mTrace.reset();
        if (mOwnServices)
            OSSI::deleteInstance();
        oxf::test::Fixture::TearDown();
    }

    std::size_t assertionCount() { return mTrace->assertionCount(); }

    // The lines traced so far, in the order they were completed.
    std::vector<CLine> lines(const char* area = nullptr)
    {
        oxf::test::settle();
        std::vector<CLine> result;
        for (const std::string& record : mTrace->records) {
            CLine line = decode(record);
            if (area == nullptr || line.area == area)
                result.push_back(line);
        }
        return result;
    }

    std::vector<std::string> texts(const char* area, std::int32_t kind = 0)
    {
        std::vector<std::string> result;
        for (const CLine& line : lines(area))
            if (kind == 0 || line.kind == kind)
                result.push_back(line.text);
        return result;
    }

    void clearLines()
    {
        oxf::test::settle();
        mTrace->records.clear();
    }

    std::unique_ptr<TCSI::CTestTraceController> mTrace;
    bool mOwnServices = false;

private:
    // Header (hash, type, kind, thread), then items; the text is every
    // string item after the time stamp, joined.
    static CLine decode(const std::string& record)
    {
        CLine line;
        if (record.size() < 10)
            return line;
        std::uint32_t hash = 0;
        std::memcpy(&hash, record.data(), 4);
        line.area = TCSI::getTraceAreaName(hash);
        line.type = static_cast<unsigned char>(record[4]);
        line.kind = static_cast<unsigned char>(record[5]);
        std::memcpy(&line.threadId, record.data() + 6, 4);
        std::size_t pos = 10;
        bool first = true;
        while (pos < record.size() && record[pos] == 4 && pos + 3 <= record.size()) {
            const std::size_t length
                = static_cast<unsigned char>(record[pos + 1]) | (static_cast<unsigned char>(record[pos + 2]) << 8);
            if (!first)
                line.text += record.substr(pos + 3, length);
            first = false;
            pos += 3 + length;
        }
        return line;
    }
};

} // namespace THM

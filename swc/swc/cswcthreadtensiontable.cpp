/*
 * Looks up thread-tension values by two keys. The work is done in getTwoKeyValue, which squeezes
 * both keys into the single key of a correction table and blends two reads. The faked table owns
 * such a table once load has run and passes its look-ups there, while the stored table only traces
 * its keys and reports no value.
 */
#include "swc/swc/cswcthreadtensiontable.h"

#include "swc/swc/swctrace.h"
#include "trace/seri/csimplemap.h"
#include "trace/seri/isercontext.h"
#include "trace/tcsi/ctracearea.h"
#include "trace/tcsi/tcsiassert.h"
#include "trace/tcsi/tracetypes.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace SWC {

namespace {

    std::string number(double value)
    {
        char text[32];
        std::snprintf(text, sizeof(text), "%.3f", value);
        return text;
    }

} // namespace

// Key 1 of 2.25 with key 2 of 3 reads the table at 23 and 33 and returns the first plus a quarter
// of the difference. Key 2 has to stay below 10, since 10 in band 2 reads the same point, 30, as 0
// in band 3.
bool getTwoKeyValue(const CSwcTTCorrection* table, double key1, double key2, double& value, const char* traceName)
{
    if (table == nullptr || !table->isLoaded())
        return false;
    const double band = std::trunc(key1);
    const double next = std::trunc(key1 + 1.0);
    const double a = table->correct(key2 + band * 10.0);
    const double b = table->correct(key2 + next * 10.0);
    value = std::fabs(key1 - band) * (b - a) + a;
    // Tested first so that the strings are not built when Info is off. The caller's name has to
    // bring its own opening bracket.
    if (getTraceArea().isEnabled(TCSI::eTraceInfo))
        traceText(TCSI::eTraceInfo,
            std::string(traceName) + " aKey1 = " + number(key1) + " aKey2 = " + number(key2)
                + " aValue = " + number(value) + " )");
    return true;
}

bool CSwcFakedTwoDimensionTable::load(const std::string& tableName)
{
    mCorrection = std::make_unique<CSwcTTCorrection>(tableName);
    return true;
}

bool CSwcFakedTwoDimensionTable::getCorrespondingThreadTensionValue(double key1, double key2, double& value)
{
    // A missing table leaves the value as the strategy preset it.
    getTwoKeyValue(mCorrection.get(), key1, key2, value,
        "CSwcTTShifterStrategyRegularPracticalStitchPattern::getCorrespondingThreadTensionValue(");
    return true;
}

void CSwcThreadTensionTable::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleMap<CTable> table("Table", &mTable);
    sink.addCollection(table);
}

bool CSwcThreadTensionTable::getCorrespondingThreadTensionValue(double key1, double key2, double&)
{
    if (getTraceArea().isEnabled(TCSI::eTraceInfo))
        traceText(TCSI::eTraceInfo,
            "CSwcThreadTensionTable::getCorrespondingThreadTensionValue( aKey1 = " + number(key1)
                + " aKey2 = " + number(key2) + " )");
    return false;
}

} // namespace SWC

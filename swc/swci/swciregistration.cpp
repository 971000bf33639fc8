/*
 * Enters the package's classes into the factories that make objects by name. The stitch lists go
 * through a table that pairs each class's own kClassName with its creator. A name already
 * registered is passed over, so calling registerStitchListClasses again adds nothing.
 */
#include "swc/swci/swciregistration.h"

#include "swc/swci/cmsgswcselectpattern.h"
#include "swc/swci/csewcombinationstitches.h"
#include "trace/seri/cglobalfactory.h"

namespace SWCI {

void registerMessages() { CMsgSWCSelectPattern::registerCreator(); }

void registerStitchListClasses()
{
    struct CEntry {
        const char* mName;
        SERI::TComplexTypeCreator mCreator;
    };
    // getClassName() returns these same constants, so the names of written objects match the
    // entries.
    const CEntry entries[] = {
        { CSewSegmentStitches::CSegmentStitch::kClassName, &SERI::createInstance<CSewSegmentStitches::CSegmentStitch> },
        { CSewSegmentStitches::kClassName, &SERI::createInstance<CSewSegmentStitches> },
        { CSewPatternStitches::kClassName, &SERI::createInstance<CSewPatternStitches> },
        { CSewCombinationStitches::kClassName, &SERI::createInstance<CSewCombinationStitches> },
    };
    SERI::CGlobalFactory& factory = SERI::CGlobalFactory::getInstance();
    for (const CEntry& entry : entries)
        if (!factory.isRegistered(entry.mName))
            factory.registerCreator(entry.mName, entry.mCreator);
}

} // namespace SWCI

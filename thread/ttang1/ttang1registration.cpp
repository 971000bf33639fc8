/*
 * Tells the global factory how to build the classes a stored calibration can name, so that text
 * such as TYPE="CRegulation" can become an object. registerClasses() walks one table of class
 * names and creators and adds what the factory does not yet hold.
 */
#include "thread/ttang1/ttang1registration.h"

#include "thread/ttang1/cburnincmd.h"
#include "thread/ttang1/ccalibrationpointcmd.h"
#include "thread/ttang1/cinterpolationpointcmd.h"
#include "thread/ttang1/ckpline.h"
#include "thread/ttang1/cmeasurementpointcmd.h"
#include "thread/ttang1/cregulation.h"
#include "thread/ttang1/cregulationcmdcollection.h"
#include "trace/seri/cglobalfactory.h"

namespace TTANG1 {

namespace {

    // The factory's creator takes no arguments, so the constructor's pointers are given as null
    // here; the second form serves the classes whose constructor takes two.
    template <class T> SERI::IComplexType* createBare() { return new T(nullptr); }
    template <class T> SERI::IComplexType* createBareReactive() { return new T(nullptr, nullptr); }

} // namespace

void registerClasses()
{
    struct CEntry {
        const char* mName;
        SERI::TComplexTypeCreator mCreator;
    };
    const CEntry entries[] = {
        { CKpLine::kClassName, &SERI::createInstance<CKpLine> },
        { CKpLineCollection::kClassName, &SERI::createInstance<CKpLineCollection> },
        { CCalibrationPointCmd::kClassName, &createBareReactive<CCalibrationPointCmd> },
        { CMeasurementPointCmd::kClassName, &createBareReactive<CMeasurementPointCmd> },
        { CMeasurementPointCmd_GENERIC::kClassName, &createBareReactive<CMeasurementPointCmd_GENERIC> },
        { CInterpolationPointCmd::kClassName, &createBare<CInterpolationPointCmd> },
        { CBurnInCmd::kClassName, &createBare<CBurnInCmd> },
        { CRegulation::kClassName, &createBare<CRegulation> },
        { CRegulationCmdCollection::kClassName, &createBare<CRegulationCmdCollection> },
    };
    SERI::CGlobalFactory& factory = SERI::CGlobalFactory::getInstance();
    // Names already held are skipped, so a second call changes nothing.
    for (const CEntry& entry : entries)
        if (!factory.isRegistered(entry.mName))
            factory.registerCreator(entry.mName, entry.mCreator);
}

} // namespace TTANG1

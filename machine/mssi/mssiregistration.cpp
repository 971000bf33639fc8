#include "machine/mssi/mssiregistration.h"

#include "machine/mssi/ccmdmsscalibrationslider.h"
#include "machine/mssi/ccmdmssget.h"
#include "machine/mssi/ccmdmssgetstatechangetovariable.h"
#include "machine/mssi/ccmdmssresult.h"
#include "machine/mssi/ccmdmsstest.h"
#include "machine/mssi/ccmdmsswait.h"
#include "machine/mssi/cmsgmssresult.h"
#include "machine/mssi/cmsgmssset.h"
#include "machine/mssi/cmsgmsstogglestopposition.h"

namespace MSSI {

void registerMessages()
{
    CMsgMSSResult::registerCreator();
    CMsgMSSSet::registerCreator();
    CMsgMSSToggleStopPosition::registerCreator();
}

void registerCommands()
{
    CCmdMSSCalibrationSlider::registerCreator();
    CCmdMSSGet::registerCreator();
    CCmdMSSGetStateChangeToVariable::registerCreator();
    CCmdMSSResult::registerCreator();
    CCmdMSSTest::registerCreator();
    CCmdMSSWait::registerCreator();
}

} // namespace MSSI

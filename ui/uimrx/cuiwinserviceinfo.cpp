// The bindings of the information screens: the trace log and its file, and
// the dealer lines from the dealer file.

#include "ui/uicsrc/cuiactionfilldealerdatafromfile.h"
#include "ui/uicutil/cuitracelog.h"
#include "ui/uimrx/cuiwinservice.h"
#include "ui/uimrx/uimrxscreens_gen.h"

namespace UIMRX {

namespace {

    constexpr const char* kDealerFile = "PC_CARD\\dealerdata.txt";

} // namespace

UIF::CUIFValueModel* CUIWinService::bindInfoValue(std::int32_t binding)
{
    return binding == service::eTraceLog ? getTraceLog() : nullptr;
}

UIF::IUIFActionCB* CUIWinService::bindInfoAction(std::int32_t binding)
{
    switch (binding) {
    case service::eTraceSnapshot:
        return getTraceLog()->getSnapshotAction();
    case service::eTraceWrite:
        return getTraceLog()->getWriteToUSBStickAction();
    case service::eDealerFile:
        return new UICSrc::CUIActionFillDealerDataFromFile(kDealerFile);
    default:
        return nullptr;
    }
}

} // namespace UIMRX

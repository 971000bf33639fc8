/*
 * Supplies the defaults of a window adapter: copying and waking do nothing, a redraw flushes the
 * widgets' dirty rectangle, and the pump waits on the event queue.
 */
#include "ui/uuii/iuuiwinmsgadapter.h"

#include "oxf/OMThread.h"
#include "ui/uif/cuifwidget.h"

namespace UUII {

IUUIWinMsgAdapter::~IUUIWinMsgAdapter() = default;

void IUUIWinMsgAdapter::copyScreenToClipboard() {}

void IUUIWinMsgAdapter::prepareTerminate(SYMI::CConfirmationTokenPtr token) { token.reset(); }

void IUUIWinMsgAdapter::wakeUp() {}

void IUUIWinMsgAdapter::flushRedraw() { UIF::CUIFWidget::flushDirtyRect(); }

void IUUIWinMsgAdapter::pumpWindowMessages(OMThread& eventQueue) { eventQueue.waitForEvent(); }

} // namespace UUII

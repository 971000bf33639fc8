/*
 * Forwards the kit's four queue operations to the UI thread object, fetched anew through
 * GetUIWinThread on each call, and passes each message by address.
 */
#include "ui/uuii/czelpegmessagequeue.h"

#include "ui/uuii/cuuiwinthread.h"

namespace UUII {

CZelPegMessageQueue::~CZelPegMessageQueue() = default;

void CZelPegMessageQueue::push(const PegMessage& msg) { GetUIWinThread()->PostGuiKitMessage(&msg); }

void CZelPegMessageQueue::pop(PegMessage& out) { GetUIWinThread()->GetGuiKitMessage(&out); }

void CZelPegMessageQueue::fold(const PegMessage& msg) { GetUIWinThread()->FoldGuiKitMessage(&msg); }

void CZelPegMessageQueue::purge(PegThing* thing) { GetUIWinThread()->PurgeGuiKitMessages(thing); }

} // namespace UUII

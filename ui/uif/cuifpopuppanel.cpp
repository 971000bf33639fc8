/*
 * Other messages go to CUIFPanel; a close or release answers kClosed even when the panel has no
 * parent.
 */
#include "ui/uif/cuifpopuppanel.h"

namespace UIF {

int CUIFPopupPanel::message(const PegMessage& msg)
{
    if (msg.type != PegMessage::close && msg.type != PegMessage::pointerUp)
        return CUIFPanel::message(msg);
    redraw(false);
    if (PegThing* up = parent())
        up->removeChild(this, false);
    return kClosed;
}

} // namespace UIF

#include "links/adx/cmachinestate.h"

#include "links/adx/adxrecord.h"

namespace ADX {

void CMachineState::writeRecord(std::string& out)
{
    out.clear();
    const std::size_t record = openRecord(out, "MachineState");
    appendElement(out, "State", mState == 0 ? "Started" : "Unknown");
    closeRecord(out, record);
}

} // namespace ADX

/*
 * Deletes the start event's adapter, unless takeAdapter has already left null.
 */
#include "ui/uuii/uuiievents.h"

#include "ui/uuii/iuuiwinmsgadapter.h"

namespace UUII {

evUUIStartWinLoop::~evUUIStartWinLoop() { delete mAdapter; }

} // namespace UUII

/*
 * Registers the creators of four item messages; the factory needs the one of
 * CMsgPFESaveItemValues, which has no sender, to build it on arrival.
 */
#include "io/pfei/pfeiregistration.h"

#include "io/pfei/cmsgpfechangeitemvalue.h"
#include "io/pfei/cmsgpfeiteminitialized.h"
#include "io/pfei/cmsgpfeitemvaluechanged.h"
#include "io/pfei/cmsgpfesaveitemvalues.h"

namespace PFEI {

void registerMessages()
{
    CMsgPFEChangeItemValue::registerCreator();
    CMsgPFEItemValueChanged::registerCreator();
    CMsgPFESaveItemValues::registerCreator();
    CMsgPFEItemInitialized::registerCreator();
}

} // namespace PFEI

/*
 * Makes the package's message class known by registering its creator.
 */
#include "machine/miei/mieiregistration.h"

#include "machine/miei/cmsgmieencodervaluechanged.h"

namespace MIEI {

void registerMessages() { CMsgMIEEncoderValueChanged::registerCreator(); }

} // namespace MIEI

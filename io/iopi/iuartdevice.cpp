/*
 * Overwrites the whole struct, so no earlier setting survives the call.
 */
#include "io/iopi/iuartdevice.h"

namespace IOPI {

void initUartSettings(SUartSettings& settings)
{
    settings = SUartSettings {};
    settings.baudRate = 9600;
    settings.dataBits = 8;
}

} // namespace IOPI

/*
 * Checks the plain names that requests carry and refuses folder changes for device kinds that do
 * not override them.
 */
#include "persistence/sddi/ilogicdevicerequest.h"

#include "persistence/sddi/ilogicdeviceclientcb.h"

namespace SDDI {

bool isPlainName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    // The name is not empty here, so front and back are defined; blanks inside it, as in "a b",
    // pass.
    if (name.front() == ' ' || name.back() == ' ')
        return false;
    for (const char c : name) {
        if (c == '\\' || c == '/' || c == ':' || c == '|' || c == '\0')
            return false;
    }
    return true;
}

void ILogicDeviceRequest::changeCatalogFolder(
    const PCC::CCatalogNodePtr&, CPropertySet*, ILogicDeviceClientCB* callback)
{
    if (callback != nullptr)
        callback->logicDeviceError();
}

} // namespace SDDI

#include "persistence/pla/cdevicerequest.h"

#include "persistence/fsai/iabstractfactory.h"
#include "persistence/pcc/ccatalognode.h"
#include "persistence/sddi/cdevicecatalogreader.h"
#include "trace/seri/ctextfileinput.h"
#include "trace/seri/ctextfileoutput.h"
#include "trace/tcsi/tcsiassert.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace PLA {

std::int32_t leadingNumber(const std::string& text) { return std::atoi(text.c_str()); }

bool CDeviceRequest::answerable(SDDI::ILogicDeviceClientCB* callback, const char* source, int line)
{
    if (callback != nullptr)
        return true;
    TCSI::assertFailed(source, line);
    return false;
}

PCC::IChildNodeFactory* CDeviceRequest::factoryOf(const PCC::CCatalogNodePtr& folder, const char* source, int line)
{
    PCC::IChildNodeFactory* factory = folder && !folder->isEntry() ? folder->getChildNodeFactory() : nullptr;
    if (factory == nullptr)
        TCSI::assertFailed(source, line);
    return factory;
}

FSAI::IAbstractFactory* CDeviceRequest::files(const char* source, int line)
{
    FSAI::IAbstractFactory* factory = FSAI::IAbstractFactory::getInstance();
    if (factory == nullptr)
        TCSI::assertFailed(source, line);
    return factory;
}

void CDeviceRequest::answerEntry(SDDI::ILogicDeviceClientCB& callback, const PCC::CCatalogNodePtr& entry)
{
    if (entry)
        callback.logicDeviceReceiveEntry(entry);
    else
        callback.logicDeviceError();
}

void CDeviceRequest::answerFolder(SDDI::ILogicDeviceClientCB& callback, const PCC::CCatalogNodePtr& folder)
{
    if (folder)
        callback.logicDeviceReceiveFolder(folder);
    else
        callback.logicDeviceError();
}

void CDeviceRequest::answerDone(SDDI::ILogicDeviceClientCB& callback, bool done)
{
    if (done)
        callback.logicDeviceSuccess();
    else
        callback.logicDeviceError();
}

std::int32_t CDeviceRequest::largestNumber(PCC::IChildNodeFactory& factory, const std::string& stem)
{
    const std::lock_guard<std::recursive_mutex> lock(factory.getLock());
    factory.releaseChildren();
    std::int32_t largest = 0;
    for (const PCC::CCatalogNodePtr& child : factory.getChildren()) {
        const std::size_t at = child ? child->getName().find(stem) : std::string::npos;
        if (at != std::string::npos)
            largest = std::max(largest, leadingNumber(child->getName().substr(at + stem.size())));
    }
    return largest;
}

bool CDeviceRequest::readObject(const std::string& path, std::int32_t form, SERI::ISerializable& object)
{
    SERI::CTextFileInput input(path, std::string(), SDDI::formForReading(object, form));
    if (!input.isGood())
        return false;
    if (auto* complex = dynamic_cast<SERI::IComplexType*>(&object))
        input.streamObject(*complex);
    else
        object.readFrom(input);
    return input.isGood();
}

bool CDeviceRequest::writeObject(const std::string& path, std::int32_t form, SERI::ISerializable& object)
{
    SERI::CTextFileOutput output(path, SDDI::formForWriting(object, form));
    if (!output.isGood())
        return false;
    if (auto* complex = dynamic_cast<SERI::IComplexType*>(&object))
        output.streamObject(*complex);
    else
        object.writeTo(output);
    output.flush();
    return output.isGood();
}

} // namespace PLA

#include "persistence/sddi/cdevicecatalogreader.h"

#include "trace/seri/ctextfileoutput.h"

namespace SDDI {

int formForReading(const SERI::ISerializable& object, int form)
{
    if (form == SERI::CTextFileOutput::eCompactXml && dynamic_cast<const SERI::IComplexType*>(&object) == nullptr)
        return SERI::CTextFileOutput::eByteStream;
    return form;
}

int formForWriting(const SERI::ISerializable& object, int form) { return formForReading(object, form); }

} // namespace SDDI

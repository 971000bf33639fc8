#include "persistence/sddwin32/cwin32devicewriter.h"

#include "persistence/fsai/iabstractfactory.h"
#include "persistence/sddwin32/cwin32devicereader.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/ctextfileoutput.h"
#include "trace/seri/isercontext.h"

namespace SDDWin32 {

void CWin32DeviceWriter::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::string> fileName("FileName", &m_fileName, true);
    sink.addSimpleAttribute(fileName);
}

bool CWin32DeviceWriter::write(SERI::ISerializable& object)
{
    FSAI::IAbstractFactory* files = FSAI::IAbstractFactory::getInstance();
    if (files == nullptr || !isFilePath(m_fileName))
        return false;
    // Beside the file, so that the rename stays in its folder.
    const std::string partial = m_fileName + "~";
    bool good = false;
    {
        SERI::CTextFileOutput output(partial, formOfEntry(m_fileName));
        if (output.isGood()) {
            if (auto* complex = dynamic_cast<SERI::IComplexType*>(&object))
                output.streamObject(*complex);
            else
                object.writeTo(output);
            output.flush();
            good = output.isGood();
        }
    }
    if (good && files->exists(m_fileName))
        good = files->deleteFile(m_fileName);
    if (good)
        good = files->moveFile(partial, m_fileName);
    if (!good)
        files->deleteFile(partial);
    return good;
}

} // namespace SDDWin32

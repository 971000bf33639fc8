/*
 * Loads an entry's file into a serialisable object, in a form settled from the file name and the
 * object together.
 */
#include "persistence/sddwin32/cwin32devicereader.h"

#include "trace/seri/csimpleattribute.h"
#include "trace/seri/ctextfileinput.h"
#include "trace/seri/ctextfileoutput.h"
#include "trace/seri/cutilities.h"
#include "trace/seri/isercontext.h"

namespace SDDWin32 {

bool isFilePath(const std::string& fileName) { return fileName.find('|') == std::string::npos; }

int formOfEntry(const std::string& fileName)
{
    // Tested before the general rule and without regard to case, so "A.USD" is compact XML too.
    if (SERI::CUtilities::endsWithIgnoreCase(fileName, ".usd"))
        return SERI::CTextFileOutput::eCompactXml;
    return SERI::CTextFileOutput::formOf(fileName);
}

void CWin32DeviceReader::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::string> fileName("FileName", &mFileName, true);
    sink.addSimpleAttribute(fileName);
}

bool CWin32DeviceReader::read(SERI::ISerializable& object)
{
    // Checked before the input is made, so a name with a "|" opens nothing.
    if (!isFilePath(mFileName))
        return false;
    SERI::CTextFileInput input(mFileName, std::string(), SDDI::formForReading(object, formOfEntry(mFileName)));
    if (!input.isGood())
        return false;
    if (auto* complex = dynamic_cast<SERI::IComplexType*>(&object))
        input.streamObject(*complex);
    else
        object.readFrom(input);
    // A file that opened well can still fail while it is streamed, so the state is asked again.
    return input.isGood();
}

} // namespace SDDWin32

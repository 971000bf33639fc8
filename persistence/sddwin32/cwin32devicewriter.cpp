/*
 * Writes an object to a partial file next to the target and then swaps it in: the write must
 * succeed before the old file is deleted, and the move comes last.
 */
#include "persistence/sddwin32/cwin32devicewriter.h"

#include "persistence/fsai/iabstractfactory.h"
#include "persistence/sddwin32/cwin32devicereader.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/ctextfileoutput.h"
#include "trace/seri/isercontext.h"

namespace SDDWin32 {

void CWin32DeviceWriter::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::string> fileName("FileName", &mFileName, true);
    sink.addSimpleAttribute(fileName);
}

bool CWin32DeviceWriter::write(SERI::ISerializable& object)
{
    FSAI::IAbstractFactory* files = FSAI::IAbstractFactory::getInstance();
    if (files == nullptr || !isFilePath(mFileName))
        return false;
    // Beside the file, so that the rename stays in its folder.
    const std::string partial = mFileName + "~";
    bool good = false;
    {
        // The form is taken from the final name, as the "~" would hide an ending such as ".usd".
        // The inner block ends the output's life before the file is moved or deleted.
        SERI::CTextFileOutput output(partial, SDDI::formForWriting(object, formOfEntry(mFileName)));
        if (output.isGood()) {
            if (auto* complex = dynamic_cast<SERI::IComplexType*>(&object))
                output.streamObject(*complex);
            else
                object.writeTo(output);
            output.flush();
            good = output.isGood();
        }
    }
    // Only a completely written partial file gets this far, so a failed write leaves the old file
    // untouched.
    if (good && files->exists(mFileName))
        good = files->deleteFile(mFileName);
    if (good)
        good = files->moveFile(partial, mFileName);
    if (!good)
        files->deleteFile(partial);
    return good;
}

} // namespace SDDWin32

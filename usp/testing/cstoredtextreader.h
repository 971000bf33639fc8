#pragma once

// For tests only: a catalogue entry that holds the stored text of a
// combination and reads it back through the test's file access, and one
// that keeps the text of what is written into it.

#include "persistence/sddi/cdevicecatalogreader.h"
#include "trace/seri/ctextfileinput.h"
#include "trace/seri/ctextfileoutput.h"
#include "trace/testing/ctestfileaccess.h"

#include <string>
#include <utility>

namespace USP::test {

class CStoredTextReader : public SDDI::CDeviceCatalogReader {
public:
    CStoredTextReader(SERI::CTestFileAccess& files, std::string text)
        : mFiles(files)
        , mText(std::move(text))
    {
    }
    // False when the text does not read as a stored object.
    bool read(SERI::ISerializable& object) override
    {
        auto* complex = dynamic_cast<SERI::IComplexType*>(&object);
        if (complex == nullptr)
            return false;
        mFiles.files["SEW_PC_CARD/entry.usd"] = mText;
        SERI::CTextFileInput input("SEW_PC_CARD/entry.usd", SERI::CTextFileOutput::eCompactXml);
        input.streamObject(*complex);
        return input.isGood();
    }

private:
    SERI::CTestFileAccess& mFiles;
    std::string mText;
};

class CStoredTextWriter : public SDDI::CDeviceCatalogWriter {
public:
    explicit CStoredTextWriter(SERI::CTestFileAccess& files)
        : mFiles(files)
    {
    }
    bool write(SERI::ISerializable& object) override
    {
        auto* complex = dynamic_cast<SERI::IComplexType*>(&object);
        if (complex == nullptr)
            return false;
        {
            SERI::CTextFileOutput output("SEW_PC_CARD/written.usd", SERI::CTextFileOutput::eCompactXml);
            output.streamObject(*complex);
        }
        text = mFiles.files["SEW_PC_CARD/written.usd"];
        return true;
    }
    std::string text;

private:
    SERI::CTestFileAccess& mFiles;
};

} // namespace USP::test

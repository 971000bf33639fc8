#pragma once

#include "persistence/sddi/cdevicecatalogreader.h"

#include <string>

namespace SDDWin32 {

// Reads an entry's file as a serialised object: a ".usd" file in compact
// XML, any other in the form its name's ending selects; an object that is
// not a complex type reads a compact-XML file as bytes.
class CWin32DeviceReader : public SDDI::CDeviceCatalogReader {
public:
    explicit CWin32DeviceReader(std::string fileName)
        : mFileName(std::move(fileName))
    {
    }

    const char* getClassName() const override { return "Win32DeviceReader"; }
    void describe(SERI::ISerContext& sink) override;
    bool read(SERI::ISerializable& object) override;

    const std::string& getFileName() const { return mFileName; }

private:
    std::string mFileName;
};

// Whether the name is a file's and not a container member's: a file on the
// card named with a "|" must not reach into the data folder's archives.
bool isFilePath(const std::string& fileName);

// The form an entry's file is read and written in.
int formOfEntry(const std::string& fileName);

} // namespace SDDWin32

#pragma once

#include "persistence/sddi/cdevicecatalogreader.h"

#include <string>

namespace SDDWin32 {

// Writes a serialised object into an entry's file, in the form the reader
// reads it in. The file is replaced only once the object is written whole.
class CWin32DeviceWriter : public SDDI::CDeviceCatalogWriter {
public:
    explicit CWin32DeviceWriter(std::string fileName)
        : mFileName(std::move(fileName))
    {
    }

    const char* getClassName() const override { return "Win32DeviceWriter"; }
    void describe(SERI::ISerContext& sink) override;
    bool write(SERI::ISerializable& object) override;

    const std::string& getFileName() const { return mFileName; }

private:
    std::string mFileName;
};

} // namespace SDDWin32

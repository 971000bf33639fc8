#pragma once

#include "persistence/sddi/cdevicecatalogreader.h"
#include "trace/seri/iserializable.h"

#include <memory>
#include <string>

namespace ADX {

// Told once whether the embroidery side read the design.
class IAdxEmmReaderDoneCallback {
public:
    virtual ~IAdxEmmReaderDoneCallback() = default;
    virtual void onReadFailed() = 0;
    virtual void onReadDone() = 0;
};

// The reader through which the embroidery side takes a design the PC sent.
// It reads from the design's bytes, taken from the frame on the service's
// thread, so any thread may read it. Released unread, it reports failure.
class CAdxEmmReader : public SDDI::CDeviceCatalogReader {
public:
    // The holder keeps the callback alive until the result is told.
    CAdxEmmReader(std::string design, IAdxEmmReaderDoneCallback* callback, std::shared_ptr<void> holder);
    ~CAdxEmmReader() override;

    const char* getClassName() const override { return ""; }
    // The target reads the design in byte-stream form; true.
    bool read(SERI::ISerializable& target) override;

private:
    std::string mDesign;
    IAdxEmmReaderDoneCallback* mDoneCallback;
    std::shared_ptr<void> mHolder;
};

} // namespace ADX

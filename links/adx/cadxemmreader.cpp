#include "links/adx/cadxemmreader.h"

#include "trace/seri/cstringbufferreader.h"
#include "trace/seri/ctextfileinput.h"
#include "trace/seri/ctextfileoutput.h"

namespace ADX {

CAdxEmmReader::CAdxEmmReader(std::string design, IAdxEmmReaderDoneCallback* callback, std::shared_ptr<void> holder)
    : mDesign(std::move(design))
    , mDoneCallback(callback)
    , mHolder(std::move(holder))
{
}

CAdxEmmReader::~CAdxEmmReader()
{
    if (mDoneCallback != nullptr)
        mDoneCallback->onReadFailed();
}

bool CAdxEmmReader::read(SERI::ISerializable& target)
{
    SERI::CTextFileInput::TReaderPtr reader(
        new SERI::CStringBufferReader(mDesign.data(), static_cast<std::int32_t>(mDesign.size())));
    SERI::CTextFileInput input(reader, SERI::CTextFileOutput::eByteStream);
    target.readFrom(input);
    if (IAdxEmmReaderDoneCallback* callback = mDoneCallback) {
        mDoneCallback = nullptr;
        callback->onReadDone();
    }
    return true;
}

} // namespace ADX

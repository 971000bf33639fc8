#pragma once

// For the sewing tests of the foot: what the main drive was told, one line
// per CMsgUMSMoveToWindow ("window soft direction rotations speed"), and a
// log of any other message class as lines the test chooses.

#include "drive/umsi/cmsgumsmovetowindow.h"
#include "messaging/msgi/ctypedmessage.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ASL::test {

template <class M> class CMessageLines : public MSGI::CTypedMsgReceiver<M> {
public:
    explicit CMessageLines(std::function<std::string(const M&)> format)
        : mFormat(std::move(format))
    {
    }
    void onMessage(const M& message) override { lines.push_back(mFormat(message)); }
    std::vector<std::string> take() { return std::exchange(lines, {}); }
    std::vector<std::string> lines;

private:
    std::function<std::string(const M&)> mFormat;
};

inline std::string moveLine(const UMSI::CMsgUMSMoveToWindow& m)
{
    return "'" + m.mWindowName + "' " + std::to_string(m.mSoftStop ? 1 : 0) + " " + std::to_string(m.mDirection) + " "
        + std::to_string(m.mRotations) + " " + std::to_string(m.mSpeed);
}

class CDriveLog : public CMessageLines<UMSI::CMsgUMSMoveToWindow> {
public:
    CDriveLog()
        : CMessageLines(&moveLine)
    {
    }
};

} // namespace ASL::test

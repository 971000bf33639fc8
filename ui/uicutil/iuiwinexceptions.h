#pragma once

#include "ui/uicutil/iuiwinmodelpopup.h"

namespace UICUtil {

class CUIModelExceptions;
class CUITraceLog;

// The exceptions popup: open while exceptions are pending; its layout also
// shows the recent trace lines.
class IUIWinExceptions : public IUIWinModelPopup {
public:
    explicit IUIWinExceptions(CUIModelExceptions* model);
    ~IUIWinExceptions() override;

    void modelChanged() override;
    CUITraceLog* getTraceLog() const { return mTraceLog; }

private:
    CUITraceLog* mTraceLog = nullptr;
};

} // namespace UICUtil

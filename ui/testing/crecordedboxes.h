#pragma once

// A message-box frame for tests: each box shown is logged, an entry box
// gets the text given and the answer.

#include "machine/testing/cmachinefixture.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "ui/uicutil/iuiwinmsgbox.h"

#include <cstdint>
#include <string>

namespace UIMRX::test {

// Logs each box shown ("box T text [parameter]"); an entry box gets the
// text given and the answer.
class CRecordedBoxes : public UICUtil::IUIWinMsgBox::IFactory {
public:
    explicit CRecordedBoxes(MachineTest::CLog& log)
        : mLog(log)
    {
    }
    std::int32_t createAndShow(std::int32_t type, const std::string& text, const PARI::CParameterPtr& value,
        UICUtil::IUIWinMsgBox**, const std::string&) override
    {
        mLog.add("box " + std::to_string(type) + (text.empty() ? "" : " " + text)
            + (value ? " " + std::to_string(value->getId()) : ""));
        if (value)
            value->setTempValue(new PARI::CVariant(typed));
        return answer;
    }
    std::string typed;
    std::int32_t answer = UICUtil::IUIWinMsgBox::kResultConfirmed;

private:
    MachineTest::CLog& mLog;
};

} // namespace UIMRX::test

#pragma once

#include "io/pfei/cmsgpfechangeitemvalue.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "ui/uici/iuisubapp.h"

#include <string>

namespace UICSim {

// The control panel's behaviour: a sub-application without screens of its
// own that runs on the UI thread beside the machine screen.
class CUISimulation : public UICI::IUISubApp,
                      public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                      public PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender {
public:
    static constexpr const char* kName = "CUISimulation";

    explicit CUISimulation(OMThread* thread = nullptr);
    ~CUISimulation() override;

    std::string getName() const override { return kName; }
    using PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender::send;
    void onMessage(const PARI::CMsgPARParameterChanged& message) override;

protected:
    void doInitialize(UICI::CUIConfirmationTokenPtr token) override;
    void doDeinitialize(UICI::CUIConfirmationTokenPtr token) override;
};

} // namespace UICSim

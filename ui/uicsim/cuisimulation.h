#pragma once

#include "io/pfei/cmsgpfechangeitemvalue.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "ui/uici/iuisubapp.h"

#include <memory>
#include <string>

namespace UICSim {

class CUICSimBobbinWinder;
class CUICSimSensor;
class CSimFabricObserver;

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
    // Makes the fabric observer, the bobbin winder and the feed dog's sensor.
    bool create() override;
    CUICSimBobbinWinder* getBobbinWinder() const { return mBobbinWinder.get(); }
    CSimFabricObserver* getFabricObserver() const { return mFabricObserver.get(); }
    using PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender::send;
    void onMessage(const PARI::CMsgPARParameterChanged& message) override;

protected:
    void doInitialize(UICI::CUIConfirmationTokenPtr token) override;
    void doDeinitialize(UICI::CUIConfirmationTokenPtr token) override;
    // Termination: the fabric observer, the winder and the sensors go.
    void terminateChildren() override;

private:
    std::unique_ptr<CSimFabricObserver> mFabricObserver;
    std::unique_ptr<CUICSimBobbinWinder> mBobbinWinder;
    std::unique_ptr<CUICSimSensor> mFeedDog;
    std::unique_ptr<CUICSimSensor> mBobbinWinderSwitch;
};

} // namespace UICSim

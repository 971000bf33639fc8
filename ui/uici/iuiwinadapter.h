#pragma once

#include "parameters/pari/cmsgparparameterchanged.h"
#include "ui/uici/cuiparameters.h"
#include "ui/uif/cuifpresentationmodel.h"
#include "ui/uif/iuifactioncb.h"

#include <cstdint>
#include <string>

namespace UICI {

// The base of the UI's windows: the close action that layouts bind to the
// close buttons and the window's parameter adapters.
class IUIWinAdapter {
public:
    // Closes its window adapter.
    class CUIActionClose : public UIF::IUIFActionCB {
    public:
        explicit CUIActionClose(IUIWinAdapter* adapter)
            : mAdapter(adapter)
        {
        }
        void execute(UIF::CUIFWidget* widget) override;
        // A widget may hold the action longer than its window lives.
        void detach() { mAdapter = nullptr; }

    private:
        IUIWinAdapter* mAdapter;
    };

    // Visible exactly while the welcome text is the model's text, byte for
    // byte: debug widgets show with "DEBUG".
    class CUIModelCheatVisible : public UIF::CUIFPresentationModel,
                                 public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
    public:
        // Listens to the welcome text on the calling thread.
        explicit CUIModelCheatVisible(std::string text);
        bool isVisible() override;
        void onMessage(const PARI::CMsgPARParameterChanged& message) override;

    private:
        std::string mText;
    };

    IUIWinAdapter();
    virtual ~IUIWinAdapter();
    IUIWinAdapter(const IUIWinAdapter&) = delete;
    IUIWinAdapter& operator=(const IUIWinAdapter&) = delete;

    virtual void close() = 0;
    // From the window's own parameters, made on first use.
    virtual CUIParamAdapter* getParamAdapter(std::int32_t id);
    // The window's own parameters, made on first use.
    CUIParameters* getParameters();

    CUIActionClose* getCloseAction() const { return mCloseAction; }
    static CUIModelCheatVisible* createDebugVisibleModel();

private:
    CUIActionClose* mCloseAction = nullptr;
    CUIParameters* mParameters = nullptr;
};

} // namespace UICI

#pragma once

#include "ui/uicsew/iuicsewwinsolvaro.h"
#include "ui/uimrx/iscreenbinder.h"

#include <map>
#include <string>

namespace UICSew {
class CUICSewSolvaro;
}

namespace UIMRX {

// The fabric and technique advice window: the generated layout over the
// advice model, run modally by the base. Every opening builds a new tree;
// the window object lives for one modal run. UI thread.
class CUICSewWinSolvaro : public TWindowBinder<UICSew::IUICSewWinSolvaro> {
public:
    // Makes a window for each request, shows it and destroys it once the
    // modal run has ended. The sewing frame installs one while it is
    // initialised.
    class CFactory : public UICSew::IUICSewWinSolvaro::IFactory {
    public:
        ~CFactory() override = default;
        void create(UICSew::CUICSewSolvaro* advice) override { createWindow(advice); }
        virtual void createWindow(UICSew::CUICSewSolvaro* advice);
    };

    explicit CUICSewWinSolvaro(UICSew::CUICSewSolvaro* advice);
    ~CUICSewWinSolvaro() override;

    UIF::CUIFWidget* buildLayout() override;
    // The shown tree is hidden before its destruction is posted, so that
    // its hide callbacks (the help pages' knob mappings) run while the
    // widgets they name still exist.
    void close() override;

    UIF::CUIFPresentationModel* getBoundModel(std::int32_t binding) override;
    UIF::CUIFValueModel* getBoundValueModel(std::int32_t binding) override;
    UIF::IUIFActionCB* getBoundAction(std::int32_t binding) override;
    // The advised value of the parameter under the chosen technique.
    UICI::CUIParamAdapter* getBoundParamAdapter(std::int32_t id) override;
    void keepBuilt(const char* name, UIF::CUIFWidget* widget) override;

    // A widget of the open tree by its table name; none once it is gone.
    UIF::CUIFWidget* findBuilt(const std::string& name) const;
    const std::map<std::string, UIF::CUIFWidget*>& getBuiltWidgets() const { return mBuilt; }

private:
    std::map<std::string, UIF::CUIFWidget*> mBuilt;
};

} // namespace UIMRX

#pragma once

// For tests only: a main application whose knob map writes down what its
// actions do when they run ("push 1 on 14 0/0", "pop 1 of push ...").

#include "ui/uici/cuiparamadapter.h"
#include "ui/uici/imiemapaction.h"
#include "ui/uici/iuiaction.h"
#include "ui/uici/iuimainapp.h"
#include "ui/uif/cuifvaluemodel.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace UIMRX::test {

class CKnobApp : public UICI::IUIMainApp, public UICI::IMIEMapAction {
public:
    class CRecord : public UICI::IUIAction {
    public:
        CRecord(std::vector<std::string>& log, std::string text)
            : mLog(log)
            , mText(std::move(text))
        {
        }
        void doAction(UICI::CUIConfirmationTokenPtr) override { mLog.push_back(mText); }
        const std::string& text() const { return mText; }

    private:
        std::vector<std::string>& mLog;
        std::string mText;
    };
    using IUIMainApp::IUIMainApp;
    ~CKnobApp() override
    {
        for (UIF::IUIFReferenceCounted* held : mHeld)
            held->release();
    }
    void doInitialize(UICI::CUIConfirmationTokenPtr) override {}
    UICI::IUISubApp* getSubApp(std::int32_t, std::int32_t) override { return nullptr; }
    UICI::IMIEMapAction* getEncoderMapping() override { return this; }
    UICI::IUIAction* popAction(std::int16_t code) override { return record("pop " + std::to_string(code)); }
    // The action is kept, with its knob and value per turn, in pushes.
    UICI::IUIAction* pushAction(std::int16_t code, UIF::IUIFActionCB* action, float perRotation) override
    {
        if (action != nullptr)
            hold(action);
        pushes.push_back({ code, action, perRotation });
        return new CPushRecord(*this, pushes.back());
    }
    UICI::IUIAction* pushNullAction(std::int16_t) override { return record("push none"); }
    UICI::IUIAction* pushParamAction(std::int16_t code, UICI::CUIParamAdapter* adapter, float degrees, float step) override
    {
        hold(adapter);
        return record("push " + std::to_string(code) + " on " + std::to_string(adapter->getParameterId()) + " "
            + std::to_string(static_cast<int>(degrees)) + "/" + std::to_string(static_cast<int>(step)));
    }
    // The model is kept, the newest last, for the test to turn by hand.
    UICI::IUIAction* pushValueAction(std::int16_t code, UIF::CUIFValueModel* model, float degrees, float step) override
    {
        hold(model);
        values.push_back(model);
        return record("push " + std::to_string(code) + " value " + std::to_string(static_cast<int>(degrees)) + "/"
            + std::to_string(static_cast<int>(step)));
    }
    UICI::IUIAction* popPushAction(std::int16_t code, UICI::IUIAction* push) override
    {
        return record("pop " + std::to_string(code) + " of " + dynamic_cast<CRecord*>(push)->text());
    }
    struct SPush {
        std::int16_t code;
        UIF::IUIFActionCB* action;
        float perRotation;
    };
    std::vector<std::string> log;
    // The pushes of actions as they run (a show's), in order.
    std::vector<SPush> ran;
    std::vector<UIF::CUIFValueModel*> values;
    std::vector<SPush> pushes;

private:
    class CPushRecord : public CRecord {
    public:
        CPushRecord(CKnobApp& app, SPush push)
            : CRecord(app.log, "push")
            , mApp(app)
            , mPush(push)
        {
        }
        void doAction(UICI::CUIConfirmationTokenPtr token) override
        {
            CRecord::doAction(token);
            mApp.ran.push_back(mPush);
        }

    private:
        CKnobApp& mApp;
        SPush mPush;
    };
    // Held as a push action of the map holds it.
    void hold(UIF::IUIFReferenceCounted* held)
    {
        held->addRef();
        mHeld.push_back(held);
    }
    UICI::IUIAction* record(std::string text) { return new CRecord(log, std::move(text)); }
    std::vector<UIF::IUIFReferenceCounted*> mHeld;
};

} // namespace UIMRX::test

#pragma once

#include "machine/vfm/ivirtualfunctioncb.h"
#include "messaging/msgi/cmsgtimer.h"
#include "ui/uici/iuiaction.h"
#include "ui/uici/iuireactive.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace VFM {
class CKeyCodeHandler;
}

namespace UICUtil {

// Binds virtual key functions to UI actions: fixed bindings, bindings that
// repeat while their key is held, and per-function stacks whose top
// binding alone is served. Bindings live from initialize to deinitialize.
// UI thread only.
class CUIVFMActionDelegator : public UICI::IUIReactive, public MSGI::CMsgTimer::CMsgTimerReceiver {
public:
    static constexpr std::uint32_t kTickMs = 100;
    // The sub-mode in which only kPassingFunction reaches the actions.
    static constexpr std::int32_t kRestrictedSubMode = 185;
    static constexpr std::uint16_t kPassingFunction = 41;

    class CActionDelegator;

    // The registrations at the delegator's handler, per function in
    // registration order. The handler lets only a function's last callback
    // leave, so one below it is taken out by lifting those above it and
    // registering them again.
    class CRegistrar {
    public:
        explicit CRegistrar(VFM::CKeyCodeHandler* handler)
            : mHandler(handler)
        {
        }
        void add(std::uint16_t functionId, VFM::IVirtualFunctionCB* callback);
        void remove(std::uint16_t functionId, VFM::IVirtualFunctionCB* callback);

    private:
        VFM::CKeyCodeHandler* mHandler;
        std::map<std::uint16_t, std::vector<VFM::IVirtualFunctionCB*>> mOrder;
    };

    // One function id of a binding, registered at the handler while it
    // exists.
    class CVirtualFunctionAdapter : public VFM::IVirtualFunctionCB {
    public:
        CVirtualFunctionAdapter(CRegistrar* registrar, std::uint16_t functionId, CActionDelegator& binding);
        ~CVirtualFunctionAdapter() override;
        CVirtualFunctionAdapter(const CVirtualFunctionAdapter&) = delete;
        CVirtualFunctionAdapter& operator=(const CVirtualFunctionAdapter&) = delete;
        void onVirtualFunction() override;

    private:
        CRegistrar* mRegistrar;
        std::uint16_t mFunctionId;
        CActionDelegator& mBinding;
    };

    // One binding: its action (one reference), its function ids and, when
    // it repeats, its period and countdown.
    class CActionDelegator {
    public:
        CActionDelegator(CRegistrar* registrar, std::uint16_t pressId, UICI::IUIAction* action,
            std::uint32_t repeatMs = 0, std::uint16_t releaseId = 0);
        ~CActionDelegator();
        CActionDelegator(const CActionDelegator&) = delete;
        CActionDelegator& operator=(const CActionDelegator&) = delete;

        void onFunction(std::uint16_t functionId);
        void onTick();
        void setEnabled(bool enabled) { mEnabled = enabled; }
        bool isEnabled() const { return mEnabled; }
        bool isRepeating() const { return mRepeatMs != 0; }
        std::uint16_t getPressId() const { return mPressId; }
        std::uint32_t getCountdown() const { return mCountdown; }

    private:
        void run();

        bool mEnabled = true;
        std::uint32_t mRepeatMs;
        std::uint32_t mCountdown = 0;
        std::uint16_t mPressId;
        std::uint16_t mReleaseId;
        std::vector<std::unique_ptr<CVirtualFunctionAdapter>> mAdapters;
        UICI::IUIAction* mAction = nullptr;
    };

    // The bindings pushed for one function id; the top alone is enabled.
    class CActionDelegatorStack {
    public:
        CActionDelegatorStack(CRegistrar* registrar, std::uint16_t functionId);
        void push(UICI::IUIAction* action);
        void pop();
        bool isEmpty() const { return mBindings.empty(); }
        CActionDelegator* top() const { return mBindings.empty() ? nullptr : mBindings.back().get(); }

    private:
        CRegistrar* mRegistrar;
        std::uint16_t mFunctionId;
        std::vector<std::unique_ptr<CActionDelegator>> mBindings;
    };

    class CActionPushAction : public UICI::IUIAction {
    public:
        CActionPushAction(CUIVFMActionDelegator* delegator, std::uint16_t functionId, UICI::IUIAction* action);
        ~CActionPushAction() override;
        void doAction(UICI::CUIConfirmationTokenPtr token) override;

    private:
        CUIVFMActionDelegator* mDelegator;
        std::uint16_t mFunctionId;
        UICI::IUIAction* mAction = nullptr;
    };

    class CActionPopAction : public UICI::IUIAction {
    public:
        CActionPopAction(CUIVFMActionDelegator* delegator, std::uint16_t functionId);
        void doAction(UICI::CUIConfirmationTokenPtr token) override;

    private:
        CUIVFMActionDelegator* mDelegator;
        std::uint16_t mFunctionId;
    };

    explicit CUIVFMActionDelegator(OMThread* thread = nullptr);
    ~CUIVFMActionDelegator() override;

    // Returns the number of fixed bindings.
    std::size_t addAction(std::uint16_t functionId, UICI::IUIAction* action);
    void addRepeatAction(
        std::uint16_t pressId, std::uint16_t releaseId, std::uint32_t repeatMs, UICI::IUIAction* action);
    void removeActions(std::uint16_t functionId);
    void setActionsEnabled(bool enabled);
    void pushAction(std::uint16_t functionId, UICI::IUIAction* action);
    void popAction(std::uint16_t functionId);
    // New actions, not yet referenced.
    UICI::IUIAction* createPushAction(std::uint16_t functionId, UICI::IUIAction* action);
    UICI::IUIAction* createPopAction(std::uint16_t functionId);

    bool create() override;
    bool startBehavior(OMThread* thread) override;
    using UICI::IUIReactive::startBehavior;

    void onMessage(const MSGI::CMsgTimer& message) override;

    VFM::CKeyCodeHandler* getKeyCodeHandler() const { return mHandler.get(); }
    std::size_t getActionCount() const { return mBindings.size(); }
    std::size_t getStackCount() const { return mStacks.size(); }

protected:
    void doInitialize(UICI::CUIConfirmationTokenPtr token) override;
    void doDeinitialize(UICI::CUIConfirmationTokenPtr token) override;
    void terminateChildren() override;

private:
    void dropBindings();

    std::unique_ptr<VFM::CKeyCodeHandler> mHandler;
    std::unique_ptr<CRegistrar> mRegistrar;
    std::vector<std::unique_ptr<CActionDelegator>> mBindings;
    std::map<std::uint16_t, std::unique_ptr<CActionDelegatorStack>> mStacks;
};

} // namespace UICUtil

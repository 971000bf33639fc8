#pragma once

#include "machine/miei/cmsgmieencodervaluechanged.h"
#include "oxf/OMEvent.h"
#include "ui/uici/iuiaction.h"
#include "ui/uici/iuireactive.h"
#include "ui/uici/imiemapaction.h"
#include "ui/uif/cuifmodelcb.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace UICI {
class CUIParamAdapter;
}

namespace UIF {
class CUIFValueModel;
}

namespace UICUtil {

// The UI service of one manual increment encoder: turns are collected until
// the knob rests for 50 ms, then applied once to the binding on top of the
// knob's stack, while the service is started. Layouts push and pop
// bindings through CMIEMapAction. UI thread only.
class CUIManualIncrementEncoder : public UICI::IUIReactive,
                                  public MIEI::CMsgMIEEncoderValueChanged::CMsgMIEEncoderValueChangedReceiver {
public:
    static constexpr std::uint32_t kSettleMs = 50;
    // Turns are dropped while this many knob events are in flight.
    static constexpr std::int32_t kEventsInFlightLimit = 10;

    // An action bound by pushAction that wants to know the increment: it is
    // told just before its doAction, which runs without a token.
    class IIncrementCB {
    public:
        virtual ~IIncrementCB() = default;
        virtual void onIncrement(float increment) = 0;
    };

    // A binding: an action with the value change of one full turn, or
    // nothing.
    class CActionItem {
    public:
        CActionItem(UIF::IUIFActionCB* action, float perRotation);
        virtual ~CActionItem();
        CActionItem(const CActionItem&) = delete;
        CActionItem& operator=(const CActionItem&) = delete;
        virtual void execute(float increment);
        float getPerRotation() const { return mPerRotation; }
        // Unique among all bindings made, so a pop finds its own push's.
        std::uint64_t getSerial() const { return mSerial; }

    protected:
        float mPerRotation;
        std::uint64_t mSerial;
        UIF::IUIFActionCB* mAction = nullptr;
    };

    // A binding over a value range: its per-rotation value follows the
    // range, and it carries the rounding rest to the next turn.
    class CActionIncrementRange : public CActionItem, public UIF::CUIFModelCB {
    public:
        CActionIncrementRange(float degrees, float step);

    protected:
        // Sign, degrees and step again from the given ones, and the value
        // change of a full turn over the range.
        void computePerRotation(float minimum, float maximum);

        float mDegrees;
        float mSign = 1.0F;
        float mRemainder = 0.0F;
        float mStep;

    private:
        float mGivenDegrees;
        float mGivenStep;
    };

    // Changes a parameter through its adapter (one reference, listened to).
    class CActionIncrementParam : public CActionIncrementRange {
    public:
        CActionIncrementParam(UICI::CUIParamAdapter* adapter, float degrees, float step);
        ~CActionIncrementParam() override;
        void execute(float increment) override;
        void modelChanged() override;

    private:
        bool mRereadValue = true;
        float mLastValue = 0.0F;
        UICI::CUIParamAdapter* mAdapter = nullptr;
    };

    // Changes a value model (one reference, listened to) within its range.
    class CActionIncrementValue : public CActionIncrementRange {
    public:
        CActionIncrementValue(UIF::CUIFValueModel* model, float degrees, float step);
        ~CActionIncrementValue() override;
        void execute(float increment) override;
        void modelChanged() override;

    private:
        UIF::CUIFValueModel* mModel = nullptr;
    };

    // The map through which layouts bind the knobs; it serves the knob
    // services added to it.
    class CMIEMapAction : public UICI::IUIThing, public UICI::IMIEMapAction {
    public:
        // Knob code and map (asserted present) of every map action.
        class CAction : public UICI::IUIAction {
        public:
            CAction(std::int16_t code, CMIEMapAction* map);
            void doAction(UICI::CUIConfirmationTokenPtr token) override;

            // The binding this action pushed last, 0 when none is up.
            std::uint64_t getPushed() const { return mPushed; }
            void forgetPushed() { mPushed = 0; }

        protected:
            // With the knob service of the action's code.
            virtual void apply(CUIManualIncrementEncoder& encoder) = 0;
            // Pushes the binding and remembers it for its own pop.
            void pushItem(CUIManualIncrementEncoder& encoder, std::unique_ptr<CActionItem> item);

        private:
            std::int16_t mCode;
            CMIEMapAction* mMap;
            std::uint64_t mPushed = 0;
        };

        // Removes the binding its push action made (one reference held).
        class CActionPopPushAction : public CAction {
        public:
            CActionPopPushAction(std::int16_t code, CMIEMapAction* map, CAction* push);
            ~CActionPopPushAction() override;

        protected:
            void apply(CUIManualIncrementEncoder& encoder) override;

        private:
            CAction* mPush = nullptr;
        };

        class CActionPopAction : public CAction {
        public:
            using CAction::CAction;

        protected:
            void apply(CUIManualIncrementEncoder& encoder) override;
        };

        class CActionPushAction : public CAction {
        public:
            CActionPushAction(std::int16_t code, CMIEMapAction* map, UIF::IUIFActionCB* action, float perRotation);
            ~CActionPushAction() override;

        protected:
            void apply(CUIManualIncrementEncoder& encoder) override;

        private:
            UIF::IUIFActionCB* mAction = nullptr;
            float mPerRotation;
        };

        class CActionPushNULLAction : public CAction {
        public:
            using CAction::CAction;

        protected:
            void apply(CUIManualIncrementEncoder& encoder) override;
        };

        class CActionPushParamAction : public CAction {
        public:
            CActionPushParamAction(
                std::int16_t code, CMIEMapAction* map, UICI::CUIParamAdapter* adapter, float degrees, float step);
            ~CActionPushParamAction() override;

        protected:
            void apply(CUIManualIncrementEncoder& encoder) override;

        private:
            UICI::CUIParamAdapter* mAdapter = nullptr;
            float mDegrees;
            float mStep;
        };

        class CActionPushValueAction : public CAction {
        public:
            CActionPushValueAction(
                std::int16_t code, CMIEMapAction* map, UIF::CUIFValueModel* model, float degrees, float step);
            ~CActionPushValueAction() override;

        protected:
            void apply(CUIManualIncrementEncoder& encoder) override;

        private:
            UIF::CUIFValueModel* mModel = nullptr;
            float mDegrees;
            float mStep;
        };

        CMIEMapAction();
        ~CMIEMapAction() override;
        CMIEMapAction(const CMIEMapAction&) = delete;
        CMIEMapAction& operator=(const CMIEMapAction&) = delete;
        // Whether the map still lives: the layouts' actions outlive it.
        static bool isAlive(const CMIEMapAction* map);

        // New actions, not yet referenced.
        UICI::IUIAction* popAction(std::int16_t code) override;
        UICI::IUIAction* pushAction(std::int16_t code, UIF::IUIFActionCB* action, float perRotation) override;
        UICI::IUIAction* pushNullAction(std::int16_t code) override;
        UICI::IUIAction* pushParamAction(
            std::int16_t code, UICI::CUIParamAdapter* adapter, float degrees, float step) override;
        UICI::IUIAction* pushValueAction(
            std::int16_t code, UIF::CUIFValueModel* model, float degrees, float step) override;
        UICI::IUIAction* popPushAction(std::int16_t code, UICI::IUIAction* push) override;

        // Once each.
        void addEncoder(CUIManualIncrementEncoder* encoder);
        void removeEncoder(CUIManualIncrementEncoder* encoder);
        CUIManualIncrementEncoder* findEncoder(std::int16_t code) const;

        // Terminates the thing and deletes the map.
        void terminate() override;

    private:
        std::vector<CUIManualIncrementEncoder*> mEncoders;
    };

    CUIManualIncrementEncoder(std::uint16_t encoderCode, OMThread* thread = nullptr);
    ~CUIManualIncrementEncoder() override;

    // The stack of the knob's bindings; the last pushed serves.
    void push(std::unique_ptr<CActionItem> item);
    void pop();
    // Takes out the binding of the serial wherever it sits; nothing without it.
    void remove(std::uint64_t serial);
    std::size_t getBindingCount() const { return mBindings.size(); }
    std::uint16_t getEncoderCode() const { return mEncoderCode; }

    void onMessage(const MIEI::CMsgMIEEncoderValueChanged& message) override;

protected:
    void doInitialize(UICI::CUIConfirmationTokenPtr token) override;
    void doDeinitialize(UICI::CUIConfirmationTokenPtr token) override;
    bool handleReadyEvent(OMEvent& event) override;

private:
    // The chart's two inner states.
    enum class EState { eIdle, eValueChanged };
    void enterIdle();
    void enterValueChanged();
    void exitValueChanged();
    void applyTotal();

    EState mState = EState::eIdle;
    std::int32_t mTotal = 0;
    std::deque<std::unique_ptr<CActionItem>> mBindings;
    float mTicksPerRotation = 1.0F;
    std::uint16_t mEncoderCode;
    OMTimeoutHandle mSettle;
};

} // namespace UICUtil

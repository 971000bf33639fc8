#pragma once

#include "parameters/pari/cmsgparchangeparameter.h"
#include "swc/swc/coutoperation.h"

#include <cstdint>

namespace SWC {

// The machine-setting outputs: the processor's machine settings become
// machine actions (speed restriction, tension, pressure, shifters, feed
// dog) and tool texts.

// The maximum speed becomes the main drive's speed restriction, never
// above the parameter's own maximum; in combination mode the combination's
// speed is published.
class COutOpSewingSpeed : public COutOperation {
public:
    using COutOperation::COutOperation;
    void adjustParameter(PARI::CParameterPtr& parameter) override;
    void onCLChangeRange(PARI::PARAM_ID key) override { publishAdjusted(key); }
    void onCLChangeScope(PARI::PARAM_ID key) override { publishAdjusted(key); }
    void onCLChangeValue(PARI::PARAM_ID key) override { publishAdjusted(key); }
    void onCLEnterScope(PARI::PARAM_ID key) override { publishAdjusted(key); }
    void onCLExitScope(PARI::PARAM_ID key) override;
    void onScopeLeft() override;

    std::int32_t getLastRestriction() const { return mLastRestriction; }

private:
    // False without a control link.
    bool publishAdjusted(PARI::PARAM_ID key);

    // 0 while none is set.
    std::int32_t mLastRestriction = 0;
};

class COutOpSewingToolNotification : public COutOperation {
public:
    using COutOperation::COutOperation;
    void onCLChangeRange(PARI::PARAM_ID) override {}
    void onCLChangeScope(PARI::PARAM_ID key) override { recommend(key); }
    void onCLChangeValue(PARI::PARAM_ID key) override { recommend(key); }
    void onCLEnterScope(PARI::PARAM_ID key) override { recommend(key); }
    void onCLExitScope(PARI::PARAM_ID key) override { publishTools(key); }
    void onSOChangeRange(PARI::PARAM_ID key) override { recommend(key); }
    void onSOChangeScope(PARI::PARAM_ID key) override { publishTools(key); }
    void onSOChangeValue(PARI::PARAM_ID key) override { publishTools(key); }
    void onSOEnterScope(PARI::PARAM_ID key) override { publishTools(key); }
    void onSOExitScope(PARI::PARAM_ID key) override { recommend(key); }

private:
    // The foot recommendation, and the length-measurement foot's chance.
    void recommend(PARI::PARAM_ID key);
    // The tool text of the key, filtered by the machine's feet.
    void publishTools(PARI::PARAM_ID key);
};

// The worker re-reads the tension; the tension is republished from the
// processor.
class COutOpThreadTension : public COutOperation {
public:
    using COutOperation::COutOperation;
    void onCLChangeRange(PARI::PARAM_ID) override { update(); }
    void onCLChangeScope(PARI::PARAM_ID) override { update(); }
    void onCLChangeValue(PARI::PARAM_ID) override { update(); }
    void onCLEnterScope(PARI::PARAM_ID) override { update(); }
    void onCLExitScope(PARI::PARAM_ID key) override;

private:
    void update();
};

class COutOpThreadTensionStrategy : public COutOperation {
public:
    using COutOperation::COutOperation;
    void onSOChangeScope(PARI::PARAM_ID key) override;
    void onSOChangeValue(PARI::PARAM_ID key) override;
    void onSOEnterScope(PARI::PARAM_ID key) override;
    void onSOExitScope(PARI::PARAM_ID key) override;

protected:
    virtual void select(PARI::PARAM_ID key);
};

class COutOpThreadTensionStrategyDirectionalSewing : public COutOpThreadTensionStrategy {
public:
    using COutOpThreadTensionStrategy::COutOpThreadTensionStrategy;

protected:
    void select(PARI::PARAM_ID key) override;
};

// The worker gets the pressure in force; the parameter it came from is
// published.
class COutOpPresserFootPressure : public COutOperation {
public:
    using COutOperation::COutOperation;
    void onCLChangeRange(PARI::PARAM_ID key) override;
    void onCLChangeScope(PARI::PARAM_ID key) override;
    void onCLChangeValue(PARI::PARAM_ID key) override;
    void onCLEnterScope(PARI::PARAM_ID key) override;

private:
    // False when neither pressure had a value.
    bool applyPressure();
};

class COutOpDedicatedPresserFootPressure : public COutOperation {
public:
    using COutOperation::COutOperation;
    void onCLChangeRange(PARI::PARAM_ID key) override;
    void onCLChangeScope(PARI::PARAM_ID key) override;
    void onCLChangeValue(PARI::PARAM_ID key) override;
    void onCLEnterScope(PARI::PARAM_ID key) override;

private:
    void pressureStep();
};

// While the pattern needs the feed dog inactive it is asked to go down.
class COutOpPatternNeedsFeedDogInactive : public COutOperation {
public:
    using COutOperation::COutOperation;
    void onSOChangeScope(PARI::PARAM_ID key) override { followOutput(key); }
    void onSOChangeValue(PARI::PARAM_ID key) override { followOutput(key); }
    void onSOEnterScope(PARI::PARAM_ID key) override { followOutput(key); }
    void onSOExitScope(PARI::PARAM_ID key) override;

private:
    void followOutput(PARI::PARAM_ID key);

    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender mSender;
};

class COutOpUpperFeedY : public COutOperation {
public:
    using COutOperation::COutOperation;
    void onCLChangeRange(PARI::PARAM_ID key) override;
    void onCLChangeScope(PARI::PARAM_ID key) override;
    void onCLChangeValue(PARI::PARAM_ID key) override;
    void onCLEnterScope(PARI::PARAM_ID key) override;
};

} // namespace SWC

#pragma once

#include "frame/symi/csystemmodefilter.h"
#include "machine/maci/cmodereceivers.h"
#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>
#include <memory>
#include <string>

namespace MACI {

// Succeeds when (or as soon as, within TimeoutMs) the system mode is in the
// mode set, or with Reversed when it is not; TimeoutMs 0 decides at once,
// below 0 waits without limit. The set is read when the command joins its
// session.
template <class Derived, bool Reversed> class CCmdMACCheckMode : public CMDI::CTypedCmd<Derived>, public IModeListener {
public:
    // Not "attributes": the table is this class's, for both kinds.
    static auto table()
    {
        return std::make_tuple(CMDI::attribute("TimeoutMs", &CCmdMACCheckMode::mTimeoutMs),
            CMDI::attribute("RunMode", &CCmdMACCheckMode::mRunMode),
            CMDI::attribute("SubMode", &CCmdMACCheckMode::mSubMode));
    }
    void describe(SERI::ISerContext& sink) override { CMDI::detail::describeCommandAttributes(sink, *this, table()); }

    void onSessionSet() override
    {
        mSet = SYMI::CSystemModeFilter();
        mSet.setRunModes(mRunMode);
        mSet.setSubModes(mSubMode);
    }
    void doExecute() override;
    void onTimeout() override { this->notifyFailed(); }
    void onModeChanged(std::int32_t runMode, std::int32_t subMode) override
    {
        if (this->isRunning() && matches(runMode, subMode))
            this->notifySuccessful();
    }

    std::int32_t mTimeoutMs = 0;
    std::string mRunMode;
    std::string mSubMode;

private:
    bool matches(std::int32_t runMode, std::int32_t subMode) const;

    SYMI::CSystemModeFilter mSet;
    std::unique_ptr<CModeReceiver> mReceiver;
};

class CCmdMACCheckSystemMode : public CCmdMACCheckMode<CCmdMACCheckSystemMode, false> {
public:
    ZEL_COMMAND(CCmdMACCheckSystemMode)
};

class CCmdMACCheckNotSystemMode : public CCmdMACCheckMode<CCmdMACCheckNotSystemMode, true> {
public:
    ZEL_COMMAND(CCmdMACCheckNotSystemMode)
};

// Writes 1 into the session variable when the system mode is in the set,
// else 0, and succeeds; Permanent writes it again at every announced mode
// until the command is cancelled.
class CCmdMACCheckSystemModeToVariable : public CMDI::CTypedCmd<CCmdMACCheckSystemModeToVariable>,
                                         public IModeListener {
public:
    ZEL_COMMAND(CCmdMACCheckSystemModeToVariable)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("RunMode", &CCmdMACCheckSystemModeToVariable::mRunMode),
            CMDI::attribute("SubMode", &CCmdMACCheckSystemModeToVariable::mSubMode),
            CMDI::attribute("Variable", &CCmdMACCheckSystemModeToVariable::mVariable),
            CMDI::attribute("Permanent", &CCmdMACCheckSystemModeToVariable::mPermanent));
    }

    void onSessionSet() override;
    void doExecute() override;
    void onCancel() override { mReceiver.reset(); }
    void onModeChanged(std::int32_t runMode, std::int32_t subMode) override;

    std::string mRunMode;
    std::string mSubMode;
    std::string mVariable;
    bool mPermanent = false;

private:
    void write(std::int32_t runMode, std::int32_t subMode);

    SYMI::CSystemModeFilter mSet;
    std::unique_ptr<CModeReceiver> mReceiver;
};

// Succeeds when the system manager has a subsystem of the Name.
class CCmdMACCheckSubSystemRegistered : public CMDI::CTypedCmd<CCmdMACCheckSubSystemRegistered> {
public:
    ZEL_COMMAND(CCmdMACCheckSubSystemRegistered)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("Name", &CCmdMACCheckSubSystemRegistered::mName));
    }

    void doExecute() override;

    std::string mName;
};

} // namespace MACI

#pragma once

#include "machine/maci/cmsgmacpreparemodechange.h"
#include "machine/maci/cmsgmacrequestedsystemmodenotset.h"
#include "machine/maci/cmsgmacsystemdocalibrate.h"
#include "machine/maci/cmsgmacsystemmodechanged.h"

#include <cstdint>

namespace MACI {

// What a script command hears of the mode messages. Its receivers are made
// on the session's thread, so the handlers run there; the command acts only
// while it runs.
class IModeListener {
public:
    virtual ~IModeListener() = default;
    virtual void onModeChanged(std::int32_t runMode, std::int32_t subMode) = 0;
    virtual void onModeRefused(std::int32_t /*runMode*/, std::int32_t /*subMode*/) {}
};

class CModeReceiver : public CMsgMACSystemModeChanged::Receiver, public CMsgMACRequestedSystemModeNotSet::Receiver {
public:
    explicit CModeReceiver(IModeListener& listener)
        : mListener(listener)
    {
    }
    void onMessage(const CMsgMACSystemModeChanged& message) override
    {
        mListener.onModeChanged(message.mRunMode, message.mSubMode);
    }
    void onMessage(const CMsgMACRequestedSystemModeNotSet& message) override
    {
        mListener.onModeRefused(message.mRunMode, message.mSubMode);
    }

private:
    IModeListener& mListener;
};

class IPrepareModeChangeListener {
public:
    virtual ~IPrepareModeChangeListener() = default;
    virtual void onPrepareModeChange(const CMsgMACPrepareModeChange& message) = 0;
};

class CPrepareModeChangeReceiver : public CMsgMACPrepareModeChange::Receiver {
public:
    explicit CPrepareModeChangeReceiver(IPrepareModeChangeListener& listener)
        : mListener(listener)
    {
    }
    void onMessage(const CMsgMACPrepareModeChange& message) override { mListener.onPrepareModeChange(message); }

private:
    IPrepareModeChangeListener& mListener;
};

} // namespace MACI

#pragma once

// The parameter script commands that keep values aside and bring them back:
// push and pop of published values within a session, and the announcement
// of a stored parameter set.

#include "messaging/cmdi/icmdcontext.h"
#include "parameters/pari/cparametercmd.h"

#include <list>
#include <string>

namespace PARI {

// Push: keeps the published value of the parameter aside. Pop: asks the
// owner for the first value kept of that parameter and forgets it. Every
// push and pop of one session shares one store.
class CCmdPARPushPopParameter : public CParameterCmd<CCmdPARPushPopParameter> {
public:
    ZEL_COMMAND(CCmdPARPushPopParameter)

    // The session's store of pushed values, oldest first; an entry is null
    // for a parameter that was not published when pushed.
    class CContext : public CMDI::ICmdContext, public CMsgPARChangeParameter::CMsgPARChangeParameterSender {
    public:
        std::list<CParameterPtr>& getValues() { return mValues; }

    private:
        std::list<CParameterPtr> mValues;
    };

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("ParamName", &CCmdPARPushPopParameter::mName),
            CMDI::attribute("Push", &CCmdPARPushPopParameter::mPush));
    }

    void readFrom(SERI::IInputStreamer& streamer) override;
    void writeTo(SERI::IOutputStreamer& streamer) override { writeNamed(streamer, mName, nullptr); }
    void doExecute() override;

    std::string mName;
    bool mPush = true;
};

// Loads the stored parameter set Name and announces each of its members.
// The session's thread waits while the set loads.
class CCmdPARSendParamSet : public CMDI::CTypedCmd<CCmdPARSendParamSet>,
                            public CMsgPARParameterChanged::CMsgPARParameterChangedSender {
public:
    ZEL_COMMAND(CCmdPARSendParamSet)

    static auto attributes() { return std::make_tuple(CMDI::attribute("Name", &CCmdPARSendParamSet::mName)); }

    void doExecute() override;

    std::string mName;
};

} // namespace PARI

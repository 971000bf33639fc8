#pragma once

#include "usp/usp/ioperand.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace SERI {
class IInputStreamer;
class ISerContext;
} // namespace SERI

namespace USP {

// The operand that stands for one live parameter: its value is the
// parameter's effective value at the moment of asking, and it tells its
// observers when the processor has changed that parameter. A control link
// exists only at run time and has no stored form.
class CControlLink : public IOperand {
public:
    CControlLink() = default;
    // Shares the parameter.
    explicit CControlLink(const PARI::CParameterPtr& parameter);
    ~CControlLink() override;

    const char* getClassName() const override;
    // Writing a link is a fault of the program: an Error line and an
    // assertion report; nothing is described.
    void describe(SERI::ISerContext& sink) override;
    // A stored form that names a link is outside data that is wrong: an
    // Error line and a format error of the stream, so that the reader drops
    // the operand.
    void readFrom(SERI::IInputStreamer& streamer) override;

    // Each observer once, at the end of the list; not owned.
    void addControlLinkObserver(IControlLinkObserver* observer) override;
    bool acceptsOperandType(std::int32_t type) const override;
    std::uint32_t getOperandCount() const override;
    PARI::CParameterPtr getOldParameter() const override;
    std::int32_t getType() const override;
    PARI::CParameterPtr getParameter() override;
    // The effective value (Temp, else User, else Default) as a double; 0
    // and false without a parameter or a value, and for a value that is no
    // number or bool.
    bool getValue(double& out) override;
    // A parameter is linked.
    bool isComplete() override;
    // A new link sharing the parameter, without observers and without the
    // old parameter.
    RcOperandPtr clone() const override;
    // Tells every observer, in list order, the parameter's id; nothing
    // without a parameter.
    void notify() override;
    void removeAllControlLinkObservers() override;
    // The first entry that is the observer.
    void removeControlLinkObserver(IControlLinkObserver* observer) override;
    // Keeps a new copy of the parameter; true.
    bool setOldParameter(PARI::CParameter* parameter) override;
    // Replaces the parameter; no observer is told.
    void setParameter(const PARI::CParameterPtr& parameter) override;

    std::size_t getObserverCount() const { return mObservers.size(); }

protected:
    const PARI::CParameterPtr& getLinkedParameter() const { return mParameter; }

private:
    PARI::CParameterPtr mParameter;
    PARI::CParameterPtr mOldParameter;
    std::vector<IControlLinkObserver*> mObservers;
};

} // namespace USP

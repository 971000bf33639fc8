#include "messaging/cmdi/ccmdvaluemapping.h"

#include "trace/seri/csimpleattribute.h"
#include "trace/seri/iinputstreamer.h"
#include "trace/seri/ioutputstreamer.h"
#include "trace/seri/isercontext.h"
#include "trace/tcsi/tracetypes.h"

namespace CMDI {

// ---- context ----------------------------------------------------------------------

void CCmdValueMapping::CValueMappingContext::removeMapping(const std::string& name, const CCmdValueMapping* mapping)
{
    const auto found = mMappings.find(name);
    if (found != mMappings.end() && found->second == mapping)
        mMappings.erase(found);
}

CCmdValueMapping* CCmdValueMapping::CValueMappingContext::findMapping(const std::string& name) const
{
    const auto found = mMappings.find(name);
    return found != mMappings.end() ? found->second : nullptr;
}

// ---- CCmdValueMapping ---------------------------------------------------------------

CCmdValueMapping::~CCmdValueMapping() { leaveContext(); }

void CCmdValueMapping::readFrom(SERI::IInputStreamer& streamer)
{
    ICmd::readFrom(streamer);
    mTable.clear();
    if (streamer.getState() != SERI::IStreamer::eGood)
        return;
    SERI::ISerContext& sink = streamer.beginAttributes();
    std::int32_t size = 0;
    SERI::CSimpleAttribute<std::int32_t> sizeAttribute("Size", &size);
    sink.addSimpleAttribute(sizeAttribute);
    // The size comes from the script: every pair must be there, so a wrong
    // size ends the read at the first missing element.
    for (std::int32_t i = 0; i < size && streamer.getState() == SERI::IStreamer::eGood; ++i) {
        double key = 0.0;
        double value = 0.0;
        SERI::CSimpleAttribute<double> keyAttribute("Key", &key);
        SERI::CSimpleAttribute<double> valueAttribute("Value", &value);
        sink.addSimpleAttribute(keyAttribute);
        sink.addSimpleAttribute(valueAttribute);
        // The state: a pair that ends the text is whole.
        if (streamer.getState() == SERI::IStreamer::eGood)
            mTable[key] = value;
    }
    streamer.endAttributes();
}

void CCmdValueMapping::writeTo(SERI::IOutputStreamer& streamer)
{
    ICmd::writeTo(streamer);
    std::int32_t size = static_cast<std::int32_t>(mTable.size());
    {
        SERI::ISerContext& sink = streamer.beginAttributes();
        SERI::CSimpleAttribute<std::int32_t> sizeAttribute("Size", &size);
        sink.addSimpleAttribute(sizeAttribute);
        streamer.endAttributes();
    }
    for (auto& [key, value] : mTable) {
        double k = key;
        SERI::ISerContext& sink = streamer.beginAttributes();
        SERI::CSimpleAttribute<double> keyAttribute("Key", &k);
        SERI::CSimpleAttribute<double> valueAttribute("Value", &value);
        sink.addSimpleAttribute(keyAttribute);
        sink.addSimpleAttribute(valueAttribute);
        streamer.endAttributes();
    }
}

void CCmdValueMapping::doExecute()
{
    CCmdSession* session = getSession();
    auto* context = session->findContext<CValueMappingContext>();
    if (context == nullptr) {
        context = new CValueMappingContext();
        session->addContext(context);
    }
    context->setMapping(mName, this);
    mEnteredIn = context;
    notifySuccessful();
}

void CCmdValueMapping::leaveContext()
{
    if (mEnteredIn != nullptr)
        mEnteredIn->removeMapping(mName, this);
    mEnteredIn = nullptr;
}

void CCmdValueMapping::onCancel() { leaveContext(); }

bool CCmdValueMapping::mapValue(double value, double& mapped) const
{
    const auto found = mTable.find(value);
    if (found == mTable.end())
        return false;
    mapped = found->second;
    return true;
}

// ---- CCmdMapVariableValues ------------------------------------------------------------

void CCmdMapVariableValues::doExecute()
{
    CCmdSession* session = getSession();
    if (mMapping == nullptr) {
        auto* context = session->findContext<CCmdValueMapping::CValueMappingContext>();
        mMapping = context != nullptr ? context->findMapping(mMappingName) : nullptr;
        if (mMapping == nullptr) {
            trace("MappingName: " + mMappingName + " is not set!", TCSI::eTraceError);
            notifyFailed();
            return;
        }
    }
    CCmdSession::CVariableContext& variables = *session->getVariableContext(true);
    double value = 0.0;
    if (!variables.getVariable(mVariable1, value)) {
        trace("Variable1: " + mVariable1 + " not found!", TCSI::eTraceError);
        notifyFailed();
        return;
    }
    double mapped = 0.0;
    if (!mMapping->mapValue(value, mapped)) {
        trace("Could not map value!", TCSI::eTraceError);
        notifyFailed();
        return;
    }
    variables.setVariable(mVariable2, mapped);
    notifySuccessful();
}

} // namespace CMDI

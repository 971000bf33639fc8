/*
 * Builds the regulation's command list from a stream and finds calibration points in it. The
 * factory turns a class name into a new command; the collection hands that factory to the
 * serializer together with its list, and owns and deletes the commands. A read ends with the
 * commands disconnected and the cursor on the first, so a run can walk them with getCurrent and
 * advance. Lookups compare parameter ids and leave the cursor alone.
 */
#include "thread/ttang1/cregulationcmdcollection.h"

#include "messaging/msgi/imsgreceiverthread.h"
#include "parameters/pari/cparaminfo.h"
#include "thread/ttang1/cburnincmd.h"
#include "thread/ttang1/ccalibrationpointcmd.h"
#include "thread/ttang1/cinterpolationpointcmd.h"
#include "thread/ttang1/cmeasurementpointcmd.h"
#include "thread/ttang1/ttang1trace.h"
#include "trace/seri/ccomplexcollection.h"
#include "trace/seri/isercontext.h"

#include <cstring>

namespace TTANG1 {

CCmdCollectionFactory::CCmdCollectionFactory(CConfiguration* configuration, OMThread* thread)
    : mConfiguration(configuration)
    , mThread(thread)
{
}

SERI::IComplexType* CCmdCollectionFactory::make(const char* className)
{
    if (className == nullptr)
        return nullptr;
    const auto is = [className](const char* name) { return std::strcmp(className, name) == 0; };
    if (is(CBurnInCmd::kClassName))
        return new CBurnInCmd(mConfiguration);
    if (is(CCalibrationPointCmd::kClassName))
        return new CCalibrationPointCmd(mConfiguration, mThread);
    if (is(CMeasurementPointCmd::kClassName))
        return new CMeasurementPointCmd(mConfiguration, mThread);
    if (is(CInterpolationPointCmd::kClassName))
        return new CInterpolationPointCmd(mConfiguration);
    // Given the manager's thread as well: its time-out and its messages
    // then share one thread.
    if (is(CMeasurementPointCmd_GENERIC::kClassName))
        return new CMeasurementPointCmd_GENERIC(mConfiguration, mThread);
    // A nested collection gets this same factory by raw pointer, so the factory has to live as
    // long as such a collection may still be described.
    if (is(CRegulationCmdCollection::kClassName))
        return new CRegulationCmdCollection(this);
    return nullptr;
}

SERI::IComplexType* CCmdCollectionFactory::create(const char* className)
{
    SERI::IComplexType* made = make(className);
    // A command's messages and timer ticks come on the regulation's thread,
    // whichever thread reads the list: no other thread then dispatches into
    // the regulation while that thread tears the commands down.
    if (auto* receiver = dynamic_cast<MSGI::IMsgReceiverThread*>(made); receiver != nullptr && mThread != nullptr)
        receiver->setThread(mThread);
    // Null for an unknown name: a dynamic_cast of null gives null, so the thread step above was
    // skipped.
    return made;
}

CRegulationCmdCollection::CRegulationCmdCollection(CCmdCollectionFactory* factory)
    : mFactory(factory)
{
}

CRegulationCmdCollection::~CRegulationCmdCollection()
{
    // The list holds owning raw pointers: a command added twice would be deleted twice.
    for (IRegulationCmd* command : mCmds)
        delete command;
}

void CRegulationCmdCollection::describe(SERI::ISerContext& sink)
{
    SERI::CComplexCollection<std::vector<IRegulationCmd*>> commands("Cmds", &mCmds, mFactory);
    sink.addCollection(commands);
}

void CRegulationCmdCollection::readFrom(SERI::IInputStreamer& streamer)
{
    // This has to come first: the loop below must see the commands that were just read, not the
    // earlier ones.
    SERI::IComplexType::readFrom(streamer);
    for (IRegulationCmd* command : mCmds)
        command->disconnect();
    rewind();
}

IBasePoint* CRegulationCmdCollection::lookUp(const char* paramName) const
{
    const std::int32_t id = PARI::getParameterId(paramName);
    // A negative id means the name is no known parameter; it is treated like a missing point.
    if (id < 0)
        return nullptr;
    // Commands that are no points fail the cast and are skipped; with two points for one parameter
    // the earlier in the list wins.
    for (IRegulationCmd* command : mCmds)
        if (auto* point = dynamic_cast<IBasePoint*>(command); point != nullptr && point->getParamId() == id)
            return point;
    return nullptr;
}

IBasePoint* CRegulationCmdCollection::findPoint(const char* paramName) const
{
    IBasePoint* point = lookUp(paramName);
    // The list is read from the stored calibration: an Error line.
    if (point == nullptr)
        getTraceArea().traceText(TCSI::eTraceError, std::string("No command calibrates ") + paramName);
    return point;
}

TPointWeights CRegulationCmdCollection::getPointWeights() const
{
    TPointWeights weights { -1.0F, -1.0F, -1.0F };
    // The order here fixes the meaning of each index. With only a lower point of weight 50 the
    // result is { 50, -1, -1 }. The search uses lookUp and not findPoint, so a missing point
    // leaves no Error line.
    const char* names[]
        = { "SRC_TTA_LOWER_TENSION_STEPS", "SRC_TTA_HIGHER_TENSION_STEPS", "SRC_TTA_HIGHEST_TENSION_STEPS" };
    for (std::size_t i = 0; i < weights.size(); ++i)
        if (IBasePoint* point = lookUp(names[i]))
            weights[i] = static_cast<float>(point->getPointWeight());
    return weights;
}

} // namespace TTANG1

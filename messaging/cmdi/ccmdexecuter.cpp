#include "messaging/cmdi/ccmdexecuter.h"

#include "frame/bti/itypedwriter.h"
#include "frame/thm/cthreadmgr.h"
#include "messaging/cmdi/ccmdcomposite.h"
#include "messaging/cmdi/ccmdsession.h"
#include "messaging/cmdi/cmdiassert.h"
#include "messaging/cmdi/cmdievents.h"
#include "messaging/cmdi/cmditrace.h"
#include "oxf/OMChart.h"
#include "oxf/OMThread.h"
#include "trace/seri/cstringbufferreader.h"
#include "trace/seri/ctextfileinput.h"
#include "trace/seri/ctextfileoutput.h"
#include "trace/seri/ifilecontainer.h"
#include "trace/tcsi/cobservablesadmin.h"
#include "trace/tcsi/ctracearea.h"

#include <cctype>

namespace CMDI {

namespace {

    OMThread* threadOfCaller()
    {
        return THM::CThreadMGR::hasInstance() ? THM::CThreadMGR::getInstance()->getCurrentThread() : nullptr;
    }

    // The container's listing already matches "*.xml"; kinds that list more are
    // held to it here.
    bool hasXmlEnding(const std::string& name)
    {
        if (name.size() < 4)
            return false;
        std::string ending = name.substr(name.size() - 4);
        for (char& c : ending)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return ending == ".xml";
    }

} // namespace

// ROOT { running }
struct CCmdExecuter::Chart : OMChart<CCmdExecuter, Chart>, MMU::CPagedAllocation<CCmdExecuter::Chart> {
    using OMChart::OMChart;

    class CCmdExecuter_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CCmdExecuter_running : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evCMDISetSessionVariable::kId) {
                auto& set = static_cast<evCMDISetSessionVariable&>(ev);
                o().onSetVariable(set.getName(), set.getValue());
                return OMTakeResult::Consumed;
            }
            // The framework deletes the executer after this step.
            if (ev.getId() == evCMDITerminate::kId)
                return terminate();
            return OMTakeResult::NotConsumed;
        }
    };

    CCmdExecuter_ROOT root { *this };
    CCmdExecuter_running running { *this, root, OMInitial };
};

CCmdExecuter::CCmdExecuter(OMThread* thread)
    : OMReactive(thread != nullptr ? thread : threadOfCaller())
{
    OMThread* own = OMReactive::getThread();
    if (own == nullptr || own == OMThread::defaultThread())
        reportAssertion("ccmdexecuter", 74);
    setDeleteOnTerminate(true);
    mChart.make(*this);
    startBehavior();
    mSession = std::make_unique<CCmdSession>(own, this);
    mRoot = std::make_unique<CCmdComposite>();
    TCSI::CObservablesAdmin::getInstance().addReactive(this);
}

CCmdExecuter::~CCmdExecuter()
{
    TCSI::CObservablesAdmin::getInstance().removeReactive(this);
    mRoot.reset();
    mSession.reset();
    mTraceArea.reset();
}

bool CCmdExecuter::loadScriptFile(const std::string& path)
{
    mScriptPath = path;
    std::string folder = "V:";
    std::string fileName = path;
    const std::size_t backslash = path.find('\\');
    if (backslash != std::string::npos) {
        folder = path.substr(0, backslash + 1);
        fileName = path.substr(backslash + 1);
    }
    SERI::CTextFileInput input(fileName, folder);
    // The state, not the reader: a text reader is not good at the end of
    // its text.
    if (input.getState() == SERI::IStreamer::eGood)
        input.streamObject(*mRoot);
    if (input.getState() == SERI::IStreamer::eGood) {
        if (!mTraceArea) {
            mTraceAreaName = path;
            mTraceArea = std::make_unique<TCSI::CTraceArea>(mTraceAreaName.c_str(), TCSI::eTraceError);
            mSession->setTraceArea(mTraceArea.get());
        }
        return true;
    }
    traceCmdi(TCSI::eTraceError, "Failed to load: " + path);
    return false;
}

bool CCmdExecuter::loadScriptString(const std::string& text)
{
    SERI::CTextFileInput::TReaderPtr reader(
        new SERI::CStringBufferReader(text.c_str(), static_cast<std::int32_t>(text.size())));
    SERI::CTextFileInput input(reader, SERI::CTextFileOutput::eCompactXml);
    if (input.getState() == SERI::IStreamer::eGood)
        input.streamObject(*mRoot);
    const bool good = input.getState() == SERI::IStreamer::eGood;
    if (!good)
        traceCmdi(TCSI::eTraceError, "Failed to load in ScriptString");
    return good;
}

std::int32_t CCmdExecuter::executeScript(ICmdExecuterCB* callback, bool deleteAtEnd)
{
    mCallback = callback;
    mDeleteAtEnd = deleteAtEnd;
    mEnded = false;
    mRoot->setSession(mSession.get());
    mRoot->prepare();
    mRoot->execute(this);
    return mSession->getId();
}

void CCmdExecuter::onSuccessful() { end(true); }

void CCmdExecuter::onFailed() { end(false); }

void CCmdExecuter::abortSession() { end(false); }

void CCmdExecuter::end(bool successful)
{
    if (mEnded)
        return;
    mEnded = true;
    mRoot->cancel();
    if (successful)
        mSession->notifyContextsSuccessful();
    else
        mSession->notifyContextsFailed();
    if (ICmdExecuterCB* callback = mCallback) {
        if (successful)
            callback->onCmdExecuterSuccessful();
        else
            callback->onCmdExecuterFailed();
    }
    if (mDeleteAtEnd)
        terminateScript();
}

void CCmdExecuter::setVariable(const std::string& name, double value)
{
    if (!gen(new evCMDISetSessionVariable(name, value)))
        reportAssertion("ccmdexecuter", 258);
}

void CCmdExecuter::onSetVariable(const std::string& name, double value)
{
    CCmdSession::CVariableContext* variables = mSession->getVariableContext(false);
    double old = 0.0;
    if (variables != nullptr && variables->getVariable(name, old))
        variables->setVariable(name, value);
    else if (name == "$abort")
        abortSession();
}

void CCmdExecuter::terminateScript()
{
    mCallback = nullptr;
    if (!gen(new evCMDITerminate()))
        reportAssertion("ccmdexecuter", 133);
}

void CCmdExecuter::report(BTI::ITypedWriter& writer)
{
    OMThread* thread = mSession->getThread();
    writer.writeULong(thread != nullptr ? thread->getOsThreadId() : 0);
    writer.writeString(mScriptPath);
    writer.writeString(mSession->describeRunning());
}

void CCmdExecuter::runContainerScripts(const std::string& containerName)
{
    SERI::IFileContainer::TContainerPtr container
        = SERI::IFileContainer::CFactory::getInstance().getContainer(containerName);
    if (container.isEmpty())
        return;
    FSAI::CFileEnumeratorPtr entries;
    if (!container->createEnumerator(entries, "*.xml") || !entries)
        return;
    while (entries->hasMore()) {
        const FSAI::CFileInfo entry = entries->getNext();
        if (entry.name.empty() || entry.name[0] == '_' || !hasXmlEnding(entry.name))
            continue;
        auto* executer = new CCmdExecuter();
        if (executer->loadScriptFile(containerName + "|" + entry.name))
            executer->executeScript(nullptr, true);
        else
            executer->terminateScript();
    }
}

} // namespace CMDI

#include "messaging/csi/ccommandscriptinterpreter.h"

#include "messaging/spdi/cportevent.h"
#include "frame/bti/itypedreader.h"
#include "frame/bti/itypedwriter.h"
#include "frame/ossi/ossiassert.h"
#include "messaging/cmdi/ccmdsession.h"
#include "messaging/csi/csievents.h"
#include "messaging/csi/csitrace.h"
#include "messaging/spdi/iserialprotokollmgr.h"
#include "oxf/OMChart.h"
#include "trace/seri/ccomplexmap.h"
#include "trace/seri/cobj2xmlstreamer.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/cstringbufferwriter.h"
#include "trace/seri/isercontext.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace CSI {

namespace {

    constexpr std::uint32_t kStartLength = 13;
    constexpr std::uint32_t kLengthFieldWidth = 10;
    constexpr std::uint32_t kEndLength = 14;
    constexpr std::uint32_t kChunk = 4096;
    constexpr const char* kScriptEnd = "</OBJECT>";
    // Datagrams handled per event: each may post to the executer, whose event
    // pool is small; the rest wait for the next turn.
    constexpr int kDatagramsPerTurn = 4;
    constexpr std::size_t kScriptEndLength = 9;

    // Exactly n bytes, or false when the datagram has fewer left.
    bool readExactly(BTI::ITypedReader& reader, std::uint32_t n, std::string& out)
    {
        out.assign(n, '\0');
        const std::uint32_t got = n == 0 ? 0 : reader.readBlock(out.data(), n);
        out.resize(got);
        return got == n;
    }

    // n more bytes onto the end of out, or false when the datagram has fewer.
    bool appendExactly(BTI::ITypedReader& reader, std::uint32_t n, std::string& out)
    {
        const std::size_t at = out.size();
        out.resize(at + n);
        const std::uint32_t got = n == 0 ? 0 : reader.readBlock(out.data() + at, n);
        out.resize(at + got);
        return got == n;
    }

    // The answer's length field ("%10d") of a body of the given length.
    void writeLengthField(char* field, std::size_t bodyLength)
    {
        char length[16];
        std::snprintf(length, sizeof length, "%10d", static_cast<int>(bodyLength));
        std::memcpy(field, length, 10);
    }

    // The number at the start of the field, read the way the machine's "%u"
    // reads it: blanks, a sign, the digits; what follows them does not count.
    // False when the field holds no number.
    bool parseLength(const std::string& field, std::uint64_t& length)
    {
        std::size_t at = 0;
        while (at < field.size() && std::isspace(static_cast<unsigned char>(field[at])) != 0)
            ++at;
        bool negative = false;
        if (at < field.size() && (field[at] == '+' || field[at] == '-')) {
            negative = field[at] == '-';
            ++at;
        }
        std::uint64_t value = 0;
        std::size_t digits = 0;
        while (at < field.size() && field[at] >= '0' && field[at] <= '9') {
            value = value * 10 + static_cast<std::uint64_t>(field[at] - '0');
            ++digits;
            ++at;
        }
        if (digits == 0)
            return false;
        // An unsigned reading of a negative number wraps round.
        constexpr std::uint64_t kWrap = 0x100000000ull;
        if (negative && value != 0)
            value = value < kWrap ? kWrap - value : kWrap;
        length = value;
        return true;
    }

    template <class Event> void postOnce(OMReactive& reactive, std::atomic<bool>& pending)
    {
        if (pending.exchange(true))
            return;
        if (!reactive.gen(new Event())) {
            pending.store(false);
            ZEL_ASSERT(false);
        }
    }

    std::string formatVariable(const std::string& name, double value)
    {
        const int n = std::snprintf(nullptr, 0, "%s %lf", name.c_str(), value);
        if (n <= 0)
            return name;
        std::string text(static_cast<std::size_t>(n) + 1, '\0');
        std::snprintf(text.data(), text.size(), "%s %lf", name.c_str(), value);
        text.resize(static_cast<std::size_t>(n));
        return text;
    }

} // namespace

// ---- states of the interpreter

// ROOT { working (initial), deinitialized }
struct CCommandScriptInterpreter::Chart : OMChart<CCommandScriptInterpreter, Chart> {
    using OMChart::OMChart;

    class CCommandScriptInterpreter_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CCommandScriptInterpreter_working : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override
        {
            SPDI::resumePortEvents<evCSIOnStreamReceived>(
                o(), o().mReceivedPending, { &o().mSentPending, &o().mErrorPending }, "ccommandscriptinterpreter", 246);
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evCSIdoPrepareTerminate::kId:
                return go(chart().deinitialized);
            case evCSIOnStreamReceived::kId:
                o().mReceivedPending.store(false);
                o().parseAndStart();
                return OMTakeResult::Consumed;
            case evCSIOnStreamError::kId:
                o().mErrorPending.store(false);
                o().abortRunning();
                return OMTakeResult::Consumed;
            case evCSIOnStreamSent::kId:
                o().mSentPending.store(false);
                o().mLastAnswer.clear();
                return OMTakeResult::Consumed;
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    // After the prepare-terminate step: it takes no event, ROOT drops them all.
    class CCommandScriptInterpreter_deinitialized : public Leaf {
    public:
        using Leaf::Leaf;
    };

    CCommandScriptInterpreter_ROOT root { *this };
    CCommandScriptInterpreter_working working { *this, root, OMInitial };
    CCommandScriptInterpreter_deinitialized deinitialized { *this, root };
};

// ---- answer objects

void CCommandScriptInterpreter::CVariable::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<double> value("VariableValue", &mValue);
    sink.addSimpleAttribute(value);
}

CCommandScriptInterpreter::CResult::~CResult()
{
    for (auto& entry : mVariables)
        delete entry.second;
    for (auto& spare : mSpare)
        delete spare.mapped();
}

void CCommandScriptInterpreter::CResult::clearVariables()
{
    while (!mVariables.empty())
        mSpare.push_back(mVariables.extract(mVariables.begin()));
}

void CCommandScriptInterpreter::CResult::addVariable(const std::string& name, double value)
{
    if (mSpare.empty()) {
        auto* variable = new CVariable(value);
        if (!mVariables.emplace(name, variable).second)
            delete variable;
        return;
    }
    TVariables::node_type node = std::move(mSpare.back());
    mSpare.pop_back();
    node.key() = name;
    node.mapped()->mValue = value;
    TVariables::insert_return_type inserted = mVariables.insert(std::move(node));
    if (!inserted.inserted)
        mSpare.push_back(std::move(inserted.node));
}

void CCommandScriptInterpreter::CResult::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::string> successful("Successful", &mSuccessful);
    sink.addSimpleAttribute(successful);
    SERI::CComplexMap<std::map<std::string, CVariable*>> variables("Variable", nullptr, &mVariables);
    sink.addCollection(variables);
}

// ---- interpreter

CCommandScriptInterpreter::CCommandScriptInterpreter(OMThread* thread)
    : OMReactive(thread)
    , mVariableHandler(std::make_unique<CScriptVariableHandler>(thread, *this))
{
    mChart.make(*this);
}

CCommandScriptInterpreter::~CCommandScriptInterpreter()
{
    // The executer must not report to an interpreter that is gone.
    if (mExecuter != nullptr) {
        mExecuter->terminateScript();
        mExecuter = nullptr;
    }
    mVariableHandler.reset();
    mLastWriter = SPDI::CTypedWriterPtr();
    mPort.reset();
}

bool CCommandScriptInterpreter::openPorts()
{
    SPDI::ISerialProtokollMGR* protocol = SPDI::ISerialProtokollMGR::getInstance();
    if (protocol == nullptr)
        return false;
    mPort = protocol->openPort(kPortId, this);
    if (!mPort)
        return false;
    mVariableHandler->openPort();
    return true;
}

bool CCommandScriptInterpreter::start()
{
    const bool interpreter = startBehavior();
    const bool handler = mVariableHandler->startBehavior();
    return interpreter && handler;
}

bool CCommandScriptInterpreter::isDeinitialized() const { return mChart->deinitialized.isActive(); }

void CCommandScriptInterpreter::onConnectionFailed() { postOnce<evCSIOnStreamError>(*this, mErrorPending); }

void CCommandScriptInterpreter::onLinkDown() { postOnce<evCSIOnStreamError>(*this, mErrorPending); }

void CCommandScriptInterpreter::onReceived() { postOnce<evCSIOnStreamReceived>(*this, mReceivedPending); }

void CCommandScriptInterpreter::onSent() { postOnce<evCSIOnStreamSent>(*this, mSentPending); }

void CCommandScriptInterpreter::abortRunning()
{
    if (mExecuter != nullptr)
        mExecuter->setVariable("$abort", 1.0);
}

CCommandScriptInterpreter::EParse CCommandScriptInterpreter::parseRequest(BTI::ITypedReader& reader)
{
    // Step 1: the start marker, skipping what comes before it.
    mParseStep = 1;
    std::string window;
    if (!readExactly(reader, kStartLength, window))
        return EParse::eDrop;
    while (window != kRequestStart) {
        const std::size_t h = window.find('<', 1);
        if (h != std::string::npos) {
            std::string more;
            if (!readExactly(reader, static_cast<std::uint32_t>(h), more))
                return EParse::eDrop;
            window = window.substr(h) + more;
        } else if (!readExactly(reader, kStartLength, window)) {
            return EParse::eDrop;
        }
    }

    // Step 2: the body length.
    mParseStep = 2;
    std::string field;
    std::uint64_t length = 0;
    if (!readExactly(reader, kLengthFieldWidth, field) || !parseLength(field, length)) {
        traceText(TCSI::eTraceError, "CSI: request refused, no body length in \"" + field + "\"");
        return EParse::eRefuse;
    }
    if (length > kMaxScriptLength) {
        traceText(TCSI::eTraceError, "CSI: request refused, body length " + std::to_string(length) + " too long");
        return EParse::eRefuse;
    }
    mBodyLength = static_cast<std::uint32_t>(length);

    // Step 3: the body, taken in pieces so that only bytes that are there
    // are held; straight into the script text, whose buffer keeps its room
    // from request to request. A body shorter than its length is refused.
    mParseStep = 3;
    std::string& body = mScript;
    body.clear();
    for (std::uint32_t left = mBodyLength; left > 0;) {
        const std::uint32_t n = left < kChunk ? left : kChunk;
        if (!appendExactly(reader, n, body)) {
            traceText(TCSI::eTraceError,
                "CSI: request refused, its body holds " + std::to_string(body.size()) + " of "
                    + std::to_string(mBodyLength) + " bytes");
            return EParse::eRefuse;
        }
        left -= n;
    }
    const std::size_t zero = body.find('\0');
    if (zero != std::string::npos)
        body.resize(zero);
    if (body.size() >= kScriptEndLength) {
        const std::size_t end = body.rfind(kScriptEnd, body.size() - kScriptEndLength);
        if (end != std::string::npos)
            body.resize(end + kScriptEndLength);
    }

    // Step 4: the end marker. Without it right behind the body the length
    // does not say where the body ends: refused.
    mParseStep = 4;
    std::string end;
    if (!readExactly(reader, kEndLength, end) || end != kRequestEnd) {
        traceText(TCSI::eTraceError, "CSI: request refused, no \"</CSI_Command>\" after its body");
        return EParse::eRefuse;
    }
    return EParse::eRun;
}

void CCommandScriptInterpreter::parseAndStart()
{
    for (int i = 0; i < kDatagramsPerTurn; ++i)
        if (!parseNext())
            return;
    postOnce<evCSIOnStreamReceived>(*this, mReceivedPending);
}

bool CCommandScriptInterpreter::parseNext()
{
    if (!mPort)
        return false;
    SPDI::CTypedReaderPtr reader = mPort->getNextReceived();
    if (reader.isEmpty())
        return false;
    const EParse parsed = reader->isGood() ? parseRequest(*reader) : EParse::eDrop;
    mParseStep = 1;
    reader = SPDI::CTypedReaderPtr();

    if (parsed == EParse::eDrop) {
        traceText(TCSI::eTraceError, "CSI: datagram without \"<CSI_Command>\" dropped");
        return true;
    }
    if (parsed == EParse::eRefuse) {
        // Refused at once; a running script goes on to its own answer.
        sendAnswer(false, nullptr);
        mScript.clear();
        return true;
    }
    if (mExecuter != nullptr) {
        // One script at a time: the new one is not run but refused, so that
        // every request has its answer, and the running one is asked to
        // abort.
        traceText(TCSI::eTraceInfo, "CSI: a script runs already, it is aborted");
        mScript.clear();
        sendAnswer(false, nullptr);
        abortRunning();
        return true;
    }
    auto* executer = new CMDI::CCmdExecuter(getThread());
    const bool loaded = executer->loadScriptString(mScript);
    mScript.clear();
    if (!loaded) {
        executer->terminateScript();
        return true;
    }
    mExecuter = executer;
    executer->executeScript(this, false);
    return true;
}

void CCommandScriptInterpreter::onCmdExecuterFailed() { scriptEnded(false); }

void CCommandScriptInterpreter::onCmdExecuterSuccessful() { scriptEnded(true); }

void CCommandScriptInterpreter::scriptEnded(bool successful)
{
    CMDI::CCmdExecuter* executer = mExecuter;
    mExecuter = nullptr;
    sendAnswer(successful, executer);
    if (executer != nullptr)
        executer->terminateScript();
}

void CCommandScriptInterpreter::sendAnswer(bool successful, const CMDI::CCmdExecuter* executer)
{
    if (!mPort)
        return;
    SPDI::CTypedWriterPtr writer = mPort->createWriter();
    if (writer.isEmpty() || !writer->isGood())
        return;
    mLastWriter = writer;

    mResult.mSuccessful = successful ? "onCmdExecuterSuccessful" : "onCmdExecuterFailed";
    mResult.clearVariables();
    if (executer != nullptr) {
        auto& session = const_cast<CMDI::CCmdExecuter*>(executer)->getSession();
        if (CMDI::CCmdSession::CVariableContext* variables = session.getVariableContext(false)) {
            for (const auto& [name, value] : variables->getVariables())
                mResult.addVariable(name, value);
        }
    }
    // Built once, in place: the start marker and a blank length field, the
    // body written behind them, its length written into the field, the end
    // marker.
    const std::size_t head = std::strlen(kAnswerStart);
    mLastAnswer.assign(kAnswerStart);
    mLastAnswer.append(kLengthField);
    {
        SERI::CStringBufferWriter text(mLastAnswer);
        SERI::CObj2XMLStreamer streamer(&text);
        streamer.streamObject(mResult);
        streamer.flush();
    }
    const std::size_t fieldWidth = std::strlen(kLengthField);
    writeLengthField(mLastAnswer.data() + head, mLastAnswer.size() - head - fieldWidth);
    mLastAnswer.append(kAnswerEnd);
    writer->writeBlock(mLastAnswer.data(), static_cast<std::uint32_t>(mLastAnswer.size()));
    writer->flush();
}

// ---- variable handler

// ROOT { Idle (initial) }
struct CCommandScriptInterpreter::CScriptVariableHandler::Chart : OMChart<CScriptVariableHandler, Chart> {
    using OMChart::OMChart;

    class CScriptVariableHandler_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CScriptVariableHandler_Idle : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override
        {
            SPDI::resumePortEvents<evCSIOnAbortStreamReceived>(
                o(), o().mReceivedPending, { &o().mSentPending, &o().mErrorPending }, "ccommandscriptinterpreter", 492);
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evCSIOnAbortStreamReceived::kId:
                o().mReceivedPending.store(false);
                o().handleRequest();
                return OMTakeResult::Consumed;
            case evCSIOnAbortStreamSent::kId:
                o().mSentPending.store(false);
                return OMTakeResult::Consumed;
            case evCSIOnAbortStreamError::kId:
                o().mErrorPending.store(false);
                return OMTakeResult::Consumed;
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    CScriptVariableHandler_ROOT root { *this };
    CScriptVariableHandler_Idle idle { *this, root, OMInitial };
};

CCommandScriptInterpreter::CScriptVariableHandler::CScriptVariableHandler(
    OMThread* thread, CCommandScriptInterpreter& interpreter)
    : OMReactive(thread)
    , mInterpreter(interpreter)
{
    mChart.make(*this);
}

CCommandScriptInterpreter::CScriptVariableHandler::~CScriptVariableHandler() { mPort.reset(); }

bool CCommandScriptInterpreter::CScriptVariableHandler::openPort()
{
    SPDI::ISerialProtokollMGR* protocol = SPDI::ISerialProtokollMGR::getInstance();
    if (protocol == nullptr)
        return false;
    mPort = protocol->openPort(kPortId, this);
    return mPort != nullptr;
}

void CCommandScriptInterpreter::CScriptVariableHandler::onConnectionFailed()
{
    postOnce<evCSIOnAbortStreamError>(*this, mErrorPending);
}

void CCommandScriptInterpreter::CScriptVariableHandler::onReceived()
{
    postOnce<evCSIOnAbortStreamReceived>(*this, mReceivedPending);
}

void CCommandScriptInterpreter::CScriptVariableHandler::onSent()
{
    postOnce<evCSIOnAbortStreamSent>(*this, mSentPending);
}

void CCommandScriptInterpreter::CScriptVariableHandler::answer(const std::vector<std::string>& texts)
{
    SPDI::CTypedWriterPtr writer = mPort->createWriter();
    if (writer.isEmpty())
        return;
    for (const std::string& text : texts)
        writer->writeText(text.c_str());
}

void CCommandScriptInterpreter::CScriptVariableHandler::handleRequest()
{
    for (int i = 0; i < kDatagramsPerTurn; ++i)
        if (!handleNextRequest())
            return;
    postOnce<evCSIOnAbortStreamReceived>(*this, mReceivedPending);
}

bool CCommandScriptInterpreter::CScriptVariableHandler::handleNextRequest()
{
    if (!mPort)
        return false;
    SPDI::CTypedReaderPtr reader = mPort->getNextReceived();
    if (reader.isEmpty())
        return false;
    std::string text;
    reader->readString(text);
    reader = SPDI::CTypedReaderPtr();
    // A PC tool may send the terminating zero with the text.
    const std::size_t zero = text.find('\0');
    if (zero != std::string::npos)
        text.resize(zero);

    const std::size_t space = text.find(' ');
    const std::string name = space == std::string::npos ? text : text.substr(0, space);
    const std::string argument = space == std::string::npos ? text : text.substr(space + 1);

    // Without a running script there is no session: no variables to show,
    // every name unknown, nothing to set.
    CMDI::CCmdExecuter* executer = mInterpreter.getExecuter();
    const CMDI::CCmdSession::CVariableContext* variables
        = executer != nullptr ? executer->getSession().getVariableContext(false) : nullptr;

    if (name == "?") {
        if (variables != nullptr)
            for (const auto& [variable, value] : variables->getVariables())
                answer({ formatVariable(variable, value) });
        return true;
    }
    if (argument == "?") {
        double value = 0.0;
        if (variables != nullptr && variables->getVariable(name, value))
            answer({ formatVariable(name, value) });
        else
            answer({ name, " ---" });
        return true;
    }
    double value = 0.0;
    if (std::sscanf(argument.c_str(), "%lf", &value) != 1)
        value = 0.0;
    if (executer != nullptr)
        executer->setVariable(name, value);
    return true;
}

} // namespace CSI

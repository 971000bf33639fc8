#pragma once

#include "messaging/cmdi/ccmdexecuter.h"
#include "messaging/spdi/iprotokollcb.h"
#include "messaging/spdi/iprotokollport.h"
#include "oxf/OMReactive.h"
#include "trace/seri/icomplextype.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class OMThread;

namespace CSI {

// Runs the command scripts a PC tool sends on port 2, one at a time, and
// answers each with its end and the final values of its variables; port 22
// reads and sets the variables of the running script.
class CCommandScriptInterpreter : public OMReactive,
                                  public CMDI::CCmdExecuter::ICmdExecuterCB,
                                  public SPDI::IProtokollCB {
public:
    static constexpr std::uint8_t kPortId = 2;
    static constexpr const char* kRequestStart = "<CSI_Command>";
    static constexpr const char* kRequestEnd = "</CSI_Command>";
    static constexpr const char* kAnswerStart = "<Response_CSI>";
    static constexpr const char* kAnswerEnd = "</Response_CSI>";
    static constexpr const char* kLengthField = "          ";
    // A script longer than this is refused: no datagram of the link holds
    // more.
    static constexpr std::uint32_t kMaxScriptLength = 16u * 1024u * 1024u;

    // Port 22: the variables of the running script.
    class CScriptVariableHandler : public OMReactive, public SPDI::IProtokollCB {
    public:
        static constexpr std::uint8_t kPortId = 22;

        CScriptVariableHandler(OMThread* thread, CCommandScriptInterpreter& interpreter);
        ~CScriptVariableHandler() override;

        bool openPort();
        SPDI::IProtokollPort* getPort() const { return mPort.get(); }

        void onConnectionFailed() override;
        void onReceived() override;
        void onSent() override;

        // The requests of the waiting datagrams, in order, a few at a time.
        void handleRequest();

    private:
        struct Chart;

        bool handleNextRequest();
        void answer(const std::vector<std::string>& texts);

        std::unique_ptr<SPDI::IProtokollPort> mPort;
        // Set while an event of the kind waits (see the interpreter's).
        std::atomic<bool> mReceivedPending { false };
        std::atomic<bool> mSentPending { false };
        std::atomic<bool> mErrorPending { false };
        CCommandScriptInterpreter& mInterpreter;
        OMChartPtr<Chart> mChart;
    };

    // The value of one variable in an answer.
    class CVariable : public SERI::IComplexType {
    public:
        explicit CVariable(double value = 0.0)
            : mValue(value)
        {
        }
        const char* getClassName() const override { return "CVariable"; }
        void describe(SERI::ISerContext& sink) override;
        std::uint16_t getObjectId() const override { return mObjectId; }
        void setObjectId(std::uint16_t id) override { mObjectId = id; }

        double mValue;

    private:
        std::uint16_t mObjectId = 0;
    };

    // The body of an answer. The interpreter keeps one for all its answers:
    // the entries of one answer are kept, with their values, for the next.
    class CResult : public SERI::IComplexType {
    public:
        using TVariables = std::map<std::string, CVariable*>;

        CResult() = default;
        ~CResult() override;
        CResult(const CResult&) = delete;
        CResult& operator=(const CResult&) = delete;

        const char* getClassName() const override { return "Result"; }
        void describe(SERI::ISerContext& sink) override;
        std::uint16_t getObjectId() const override { return mObjectId; }
        void setObjectId(std::uint16_t id) override { mObjectId = id; }

        void clearVariables();
        // The first value of a name stays.
        void addVariable(const std::string& name, double value);

        std::string mSuccessful;
        // In name order; owned.
        TVariables mVariables;

    private:
        std::vector<TVariables::node_type> mSpare;
        std::uint16_t mObjectId = 0;
    };

    explicit CCommandScriptInterpreter(OMThread* thread);
    ~CCommandScriptInterpreter() override;

    // Port 2, then port 22 with the variable handler; false when port 2
    // does not open.
    bool openPorts();
    bool start();

    void onConnectionFailed() override;
    void onLinkDown() override;
    void onReceived() override;
    void onSent() override;

    void onCmdExecuterFailed() override;
    void onCmdExecuterSuccessful() override;

    // The waiting datagrams of port 2, in order, a few at a time.
    void parseAndStart();

    CMDI::CCmdExecuter* getExecuter() const { return mExecuter; }
    CScriptVariableHandler& getVariableHandler() { return *mVariableHandler; }
    SPDI::IProtokollPort* getPort() const { return mPort.get(); }
    bool isDeinitialized() const;

    // The script text of the request being parsed (tests).
    const std::string& getScript() const { return mScript; }

private:
    struct Chart;

    enum class EParse { eRun, eDrop, eRefuse };
    // One datagram; false when none waits.
    bool parseNext();
    // Steps 1 to 4 of a request; the script text is left in mScript.
    EParse parseRequest(BTI::ITypedReader& reader);
    void scriptEnded(bool successful);
    void sendAnswer(bool successful, const CMDI::CCmdExecuter* executer);
    void abortRunning();

    std::unique_ptr<SPDI::IProtokollPort> mPort;
    // A port callback posts its event only while none of its kind waits, so
    // that a burst of datagrams cannot empty the event pools; the handler
    // clears the mark before it looks at the port.
    std::atomic<bool> mReceivedPending { false };
    std::atomic<bool> mSentPending { false };
    std::atomic<bool> mErrorPending { false };
    std::int32_t mParseStep = 1;
    std::uint32_t mBodyLength = 0;
    std::string mScript;
    // Made with new; the framework deletes it once it is terminated.
    CMDI::CCmdExecuter* mExecuter = nullptr;
    SPDI::CTypedWriterPtr mLastWriter;
    // The bytes of the last answer, built in place and kept until the port
    // reports them sent; the buffer keeps its room for the next answer.
    std::string mLastAnswer;
    CResult mResult;
    std::unique_ptr<CScriptVariableHandler> mVariableHandler;
    OMChartPtr<Chart> mChart;
};

} // namespace CSI

#pragma once

#include "links/srci/cmsgsrctestresponse.h"
#include "links/srci/cmsgsrctestuserconfirmed.h"
#include "messaging/cmdi/ccmdexecuter.h"
#include "messaging/cmdi/cmsgcmdoutput.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"
#include "ui/uif/iuiftextprovider.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace UICSrc {

// Runs the standard service script of the service's sub mode on a start or
// step command, asks it to end on a stop command or an operator's
// confirmation, and shows its state as a short text: "Running...", the
// script's last output, its result. The result also goes out as a test
// response. One script at a time; while it runs the runner holds a
// reference on itself. UI thread: the receivers and the executer are made
// there.
class CUICSrcScriptRunner : public CMDI::CCmdExecuter::ICmdExecuterCB,
                            public CMDI::CMsgCMDOutput::CMsgCMDOutputReceiver,
                            public UIF::CUIFDefaultPresentationModel,
                            public SRCI::CMsgSRCTestResponse::CMsgSRCTestResponseSender,
                            public SRCI::CMsgSRCTestUserConfirmed::CMsgSRCTestUserConfirmedReceiver,
                            public SRCI::CMsgSRCTestResponse::CMsgSRCTestResponseReceiver {
public:
    static constexpr const char* kArchive = "servicescriptsstandard.zip";
    static constexpr std::int32_t kNoRunMode = 10;
    static constexpr std::int32_t kNoSubMode = 216;
    // The screens show at most this many characters of the text.
    static constexpr std::size_t kDisplayLength = 99;

    // The text the screens read: a copy of its own, so a widget may hold it
    // beyond the runner. Refreshed by the runner on the UI thread.
    class CDisplayText : public UIF::IUIFTextProvider {
    public:
        const char* getText() override { return mText.c_str(); }
        void setText(const std::string& text) { mText = text; }

    private:
        std::string mText;
    };

    CUICSrcScriptRunner();
    // A script still running is ended without a result.
    ~CUICSrcScriptRunner() override;

    // command: 0 start, 1 step, 2 stop; others do nothing.
    void runScript(std::int32_t runMode, std::int32_t subMode, std::int32_t command);
    void clearText();
    // The text's first characters, refreshed at each call.
    UIF::IUIFTextProvider* getTextProvider() override;

    void onCmdExecuterFailed() override { endRun(false); }
    void onCmdExecuterSuccessful() override { endRun(true); }
    void onMessage(const CMDI::CMsgCMDOutput& message) override;
    void onMessage(const SRCI::CMsgSRCTestResponse& message) override;
    void onMessage(const SRCI::CMsgSRCTestUserConfirmed& message) override;

    const std::string& getText() const { return mText; }
    bool isRunning() const { return mExecuter != nullptr; }
    std::int32_t getRunMode() const { return mRunMode; }
    std::int32_t getSubMode() const { return mSubMode; }
    std::int32_t getScriptId() const { return mScriptId; }

    // "servicescriptsstandard.zip|<sub-mode name>.xml"; empty for a sub mode
    // without a name.
    static std::string scriptPath(std::int32_t subMode);

private:
    void abortScript();
    // Ends the running script without a result.
    void dropScript();
    void endRun(bool successful);
    void setOutputAttached(bool on);

    std::string mText;
    std::int32_t mScriptId = 0;
    std::int32_t mRunMode = kNoRunMode;
    std::int32_t mSubMode = kNoSubMode;
    CMDI::CCmdExecuter* mExecuter = nullptr;
    CDisplayText* mDisplay = nullptr;
};

} // namespace UICSrc

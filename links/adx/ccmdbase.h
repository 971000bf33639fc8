#pragma once

#include "links/adx/cadxinputstream.h"
#include "persistence/pcc/ccatalognode.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ADX {

class CService;

// Told once when a command has its result; the generation tells a late
// result of an abandoned command from the current one's.
class IAdxDoneCallback {
public:
    virtual ~IAdxDoneCallback() = default;
    virtual void onCommandDone(bool success, std::uint32_t generation) = 0;
};

// One request of the PC. The constructor of each command reads its own
// parameter elements; the service executes it and sends exactly one reply.
// Commands are shared: a storage request holds the command until it answers.
class CCmdBase : public std::enable_shared_from_this<CCmdBase> {
public:
    CCmdBase() = default;
    virtual ~CCmdBase();
    CCmdBase(const CCmdBase&) = delete;
    CCmdBase& operator=(const CCmdBase&) = delete;

    // False: the command failed at once.
    virtual bool execute() = 0;
    virtual const char* getName() const = 0;
    // The record sent when there is no reply data or the command failed.
    virtual std::string getStatus() = 0;
    virtual std::string getReplyHeader();
    // True: the result comes later through notifyDone.
    virtual bool isAsynchronous() const { return false; }
    virtual bool hasReplyData() const { return false; }
    virtual void setDoneCallback(IAdxDoneCallback* callback) { mDoneCallback = callback; }
    virtual void writeReplyData(const SPDI::CTypedWriterPtr& writer);
    // Once only: code 0 is success, any other is stored as the message code.
    virtual void notifyDone(std::uint32_t code);

    // The result handler of the storage requests: 1 is success; 0, 2, 3
    // and the rest fail with message codes 3, 7, 9 and 4.
    void onStorageResult(std::int32_t result);
    // Told by the service when the command ran out of time: a stream still
    // held skips to the end of the command's frame.
    virtual void abandon();

    void setFrameLength(std::uint32_t length) { mFrameLength = length; }
    std::uint32_t getFrameLength() const { return mFrameLength; }
    void setService(CService* service) { mService = service; }
    CService* getService() const { return mService; }
    void setGeneration(std::uint32_t generation) { mGeneration = generation; }
    std::uint32_t getGeneration() const { return mGeneration; }
    std::uint32_t getMessageCode() const { return mMessageCode; }
    bool isDone() const { return mDone; }

    // The status record: "Status" with "Result" and "Message".
    static std::string makeStatus(bool result, std::uint32_t code);

protected:
    void buildStatus(bool result) { mStatus = makeStatus(result, mMessageCode); }
    void setMessageCode(std::uint32_t code) { mMessageCode = code; }
    // Reads the parameter block of R bytes: each element's key goes to
    // readParameter, which reads or skips its value; unknown keys are
    // skipped. Nothing is reserved from the lengths the PC gives.
    void readParameters(CADXInputStream& stream, std::uint32_t blockLength);
    // A known key reads its value and answers true; false skips it. Reading
    // stops once stopReading was called.
    virtual bool readParameter(CADXInputStream& stream, const std::string& key, std::uint32_t valueLength);
    void stopReading() { mStopReading = true; }
    // Up to length bytes of the frame, in pieces, as far as the message
    // holds them.
    static void readValue(CADXInputStream& stream, std::uint32_t length, std::string& out);
    // Moves length bytes on, as far as the frame goes.
    static void skip(CADXInputStream& stream, std::uint32_t length);

    std::uint32_t mFrameLength = 0;
    CADXInputStreamPtr mInputStream;
    std::string mStatus;
    IAdxDoneCallback* mDoneCallback = nullptr;
    std::uint32_t mMessageCode = 0;
    PCC::CCatalogNodePtr mCatalogRoot;
    bool mDone = false;
    CService* mService = nullptr;

private:
    std::uint32_t mGeneration = 0;
    bool mStopReading = false;
};

using CCmdBasePtr = std::shared_ptr<CCmdBase>;

// The PC's acknowledge of a notification: "Status" with "Result".
class CCmdHostAcknowledge : public CCmdBase {
public:
    CCmdHostAcknowledge(const CADXInputStreamPtr& stream, std::uint32_t blockLength);
    bool execute() override { return true; }
    const char* getName() const override { return "Status"; }
    std::string getStatus() override { return mStatus; }
    bool getResult() const { return mResult; }

protected:
    bool readParameter(CADXInputStream& stream, const std::string& key, std::uint32_t valueLength) override;

private:
    bool mResult = false;
};

// A notification the machine sends on its own.
class CProxyCommand {
public:
    virtual ~CProxyCommand() = default;
    // Replaces out with the notification's record.
    virtual void writeRecord(std::string& out) { out.clear(); }
};

} // namespace ADX

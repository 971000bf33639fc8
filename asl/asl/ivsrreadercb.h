#pragma once

namespace ASL {

// The reader's callback for one pending read.
class IVSRReaderCB {
public:
    virtual ~IVSRReaderCB() = default;
    // The requested number of bytes is in the buffer.
    virtual void onStreamReceived() = 0;
    // The answer did not complete in time.
    virtual void onTimeElapsed() = 0;
    // A line error while the read was pending.
    virtual void onStreamError(bool retryAllowed) = 0;
};

// The writer's callback for one pending write.
class IVSRWriterCB {
public:
    virtual ~IVSRWriterCB() = default;
    virtual void onStreamSent() = 0;
};

} // namespace ASL

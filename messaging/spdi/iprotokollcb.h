#pragma once

namespace SPDI {

// The user of one serial-protocol port. Every call comes on the protocol's
// thread (onReceived once the datagram is queued, with the port's lock let
// go); users only post an event to their own thread from here and read or
// write there.
class IProtokollCB {
public:
    virtual ~IProtokollCB() = default;
    // One datagram sent on this port was dropped: the link was down or went
    // down before its last frame left, or it could not be queued at all.
    virtual void onConnectionFailed() = 0;
    // The link went down; once for every open port of the link.
    virtual void onLinkDown() {}
    // A complete datagram has been added to the port's queue.
    virtual void onReceived() = 0;
    // The last frame of a datagram of this port has been written to the link.
    virtual void onSent() = 0;
};

} // namespace SPDI

#pragma once

// See IOxfReactive.h: the role of an object that posts events to reactives.
class IOxfEventSender {
public:
    virtual ~IOxfEventSender() = default;
};

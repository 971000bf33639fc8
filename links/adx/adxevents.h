#pragma once

#include "frame/mmu/ctypedevent.h"

#include <cstdint>

namespace ADX {

// The events of the data-exchange service, each from its own pool.

class evADXStart : public MMU::CTypedEvent<evADXStart, 2801, 8> {
public:
    ZEL_EVENT(evADXStart)
};

class evADXDataReceived : public MMU::CTypedEvent<evADXDataReceived, 2802, 8> {
public:
    ZEL_EVENT(evADXDataReceived)
};

class evADXCommError : public MMU::CTypedEvent<evADXCommError, 2803, 8> {
public:
    ZEL_EVENT(evADXCommError)
};

// A fetched command (its generation), or work waiting: a notification or
// changed parameters.
class evADXCommandReceived : public MMU::CTypedEvent<evADXCommandReceived, 2804, 8> {
public:
    ZEL_EVENT(evADXCommandReceived)
    explicit evADXCommandReceived(bool fetched, std::uint32_t generation = 0)
        : mFetched(fetched)
        , mGeneration(generation)
    {
    }
    bool isFetched() const { return mFetched; }
    std::uint32_t getGeneration() const { return mGeneration; }

private:
    bool mFetched;
    std::uint32_t mGeneration;
};

class evADXInvalidCommand : public MMU::CTypedEvent<evADXInvalidCommand, 2805, 8> {
public:
    ZEL_EVENT(evADXInvalidCommand)
};

class evADXErrorRecovered : public MMU::CTypedEvent<evADXErrorRecovered, 2806, 8> {
public:
    ZEL_EVENT(evADXErrorRecovered)
};

// The result of the step of one command generation.
class evADXCommandDone : public MMU::CTypedEvent<evADXCommandDone, 2807, 8> {
public:
    ZEL_EVENT(evADXCommandDone)
    evADXCommandDone(bool success, std::uint32_t generation)
        : mSuccess(success)
        , mGeneration(generation)
    {
    }
    bool isSuccess() const { return mSuccess; }
    std::uint32_t getGeneration() const { return mGeneration; }

private:
    bool mSuccess;
    std::uint32_t mGeneration;
};

class evADXTimeout : public MMU::CTypedEvent<evADXTimeout, 2808, 8> {
public:
    ZEL_EVENT(evADXTimeout)
};

} // namespace ADX

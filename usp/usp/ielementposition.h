#pragma once

#include <cstdint>

namespace USP {

class CCommand;

// Where the command iterator stands in the element tree, as the command
// creator, the processor and the command supplier ask it.
class IElementPosition {
public:
    virtual ~IElementPosition() = default;
    // The break mode that applies at the current position.
    virtual std::int32_t getBreakMode(std::int32_t first, std::int32_t second) = 0;
    virtual void getPosition(std::int32_t& pattern, std::int32_t& segment, std::int32_t& action) = 0;
    virtual bool isOnFirstAction() = 0;
    virtual bool isOnLastAction(bool flag) = 0;
    // On the pattern's starting segment and on its second action.
    virtual bool isLoneAction() { return isOnStartingSegment() && isOnSecondAction(); }
    virtual bool isOnFirstPattern() = 0;
    virtual bool isOnLastPattern() = 0;
    virtual bool isOnStartingSegment() = 0;
    virtual bool isOnEndingSegment(bool flag) = 0;
    virtual bool isOnSecondAction() = 0;
    virtual bool rewind(std::int32_t pattern, std::int32_t segment, std::int32_t action, bool quiet, std::int32_t arg)
        = 0;
    // Turns the command's type into its dual-layered form; whether it is a
    // move.
    virtual bool makeDualLayered(CCommand* command) = 0;
};

} // namespace USP

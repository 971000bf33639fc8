#pragma once

#include "thread/ttang1/iregulationcmd.h"
#include "trace/seri/icomplextypefactory.h"

#include <array>
#include <cstddef>
#include <vector>

class OMThread;

namespace TTANG1 {

class CConfiguration;

using TPointWeights = std::array<float, 3>;

// Makes the regulation's commands by class name, bound to the configuration
// and the manager's thread.
class CCmdCollectionFactory : public SERI::IComplexTypeFactory {
public:
    CCmdCollectionFactory(CConfiguration* configuration, OMThread* thread);

    // Null for a name it does not know.
    SERI::IComplexType* create(const char* className) override;

private:
    SERI::IComplexType* make(const char* className);

    CConfiguration* mConfiguration;
    OMThread* mThread;
};

// The regulation's commands in execution order, with a cursor.
class CRegulationCmdCollection : public SERI::IComplexType {
public:
    static constexpr const char* kClassName = "CRegulationCmdCollection";

    explicit CRegulationCmdCollection(CCmdCollectionFactory* factory = nullptr);
    ~CRegulationCmdCollection() override;
    CRegulationCmdCollection(const CRegulationCmdCollection&) = delete;
    CRegulationCmdCollection& operator=(const CRegulationCmdCollection&) = delete;

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    // After reading: no command listens before it runs; the cursor is at
    // the first.
    void readFrom(SERI::IInputStreamer& streamer) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    // Null at the end.
    IRegulationCmd* getCurrent() const { return mCursor < mCmds.size() ? mCmds[mCursor] : nullptr; }
    void advance()
    {
        if (mCursor < mCmds.size())
            ++mCursor;
    }
    bool isAtEnd() const { return mCursor >= mCmds.size(); }
    void rewind() { mCursor = 0; }
    std::size_t getCount() const { return mCmds.size(); }
    // Takes the command.
    void add(IRegulationCmd* command) { mCmds.push_back(command); }

    // The first point calibrating that parameter; an assertion and null when
    // none does.
    IBasePoint* findPoint(const char* paramName) const;
    // The weights of the lower, higher and highest points; -1 for a point
    // that is missing.
    TPointWeights getPointWeights() const;

private:
    IBasePoint* lookUp(const char* paramName) const;

    std::size_t mCursor = 0;
    CCmdCollectionFactory* mFactory;
    std::vector<IRegulationCmd*> mCmds;
    std::uint16_t mObjectId = 0;
};

} // namespace TTANG1

#pragma once

#include "oxf/OMProtected.h"

#include <vector>

namespace BTI {
class ITypedWriter;
}

namespace TCSI {

class IObservable;

// The process-wide registry of observable values and state charts.
class CObservablesAdmin {
public:
    // Created on first use (possibly by an observable of static lifetime).
    static CObservablesAdmin& getInstance();
    // Deletes the registry; without one it is a fault.
    static void release();
    static bool exists();

    void addObservable(IObservable* observable);
    void removeObservable(IObservable* observable);
    void addReactive(IObservable* reactive);
    void removeReactive(IObservable* reactive);

    // Entries in registration order, without separators or counts.
    void writeObservables(BTI::ITypedWriter& writer);
    void writeReactives(BTI::ITypedWriter& writer);
    // The third list is never filled in this system.
    void writeThirdList(BTI::ITypedWriter& writer);

private:
    CObservablesAdmin() = default;
    static void add(std::vector<IObservable*>& list, IObservable* entry);
    static void remove(std::vector<IObservable*>& list, IObservable* entry);

    OMProtected mLock;
    std::vector<IObservable*> mThirdList;
    std::vector<IObservable*> mObservables;
    std::vector<IObservable*> mReactives;
};

} // namespace TCSI

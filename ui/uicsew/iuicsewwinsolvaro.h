#pragma once

#include "ui/uicsew/cuicsewsolvaro.h"

namespace UICSew {

// The fabric and technique advice window; its layout and its factory come
// from the screens. This holds the process-wide factory slot. UI thread.
class IUICSewWinSolvaro {
public:
    class IFactory {
    public:
        virtual ~IFactory() = default;
        // Opens the window for the advice model.
        virtual void create(CUICSewSolvaro* advice) = 0;

        // A second factory is an assertion (the first stays).
        static void setFactory(IFactory* factory);
        // Deletes the installed factory; none installed is an assertion.
        static void deleteFactory();
        static IFactory* getFactory();
    };

    // Opens the advice window through the installed factory; none installed
    // is an assertion.
    static void create(CUICSewSolvaro* advice);
};

} // namespace UICSew

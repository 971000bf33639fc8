/*
 * Defines the events that drive the sewing chart, numbered 14201 to 14224 without gap or repeat.
 * One macro makes signals that carry nothing, another makes events with a catalog node, and the
 * classes with other contents are written out. A sender hands the contents to the constructor,
 * which moves them into public members for the handler to read. Both macros are undefined at the
 * end, so an including file never sees them.
 */
#pragma once

#include "frame/mmu/crcptr.h"
#include "frame/mmu/ctypedevent.h"
#include "parameters/pari/cparameter.h"
#include "persistence/pcc/ccatalognode.h"
#include "persistence/sddi/cdevicecatalogreader.h"

#include <string>
#include <utility>

namespace UICSew {

// The events of the sewing control's chart. They come from the heap (no
// pool): the screens make few of them. Nodes, readers, writers and
// parameters are counted references held for the event's life, so a handled,
// a dropped and a refused event all let them go.
#define ZEL_UICSEW_SIGNAL(Cls, Id)                                                                                     \
    class Cls : public MMU::CTypedEvent<Cls, Id, 0> {                                                                  \
    public:                                                                                                            \
        ZEL_EVENT(Cls)                                                                                                 \
    };

// The node is taken by value and moved, so a temporary handed in costs no extra count. The
// constructor is explicit, so a bare node pointer never turns into an event unnoticed. A null node
// is not refused here; it reaches the handler as it is.
#define ZEL_UICSEW_NODE_EVENT(Cls, Id)                                                                                 \
    class Cls : public MMU::CTypedEvent<Cls, Id, 0> {                                                                  \
    public:                                                                                                            \
        ZEL_EVENT(Cls)                                                                                                 \
        explicit Cls(PCC::CCatalogNodePtr node)                                                                        \
            : mNode(std::move(node))                                                                                   \
        {                                                                                                              \
        }                                                                                                              \
        PCC::CCatalogNodePtr mNode;                                                                                    \
    };

// Same shape as the other node events but a type of its own, so the type alone tells a handler
// what to do with the node.
ZEL_UICSEW_NODE_EVENT(evUICSewSelectCatalogEntry, 14201)

class evUICSewLoadCombination : public MMU::CTypedEvent<evUICSewLoadCombination, 14202, 0> {
public:
    // Holds the reader together with the node, so the sender may drop its own references straight
    // after sending.
    ZEL_EVENT(evUICSewLoadCombination)
    evUICSewLoadCombination(MMU::CRcPtr<SDDI::CDeviceCatalogReader> reader, PCC::CCatalogNodePtr node)
        : mReader(std::move(reader))
        , mNode(std::move(node))
    {
    }
    MMU::CRcPtr<SDDI::CDeviceCatalogReader> mReader;
    PCC::CCatalogNodePtr mNode;
};

// These signals name no pattern or entry, so a handler has to take what they apply to from its own
// state at that time.
ZEL_UICSEW_SIGNAL(evUICSewCombiMode, 14203)
ZEL_UICSEW_SIGNAL(evUICSewSingleMode, 14204)
ZEL_UICSEW_SIGNAL(evUICSewRemovePattern, 14205)
ZEL_UICSEW_SIGNAL(evUICSewRemoveAllPatterns, 14206)
ZEL_UICSEW_SIGNAL(evUICSewModeLoadNewCombination, 14207)
ZEL_UICSEW_SIGNAL(evUICSewEscape, 14208)
ZEL_UICSEW_SIGNAL(evUICSewModeOverwriteCombination, 14209)

class evUICSewSaveCombination : public MMU::CTypedEvent<evUICSewSaveCombination, 14210, 0> {
public:
    // The counterpart of evUICSewLoadCombination, with a writer in the reader's place; the same
    // hold on both objects applies.
    ZEL_EVENT(evUICSewSaveCombination)
    evUICSewSaveCombination(MMU::CRcPtr<SDDI::CDeviceCatalogWriter> writer, PCC::CCatalogNodePtr node)
        : mWriter(std::move(writer))
        , mNode(std::move(node))
    {
    }
    MMU::CRcPtr<SDDI::CDeviceCatalogWriter> mWriter;
    PCC::CCatalogNodePtr mNode;
};

// evUICSewError brings no reason along: a handler learns only that something failed.
ZEL_UICSEW_SIGNAL(evUICSewModeDeleteCombination, 14211)
ZEL_UICSEW_SIGNAL(evUICSewAddPatternToPersonalProgram, 14212)
ZEL_UICSEW_SIGNAL(evUICSewError, 14213)
ZEL_UICSEW_SIGNAL(evUICSewRemovePatternFromPersonalProgram, 14214)

class evUICSewUniqueEntryName : public MMU::CTypedEvent<evUICSewUniqueEntryName, 14215, 0> {
public:
    ZEL_EVENT(evUICSewUniqueEntryName)
    explicit evUICSewUniqueEntryName(std::string name)
        : mName(std::move(name))
    {
    }
    // The event's own string, so it does not depend on a buffer of the sender.
    std::string mName;
};

ZEL_UICSEW_NODE_EVENT(evUICSewSelectFamilyEntry, 14216)

class evUICSewSelectUtilityEntry : public MMU::CTypedEvent<evUICSewSelectUtilityEntry, 14217, 0> {
public:
    // The parameter object is shared, not copied: a change made to it between sending and handling
    // is seen by the handler.
    ZEL_EVENT(evUICSewSelectUtilityEntry)
    explicit evUICSewSelectUtilityEntry(PARI::CParameterPtr patternType)
        : mPatternType(std::move(patternType))
    {
    }
    PARI::CParameterPtr mPatternType;
};

ZEL_UICSEW_NODE_EVENT(evUICSewInsertFamilyEntry, 14218)
ZEL_UICSEW_SIGNAL(evUICSewCombinationChanged, 14219)
ZEL_UICSEW_SIGNAL(evUICSewAddPatternToHistory, 14220)
ZEL_UICSEW_SIGNAL(evUICSewSuccess, 14221)
ZEL_UICSEW_SIGNAL(evUICSewBeginSave, 14222)
ZEL_UICSEW_SIGNAL(evUICSewSave, 14223)
ZEL_UICSEW_SIGNAL(evUICSewBeginDelete, 14224)

#undef ZEL_UICSEW_NODE_EVENT
#undef ZEL_UICSEW_SIGNAL

} // namespace UICSew

#include "usp/usp/cstoredtreescope.h"

namespace USP {

namespace {
    // Readers on different threads each read their own tree.
    thread_local int tDepth = 0;
} // namespace

CStoredTreeScope::CStoredTreeScope() { ++tDepth; }

CStoredTreeScope::~CStoredTreeScope() { --tDepth; }

bool CStoredTreeScope::isOpen() { return tDepth > 0; }

} // namespace USP

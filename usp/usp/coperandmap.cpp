/*
 * Maps numeric keys to operands kept as plain pointers, with one counted reference per entry that
 * the map adds and releases itself. Copies share the operands, but each map has references of its
 * own. Reading is the exception: the stream puts in operands without a reference, and readFrom()
 * sorts and counts them afterwards.
 */
#include "usp/usp/coperandmap.h"

#include "parameters/pari/cparamidkeyset.h"
#include "trace/seri/ccomplexmap.h"
#include "trace/tcsi/tcsiassert.h"
#include "usp/usp/ioperandfactory.h"
#include "usp/usp/usptrace.h"
#include "usp/usp/usptypes.h"

namespace USP {

namespace {

    constexpr const char* kSource = "coperandmap";

} // namespace

COperandMap::COperandMap() = default;

COperandMap::COperandMap(const COperandMap& other)
    : SERI::IComplexType()
{
    takeOver(other);
}

COperandMap& COperandMap::operator=(const COperandMap& other)
{
    // Without this test takeOver() would clear the very entries it is about to copy.
    if (&other != this)
        takeOver(other);
    return *this;
}

COperandMap::~COperandMap() { clear(); }

void COperandMap::takeOver(const COperandMap& other)
{
    clear();
    m_name = other.m_name;
    mObjectId = other.mObjectId;
    mFactory = other.mFactory;
    for (const auto& entry : other.mEntries) {
        entry.second->addRef();
        mEntries.emplace(entry.first, entry.second);
    }
}

void COperandMap::describe(SERI::ISerContext& sink)
{
    SERI::CComplexMap<TEntries> entries(m_name.c_str(), mFactory, &mEntries);
    sink.addCollection(entries);
}

void COperandMap::readFrom(SERI::IInputStreamer& streamer)
{
    if (mFactory == nullptr)
        TCSI::assertFailed(kSource, 118);
    // After this, what the stream puts in are new operands without a reference. Old entries left
    // in the map would be counted twice by the loop below.
    clear();
    SERI::IComplexType::readFrom(streamer);
    for (auto it = mEntries.begin(); it != mEntries.end();) {
        // Stored trees come from outside: another kind of operand is wrong
        // data, not a fault of the program.
        if (it->second->getType() != eProperty) {
            traceText(TCSI::eTraceError, "Failed to read a ComplexCollection-Item of " + m_name);
            // Deleted and not released, because no reference has been added to it yet.
            delete it->second;
            it = mEntries.erase(it);
            continue;
        }
        it->second->addRef();
        ++it;
    }
}

RcOperandPtr COperandMap::find(std::uint32_t key) const
{
    const auto it = mEntries.find(key);
    return it != mEntries.end() ? RcOperandPtr(it->second) : RcOperandPtr();
}

bool COperandMap::set(std::uint32_t key, RcOperandPtr operand)
{
    if (!operand)
        return false;
    // Needed because emplace() does not replace an existing entry. The operand passed in may be
    // the one already stored under this key; the handle keeps it alive while the map's reference
    // is released.
    remove(key);
    operand->addRef();
    mEntries.emplace(key, operand.get());
    return true;
}

bool COperandMap::remove(std::uint32_t key)
{
    const auto it = mEntries.find(key);
    if (it == mEntries.end())
        return false;
    IOperand* operand = it->second;
    // The entry goes before the reference does, so the map never holds a pointer to an operand
    // that the release may have destroyed.
    mEntries.erase(it);
    if (operand == nullptr)
        return false;
    operand->release();
    return true;
}

void COperandMap::clear()
{
    // The entries move to a local map first, so this map is already empty if releasing an operand
    // leads back to it.
    TEntries entries;
    entries.swap(mEntries);
    for (const auto& entry : entries) {
        if (entry.second != nullptr)
            entry.second->release();
    }
}

void COperandMap::collectParameterIds(PARI::CParamIdKeySet& ids) const
{
    ids.clear();
    for (const auto& entry : mEntries) {
        if (entry.second == nullptr) {
            TCSI::assertFailed(kSource, 77);
            continue;
        }
        // An entry of the wrong type is reported and skipped; the remaining entries still deliver
        // their ids. A property without a parameter adds nothing and is not reported.
        if (entry.second->getType() != eProperty) {
            TCSI::assertFailed(kSource, 90);
            continue;
        }
        const PARI::CParameterPtr parameter = entry.second->getParameter();
        if (parameter)
            ids.insert(parameter->getId());
    }
}

// Reaches the operands present at the time of the call. set() does not attach, so operands added
// later need another call.
void COperandMap::attachToTree(AElement* element)
{
    for (const auto& entry : mEntries) {
        if (entry.second != nullptr)
            entry.second->attachToTree(element);
    }
}

} // namespace USP

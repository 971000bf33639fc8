#pragma once

#include "parameters/pari/cparameter.h"
#include "parameters/pari/paramid.h"
#include "trace/seri/icomplextype.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace PARI {

// An id-ordered collection of counted parameters, at most one per id, with
// set algebra and the serialised form "ParameterSet" (collection "Content"
// of "Element"s, each a "Parameter"). While archives are registered, the
// set observes its members and hands each change to every archive. A set is
// used on its owner's thread.
class IParameterSet : public SERI::IComplexType, public CParameter::CParameterCB {
public:
    static constexpr const char* kClassName = "ParameterSet";
    using TMembers = std::map<std::uint16_t, CParameter*>;

    IParameterSet() = default;
    // Releases every member.
    ~IParameterSet() override;
    IParameterSet& operator=(const IParameterSet&) = delete;

    // Reading empties the set first; an id read twice keeps the first.
    void readFrom(SERI::IInputStreamer& streamer) override;
    const char* getClassName() const override { return kClassName; }
    void writeTo(SERI::IOutputStreamer& streamer) override;
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    std::int32_t getVersion() const override { return 0; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }
    void setVersion(std::int32_t) override {}

    // A read-write set inserts a clone, a read set the parameter itself.
    virtual void addParameter(CParameter* parameter) = 0;
    void addParameter(const CParameterPtr& parameter) { addParameter(parameter.get()); }
    // The target is emptied and filled through its own addParameter; it may
    // be neither this set nor the other.
    // This set's members whose id the other lacks, then the other's whose
    // id this set lacks.
    virtual void getSymmetricDifference(IParameterSet& other, IParameterSet& target);
    // This set's members whose id the other holds.
    virtual void getIntersection(IParameterSet& other, IParameterSet& target);
    // This set's members, then the other's whose id the target lacks.
    virtual void getUnion(IParameterSet& other, IParameterSet& target);
    // This set's members with a User value.
    virtual void getUserLayerParameters(IParameterSet& target);
    // This set takes the other's members in place of its own of the same
    // ids, and those of its own go into replaced, which is returned.
    virtual IParameterSet& merge(IParameterSet& other, IParameterSet& replaced) = 0;

    // Hands a member's change to every archive.
    void onParameterChanged(CParameter* parameter) override;

    // Iteration in id order; a member removed meanwhile is skipped.
    void begin();
    bool hasMore() const;
    // The id at the iterator (-1 at the end), then one on.
    PARAM_ID getNextId();

    // No reference added.
    CParameter* find(PARAM_ID id) const;
    bool contains(PARAM_ID id) const;
    std::int32_t getSize() const { return static_cast<std::int32_t>(mMembers.size()); }
    const TMembers& getMembers() const { return mMembers; }

    // Takes a reference on the parameter (null is ignored) and replaces the
    // member of its id, which is released.
    void insert(CParameter* parameter);
    void remove(PARAM_ID id);
    // The member of the id (null when absent), removed from the set.
    CParameterPtr take(PARAM_ID id);
    void removeAll();
    // Shares every member of the other set.
    void insertAll(const IParameterSet& other);
    // Empties the target and gives it a clone of every member.
    void copyClonesTo(IParameterSet& target) const;
    // Empties the target and gives it every member, shared.
    void shareTo(IParameterSet& target) const;

    // Each archive at most once (null is ignored); not owned.
    void addArchive(CParameter::CParameterCB* archive);
    void removeArchive(CParameter::CParameterCB* archive);

    // Members whose given layer alone holds a value.
    std::int32_t countLayerValues(std::int32_t layer) const;

protected:
    // A copy starts empty; the concrete sets fill it.
    IParameterSet(const IParameterSet&)
        : SERI::IComplexType()
        , CParameter::CParameterCB()
    {
    }
    void observeMembers();
    void forget(CParameter* member);

    std::uint16_t mObjectId = 0;
    TMembers mMembers;
    std::vector<CParameter::CParameterCB*> mArchives;

private:
    bool isAlgebraTarget(const IParameterSet* other, const IParameterSet& target) const;

    // The lowest id the iterator may stand on.
    std::int32_t mCursor = 0;
};

// Any serialisable object as XML text.
void writeObjectAsXmlText(SERI::IComplexType& object, std::string& text);

} // namespace PARI

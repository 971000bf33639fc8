#pragma once

#include <cstdint>
#include <string>

namespace SERI {
class ISerContext;
}

namespace IOPI {
class IIOPoint;
}

namespace PFE {

class CExpression;

// The IO-point part an emulated IO point owns: its name and description;
// the point forwards the IO-point operations to it.
class CIOPoint {
public:
    virtual ~CIOPoint() = default;
    // "PointId" and "Description".
    virtual void describe(SERI::ISerContext& sink);
    virtual bool disable() { return true; }
    virtual bool enable() { return true; }
    // PointId from the attribute unless set already, then Description.
    virtual void configure(CExpression& expression);
    virtual bool startup() { return true; }

    // Registers the point under PointId (not legacy), when a registry exists.
    void registerAtIOPointMGR(IOPI::IIOPoint* point);
    // A name taken already is a fault of the network: the first point keeps
    // it. False then.
    static bool registerName(const std::string& name, IOPI::IIOPoint* point, const std::string& owner);
    // Takes the point out of the registry when PointId still names it, so
    // that a network that goes away leaves no dangling entry.
    void unregisterAtIOPointMGR(IOPI::IIOPoint* point);

    // Takes name out of the registry when it names that point.
    static void unregisterName(const std::string& name, IOPI::IIOPoint* point);

    const std::string& getPointId() const { return mPointId; }
    void setPointId(const std::string& pointId) { mPointId = pointId; }
    const std::string& getDescription() const { return mDescription; }

protected:
    std::string mDescription;
    std::string mPointId;
    // The expression that owns the part, for its reports.
    std::string mOwner;
};

// With the raw value range of a numeric point.
class CNumericIOPoint : public CIOPoint {
public:
    // The base's attributes, then "RangeMin" and "RangeMax".
    void configure(CExpression& expression) override;
    virtual void describeRanges(SERI::ISerContext& sink);
    virtual std::uint32_t getRangeMax() { return mRangeMax; }
    virtual std::uint32_t getRangeMin() { return mRangeMin; }

private:
    std::uint32_t mRangeMax = 1;
    std::uint32_t mRangeMin = 0;
};

} // namespace PFE

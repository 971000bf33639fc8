#pragma once

#include "trace/seri/iserializable.h"

#include <string>

namespace SERI {

class IComplexType;
class IComplexTypeFactory;
class IStreamer;

// Describes a member that is itself a complex object: either owning (the
// address of the member pointer; reading may create, replace or clear the
// object) or embedded (an object that always exists).
class CComplexAttribute : public ISerializable {
public:
    // Owning form over a member pointer of any class derived from
    // IComplexType; *member may be nullptr. An object created by name that
    // is not a T is deleted and counts as an unknown class.
    template <class T>
    CComplexAttribute(const char* name, T** member, IComplexTypeFactory* factory)
        : mSlot(member)
        , mGet(&getSlot<T>)
        , mSet(&setSlot<T>)
        , m_name(name != nullptr ? name : "")
        , mFactory(factory)
        , mOwning(true)
    {
    }
    // Embedded form: the object must be given.
    CComplexAttribute(const char* name, IComplexType* object);
    ~CComplexAttribute() override = default;

    virtual void readContent(IInputStreamer& streamer);
    virtual const char* getName() const { return m_name.c_str(); }
    virtual void writeContent(IOutputStreamer& streamer);
    virtual void accept(IStreamer* streamer);

    void readFrom(IInputStreamer& streamer) final { readContent(streamer); }
    const char* getClassName() const final { return getName(); }
    void writeTo(IOutputStreamer& streamer) final { writeContent(streamer); }

    bool isNull() const;
    bool isOwning() const { return mOwning; }
    IComplexType* getObject() const;
    // "" when there is no object.
    const char* getObjectClassName() const;
    // Owning: replaces the held object by a new one of the class (nullptr
    // when the class is unknown). Embedded: the object, nothing created.
    IComplexType* createObject(const char* className);
    // Owning form only.
    void setNull();

private:
    template <class T> static IComplexType* getSlot(void* slot) { return *static_cast<T**>(slot); }
    template <class T> static bool setSlot(void* slot, IComplexType* object)
    {
        if (object == nullptr) {
            *static_cast<T**>(slot) = nullptr;
            return true;
        }
        T* typed = dynamic_cast<T*>(object);
        if (typed == nullptr)
            return false;
        *static_cast<T**>(slot) = typed;
        return true;
    }

    // Owning form: the member pointer and its typed access.
    void* mSlot = nullptr;
    IComplexType* (*mGet)(void*) = nullptr;
    bool (*mSet)(void*, IComplexType*) = nullptr;
    // Embedded form.
    IComplexType* mObject = nullptr;
    std::string m_name;
    IComplexTypeFactory* mFactory = nullptr;
    bool mOwning;
};

} // namespace SERI

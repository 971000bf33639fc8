#pragma once

#include "trace/seri/icomplextypefactory.h"

#include <map>
#include <string>
#include <vector>

namespace MSGI {

class IMessage;

// Creates a new message of one class: from the class's pool when pooled is
// true (the pool lends from the heap when it is empty), else from the heap.
// None when no memory could be had. The message has count 0.
using TMsgCreator = IMessage* (*)(bool pooled);

// Creation of messages by class name. Two forms share one registry: this
// one takes pooled instances, IMsgFactoryNotPooled heap instances (message
// attributes read from text use it, so that they never drain a class's small
// pool).
class IMsgFactory : public SERI::IComplexTypeFactory {
public:
    class IMsgFactoryNotPooled : public SERI::IComplexTypeFactory {
    public:
        static IMsgFactoryNotPooled& getInstance();
        // Unknown name: an Error trace and an assertion; none.
        virtual IMessage* createMessage(const char* className);
        // The readers' entry: data from outside names the class, so an
        // unknown name is only traced and the reader reports a format error.
        SERI::IComplexType* create(const char* className) override;

    private:
        IMsgFactoryNotPooled() = default;
    };

    static IMsgFactory& getInstance();

    // A name already present gets the new creator.
    void registerCreator(const char* className, TMsgCreator creator);
    // Unknown name: an Error trace and an assertion; none.
    virtual IMessage* createMessage(const char* className);
    // The readers' entry, as for the not-pooled form.
    SERI::IComplexType* create(const char* className) override;
    // A plain look-up: no trace, no assertion.
    TMsgCreator findCreator(const char* className) const;
    // Every class name with a creator, in name order.
    std::vector<std::string> getClassNames() const;

private:
    IMsgFactory() = default;
    friend class IMsgFactoryNotPooled;

    // An unknown name is traced at Error, and asserted when assertUnknown.
    IMessage* createByName(const char* className, bool pooled, bool assertUnknown, int assertLine);

    // Written by the start-up registrations before components run, read
    // without a lock afterwards.
    std::map<std::string, TMsgCreator> mRegistry;
};

} // namespace MSGI

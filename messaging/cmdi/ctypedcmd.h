#pragma once

// The one template behind every command class. The class supplies its
// attributes once, as its members and their table, and its name with
// ZEL_COMMAND; the template supplies the factory's creator and its
// registration, describe() and the class name:
//
//   class CCmdXXXYYY : public CMDI::CTypedCmd<CCmdXXXYYY> {
//   public:
//       ZEL_COMMAND(CCmdXXXYYY)
//       static auto attributes()
//       {
//           return std::make_tuple(CMDI::attribute("MyArgument", &CCmdXXXYYY::mMyArgument));
//       }
//       void doExecute() override { notifySuccessful(); }
//       std::int32_t mMyArgument = 1;
//   };
//
// and CCmdXXXYYY::registerCreator() enters it into the command factory.
//
// The table is the one of the message classes (messaging/msgi/
// cmsgattribute.h): attribute(name, member[, mandatory]) and
// optionalAttribute(name, member, default). Members of basic types become
// simple attributes; besides those a command may hold
//   COwned<ICmd> (or of a command class): a command attribute, read through
//       the command factory; its element must be present in a script
//       (TYPE "NULL" for none);
//   COwned<M> of a message class: a message attribute, read through the
//       not-pooled message factory, so the message lives on the heap;
//   COwnedList<ICmd>: a collection of commands.
// The command owns what they hold and lets go of it with itself.
//
// A command that runs commands it holds derives from CTypedCmdHolder: it is
// their callback, and reports reach it on its session's thread. One that
// holds a single command derives from CTypedSingleCmdHolder, which passes
// the preparation, the session and a cancel on to it.

#include "frame/mmu/cpagedallocation.h"
#include "messaging/cmdi/ccmdsession.h"
#include "messaging/cmdi/icmd.h"
#include "messaging/cmdi/icmdcb.h"
#include "messaging/cmdi/icmdfactory.h"
#include "messaging/msgi/cmsgattribute.h"
#include "messaging/msgi/imessage.h"
#include "messaging/msgi/imsgfactory.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/ccomplexcollection.h"
#include "trace/seri/isercontext.h"

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

class OMThread;

namespace CMDI {

using MSGI::attribute;
using MSGI::optionalAttribute;

// An owned command or message held by a command attribute.
template <class T> class COwned {
public:
    using element_type = T;

    COwned() = default;
    explicit COwned(T* object)
        : mObject(object)
    {
    }
    ~COwned() { dispose(mObject); }
    COwned(const COwned&) = delete;
    COwned& operator=(const COwned&) = delete;

    T* get() const { return mObject; }
    T* operator->() const { return mObject; }
    T& operator*() const { return *mObject; }
    explicit operator bool() const { return mObject != nullptr; }
    // Replaces (and lets go of) the held object.
    void reset(T* object = nullptr)
    {
        T* old = mObject;
        mObject = object;
        if (old != object)
            dispose(old);
    }
    // The member pointer the serialisation reads into.
    T** slot() { return &mObject; }

private:
    static void dispose(T* object)
    {
        if (object == nullptr)
            return;
        if constexpr (std::is_base_of_v<MSGI::IMessage, T>) {
            // A message that was given references goes with the last one.
            if (object->getRefCount() > 0)
                object->release();
            else
                object->destroy();
        } else {
            delete object;
        }
    }

    T* mObject = nullptr;
};

// Owned commands held by a collection attribute, in order.
template <class T = ICmd> class COwnedList {
public:
    using TItems = std::vector<T*>;

    COwnedList() = default;
    ~COwnedList() { clear(); }
    COwnedList(const COwnedList&) = delete;
    COwnedList& operator=(const COwnedList&) = delete;

    void clear()
    {
        for (T* item : mItems)
            delete item;
        mItems.clear();
    }
    void push_back(T* item) { mItems.push_back(item); }
    std::size_t size() const { return mItems.size(); }
    bool empty() const { return mItems.empty(); }
    T* operator[](std::size_t i) const { return mItems[i]; }
    typename TItems::const_iterator begin() const { return mItems.begin(); }
    typename TItems::const_iterator end() const { return mItems.end(); }
    TItems& items() { return mItems; }

private:
    TItems mItems;
};

namespace detail {

    template <class T> struct isOwned : std::false_type {
    };
    template <class T> struct isOwned<COwned<T>> : std::true_type {
    };

    template <class T> struct isOwnedList : std::false_type {
    };
    template <class T> struct isOwnedList<COwnedList<T>> : std::true_type {
    };

    // A command attribute missing from a script tree is a format error of the
    // read (only a tree reader can tell; other forms always write the element).
    void requireElement(SERI::ISerContext& sink, const char* name);

    template <class C, class T>
    void describeCommandAttribute(SERI::ISerContext& sink, C& object, const MSGI::CMsgAttribute<C, T>& entry)
    {
        T& value = object.*(entry.member);
        if constexpr (isOwned<T>::value) {
            using H = typename T::element_type;
            if constexpr (std::is_base_of_v<MSGI::IMessage, H>) {
                SERI::CComplexAttribute complex(
                    entry.name, value.slot(), &MSGI::IMsgFactory::IMsgFactoryNotPooled::getInstance());
                sink.addComplexAttribute(complex);
            } else {
                static_assert(std::is_base_of_v<ICmd, H>, "an owned attribute holds a command or a message");
                requireElement(sink, entry.name);
                SERI::CComplexAttribute complex(entry.name, value.slot(), &ICmdFactory::getInstance());
                sink.addComplexAttribute(complex);
            }
        } else if constexpr (isOwnedList<T>::value) {
            SERI::CComplexCollection<typename T::TItems> collection(
                entry.name, &value.items(), &ICmdFactory::getInstance());
            sink.addCollection(collection);
        } else {
            MSGI::detail::describeAttribute(sink, object, entry);
        }
    }

    template <class C, class T>
    void describeCommandAttribute(SERI::ISerContext& sink, C& object, const MSGI::CMsgOptionalAttribute<C, T>& entry)
    {
        MSGI::detail::describeAttribute(sink, object, entry);
    }

    template <class C, class Table>
    void describeCommandAttributes(SERI::ISerContext& sink, C& object, const Table& table)
    {
        std::apply([&](const auto&... entry) { (describeCommandAttribute(sink, object, entry), ...); }, table);
    }

} // namespace detail

// Commands are made per script and go with it: each class takes its blocks
// from a paged pool of its own.
template <class Derived> class CTypedCmd : public ICmd, public MMU::CPagedAllocation<Derived> {
public:
    // The factory's creator of the class.
    static ICmd* creator() { return new Derived(); }
    static void registerCreator() { ICmdFactory::getInstance().registerCreator(Derived::kClassName, &creator); }

    const char* getClassName() const override { return Derived::kClassName; }

    // From the attribute table; a class without one describes nothing unless
    // it overrides this.
    void describe(SERI::ISerContext& sink) override
    {
        if constexpr (MSGI::detail::hasAttributeTable<Derived>())
            detail::describeCommandAttributes(sink, static_cast<Derived&>(*this), Derived::attributes());
    }

protected:
    CTypedCmd() = default;
};

// A command that runs the commands it holds and is their callback.
template <class Derived> class CTypedCmdHolder : public CTypedCmd<Derived>, public ICmdCB {
public:
    // The session's thread; none before a session is set.
    OMThread* getThread() const override
    {
        CCmdSession* session = this->getSession();
        return session != nullptr ? session->getThread() : nullptr;
    }

protected:
    CTypedCmdHolder() = default;
};

// A holder of the one command Derived names with held(): the preparation,
// the session and a cancel reach it, and its end reaches onNestedEnd once;
// an end that comes after it was stopped is dropped.
template <class Derived> class CTypedSingleCmdHolder : public CTypedCmdHolder<Derived> {
public:
    // A holder with more to undo calls cancelNested() from its own.
    void onCancel() override { cancelNested(); }
    void prepare() override
    {
        if (ICmd* command = nested())
            command->prepare();
    }
    void onSessionSet() override
    {
        if (ICmd* command = nested())
            command->setSession(this->getSession());
    }
    void onFailed() override { endNested(false); }
    void onSuccessful() override { endNested(true); }

protected:
    CTypedSingleCmdHolder() = default;

    ICmd* nested() { return static_cast<Derived&>(*this).held().get(); }
    bool isNestedRunning() const { return mNestedRunning; }
    // False without a held command.
    bool runNested()
    {
        ICmd* command = nested();
        if (command == nullptr)
            return false;
        mNestedRunning = true;
        command->execute(this);
        return true;
    }
    // Cancels the held command while it runs.
    void stopNested()
    {
        if (mNestedRunning && nested() != nullptr)
            nested()->cancel();
        mNestedRunning = false;
    }
    // The cancel of the tree reaches the held command even after its end:
    // what it leaves in place past its report (a definition, an observer)
    // goes with that cancel.
    void cancelNested()
    {
        mNestedRunning = false;
        if (ICmd* command = nested())
            command->cancel();
    }
    virtual void onNestedEnd(bool successful) = 0;

private:
    void endNested(bool successful)
    {
        if (!mNestedRunning)
            return;
        mNestedRunning = false;
        onNestedEnd(successful);
    }

    bool mNestedRunning = false;
};

} // namespace CMDI

// Inside the class body: the class name, also its element name in scripts
// and its key in the command factory.
#define ZEL_COMMAND(Cls) static constexpr const char* kClassName = #Cls;

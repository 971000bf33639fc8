#pragma once

// The attribute table of a message class: one entry per attribute, in the
// order of every serialised form, naming the attribute and the member it is
// bound to. From it the message template derives describe() and the order
// of the values its sender takes:
//
//   static auto attributes()
//   {
//       return std::make_tuple(MSGI::attribute("LEDID", &CMsgKICActivateLED::mLEDID),
//                              MSGI::attribute("Activate", &CMsgKICActivateLED::mActivate));
//   }
//
// Values of basic types become simple attributes, vectors and deques of them
// collections, members that are complex objects embedded complex
// attributes. A class with members the table cannot describe (owned
// pointers, maps) writes describe() itself.

#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/csimplecollection.h"
#include "trace/seri/csimpleoptionalattribute.h"
#include "trace/seri/icomplextype.h"
#include "trace/seri/isercontext.h"

#include <cstddef>
#include <deque>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace MSGI {

template <class C, class T> struct CMsgAttribute {
    const char* name;
    T C::*member;
    // False marks a member that XML input may leave out.
    bool mandatory;
};

// Left out of the text forms while the member holds its default.
template <class C, class T> struct CMsgOptionalAttribute {
    const char* name;
    T C::*member;
    T defaultValue;
};

template <class C, class T> CMsgAttribute<C, T> attribute(const char* name, T C::*member, bool mandatory = true)
{
    return { name, member, mandatory };
}

template <class C, class T, class D>
CMsgOptionalAttribute<C, T> optionalAttribute(const char* name, T C::*member, D&& defaultValue)
{
    return { name, member, T(std::forward<D>(defaultValue)) };
}

namespace detail {

    template <class T> struct isSequence : std::false_type {
    };
    template <class T, class A> struct isSequence<std::vector<T, A>> : std::true_type {
    };
    template <class T, class A> struct isSequence<std::deque<T, A>> : std::true_type {
    };

    template <class C, class T>
    void describeAttribute(SERI::ISerContext& sink, C& object, const CMsgAttribute<C, T>& entry)
    {
        static_assert(!std::is_pointer_v<T>, "owned objects need a describe() of the class's own");
        T& value = object.*(entry.member);
        if constexpr (isSequence<T>::value) {
            SERI::CSimpleCollection<T> collection(entry.name, &value);
            sink.addCollection(collection);
        } else if constexpr (std::is_base_of_v<SERI::IComplexType, T>) {
            SERI::CComplexAttribute complex(entry.name, &value);
            sink.addComplexAttribute(complex);
        } else {
            SERI::CSimpleAttribute<T> simple(entry.name, &value, entry.mandatory);
            sink.addSimpleAttribute(simple);
        }
    }

    template <class C, class T>
    void describeAttribute(SERI::ISerContext& sink, C& object, const CMsgOptionalAttribute<C, T>& entry)
    {
        SERI::CSimpleOptionalAttribute<T> simple(entry.name, &(object.*(entry.member)), entry.defaultValue);
        sink.addSimpleAttribute(simple);
    }

    template <class C> constexpr bool hasAttributeTable()
    {
        return requires { C::attributes(); };
    }

    template <class C, class Table> void describeAttributes(SERI::ISerContext& sink, C& object, const Table& table)
    {
        std::apply([&](const auto&... entry) { (describeAttribute(sink, object, entry), ...); }, table);
    }

    // The sender's values, one per attribute, in table order.
    template <class C, class Table, class Values, std::size_t... I>
    void assignAttributes(C& object, const Table& table, Values&& values, std::index_sequence<I...>)
    {
        ((object.*(std::get<I>(table).member) = std::get<I>(std::forward<Values>(values))), ...);
    }

} // namespace detail
} // namespace MSGI

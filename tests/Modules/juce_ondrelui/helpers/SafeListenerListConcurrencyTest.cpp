#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include "helpers/MessageLoop.h"

#include <future>

using namespace juce;

namespace
{
struct Named
{
    explicit Named (std::string n) : name (std::move (n)) {}
    std::string name;
};

using LastFirst = SafeListenerList<Named>;
using FirstFirst = SafeListenerList<Named, true>;

/** The names called, in order, joined by spaces. */
template <class List, class Action>
std::string walk (List& list, Action&& during)
{
    std::string called;
    list.call ([&] (Named& n)
    {
        called += (called.empty() ? "" : " ") + n.name;
        during (n);
    });
    return called;
}

template <class List>
std::string names (const List& list)
{
    std::string s;
    for (auto* n : list.getListeners())
        s += (s.empty() ? "" : " ") + n->name;
    return s;
}
} // namespace

// A list holds its only listener in place and moves to an array with the
// second; every step of the way in and back out keeps size, order and lookups.
TEST (SafeListenerList, GrowsFromOneListenerToManyAndBack)
{
    Named a ("a"), b ("b"), c ("c"), d ("d");
    LastFirst last;
    FirstFirst first;
    auto noop = [] (Named&) {};

    auto check = [&] (const char* step, int size, const char* lastOrder, const char* firstOrder, const char* added)
    {
        SCOPED_TRACE (step);
        EXPECT_EQ (last.size(), size);
        EXPECT_EQ (first.size(), size);
        EXPECT_EQ (walk (last, noop), lastOrder);
        EXPECT_EQ (walk (first, noop), firstOrder);
        EXPECT_EQ (names (last), added);
        EXPECT_EQ (names (first), added);
    };
    auto both = [&] (auto&& edit) { edit (last); edit (first); };

    check ("empty", 0, "", "", "");
    EXPECT_FALSE (last.contains (&a));

    both ([&] (auto& l) { l.add (&a); l.add (&a); l.remove (&b); });
    check ("one, added twice, a stranger removed", 1, "a", "a", "a");
    EXPECT_TRUE (last.contains (&a));
    EXPECT_FALSE (first.contains (&b));

    both ([&] (auto& l) { l.add (&b); l.add (&c); l.add (&b); });
    check ("three", 3, "c b a", "a b c", "a b c");
    EXPECT_TRUE (first.contains (&c));

    both ([&] (auto& l) { l.remove (&a); });
    check ("the first gone", 2, "c b", "b c", "b c");

    both ([&] (auto& l) { l.remove (&b); l.remove (&c); });
    check ("all gone", 0, "", "", "");
    EXPECT_FALSE (last.contains (&c));

    both ([&] (auto& l) { l.add (&d); l.add (&a); });
    check ("again after emptying", 2, "a d", "d a", "d a");

    both ([&] (auto& l) { l.clear(); });
    check ("cleared", 0, "", "", "");

    both ([&] (auto& l) { l.add (&c); });
    check ("one after a clear", 1, "c", "c", "c");

    // The single-listener form again, from a fresh list.
    LastFirst lone;
    lone.add (&d);
    lone.remove (&d);
    EXPECT_EQ (lone.size(), 0);
    lone.add (&b);
    EXPECT_EQ (walk (lone, noop), "b");
}

// A list long enough to keep a set of its listeners (a channel type that
// thousands of values link to) keeps every rule of a short one: no listener
// twice, a removed one may come back, at the end, and a clear forgets all.
TEST (SafeListenerList, LongListsKeepTheRulesOfShortOnes)
{
    std::vector<std::unique_ptr<Named>> all;
    for (int i = 0; i < 100; ++i)
        all.push_back (std::make_unique<Named> (std::to_string (i)));
    Named stranger ("x");
    FirstFirst list;
    auto order = [&] { return walk (list, [] (Named&) {}); };

    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round == 0 ? "new" : "after a clear");
        for (auto& n : all)
        {
            list.add (n.get());
            list.add (all.front().get());
        }
        ASSERT_EQ (list.size(), 100);
        EXPECT_TRUE (list.contains (all[99].get()));
        EXPECT_FALSE (list.contains (&stranger));

        list.remove (&stranger);
        list.remove (all[40].get());
        list.remove (all[40].get());
        EXPECT_EQ (list.size(), 99);
        EXPECT_FALSE (list.contains (all[40].get()));
        list.add (all[40].get());
        list.add (all[41].get());
        EXPECT_EQ (list.size(), 100);
        const auto walked = order();
        EXPECT_EQ (walked.substr (walked.size() - 6), " 99 40");
        EXPECT_NE (walked.find ("39 41 42"), std::string::npos);

        // Removed during a walk: not called after.
        std::string called;
        list.call ([&] (Named& n)
        {
            called += n.name + " ";
            if (n.name == "0")
                list.remove (all[50].get());
        });
        EXPECT_EQ (called.find (" 50 "), std::string::npos);
        EXPECT_EQ (list.size(), 99);

        for (auto& n : all)
            list.remove (n.get());
        EXPECT_EQ (list.size(), 0);
        list.add (all[7].get());
        EXPECT_EQ (order(), "7");
        list.clear();
        EXPECT_FALSE (list.contains (all[7].get()));
    }
}

// Edits made by a listener from inside its own call: the walk goes on over
// what is left, never calls a removed listener nor one added after it began.
TEST (SafeListenerList, ListenersMayEditTheListDuringTheirCall)
{
    struct Case
    {
        const char* what;
        const char* lastFirstOrder;
        const char* firstFirstOrder;
        const char* left;
        std::function<void (SafeListenerList<Named>&, SafeListenerList<Named, true>&, Named&, Named& a, Named& b, Named& c, Named& d)> edit;
    };

    Named extra ("x");
    const Case cases[] = {
        { "nothing", "d c b a", "a b c d", "a b c d", [] (auto&, auto&, Named&, Named&, Named&, Named&, Named&) {} },
        { "b removes itself", "d c b a", "a b c d", "a c d",
          [] (auto& l, auto& f, Named& n, Named&, Named& b, Named&, Named&) { if (&n == &b) { l.remove (&b); f.remove (&b); } } },
        { "c removes a and d", "d c b", "a b c", "b c",
          [] (auto& l, auto& f, Named& n, Named& a, Named&, Named& c, Named& d)
          { if (&n == &c) { l.remove (&a); l.remove (&d); f.remove (&a); f.remove (&d); } } },
        { "c adds x", "d c b a", "a b c d", "a b c d x",
          [&extra] (auto& l, auto& f, Named& n, Named&, Named&, Named& c, Named&) { if (&n == &c) { l.add (&extra); f.add (&extra); } } },
        { "c clears", "d c", "a b c", "",
          [] (auto& l, auto& f, Named& n, Named&, Named&, Named& c, Named&) { if (&n == &c) { l.clear(); f.clear(); } } },
    };

    for (auto& c : cases)
    {
        Named a ("a"), b ("b"), cc ("c"), d ("d");
        LastFirst lastFirst;
        FirstFirst firstFirst;
        for (auto* n : { &a, &b, &cc, &d })
        {
            lastFirst.add (n);
            firstFirst.add (n);
        }

        // Each list's walk edits both lists, so each sees the edit at its own point.
        LastFirst lOnly;
        FirstFirst fOnly;
        EXPECT_EQ (walk (lastFirst, [&] (Named& n) { c.edit (lastFirst, fOnly, n, a, b, cc, d); }), c.lastFirstOrder) << c.what;
        EXPECT_EQ (names (lastFirst), c.left) << c.what;
        EXPECT_EQ (walk (firstFirst, [&] (Named& n) { c.edit (lOnly, firstFirst, n, a, b, cc, d); }), c.firstFirstOrder) << c.what;
        EXPECT_EQ (names (firstFirst), c.left) << c.what;
    }
}

TEST (SafeListenerList, AListenerMayDeleteTheListsOwner)
{
    Named a ("a"), b ("b"), c ("c");
    auto* list = new FirstFirst();
    list->add (&a);
    list->add (&b);
    list->add (&c);

    std::string called;
    list->call ([&] (Named& n)
    {
        called += n.name;
        if (&n == &b)
            delete list;      // the walk must stop without touching the list again
    });
    EXPECT_EQ (called, "ab");

    // One listener alone, and a bail-out checker that stops the walk.
    FirstFirst one;
    one.add (&a);
    one.add (&a);
    EXPECT_EQ (one.size(), 1);
    struct Stop { bool* flag; bool shouldBailOut() const { return *flag; } };
    bool stop = false;
    FirstFirst three;
    for (auto* n : { &a, &b, &c })
        three.add (n);
    called.clear();
    three.callChecked (Stop { &stop }, [&] (Named& n) { called += n.name; stop = &n == &b; });
    EXPECT_EQ (called, "ab");
}

// A listener's call holds no lock of the list: another thread may use the list
// meanwhile (a call under the list's lock would deadlock here, as a listener
// taking a lock that the other thread holds around add did in the console).
TEST (SafeListenerList, OtherThreadsUseTheListWhileAListenerRuns)
{
    Named a ("a"), late ("late");
    LastFirst list;
    list.add (&a);

    bool otherThreadFinished = false;
    list.call ([&] (Named&)
    {
        auto other = std::async (std::launch::async, [&]
        {
            list.add (&late);
            std::string seen;
            list.call ([&] (Named& n) { seen += n.name + " "; });
            list.remove (&late);
            return seen;
        });
        otherThreadFinished = other.wait_for (std::chrono::seconds (60)) == std::future_status::ready;
        ASSERT_TRUE (otherThreadFinished);
        // The other thread's walk also called the listener that is running here.
        EXPECT_EQ (other.get(), "late a ");
    });
    EXPECT_TRUE (otherThreadFinished);
    EXPECT_EQ (names (list), "a");
}

// Once remove() has returned on one thread, the listener is not being called on
// another, so the remover may delete it.
TEST (SafeListenerList, RemoveWaitsForACallUnderWayOnAnotherThread)
{
    for (int round = 0; round < 3; ++round)
    {
        auto* target = new Named ("t");
        LastFirst list;
        list.add (target);

        std::atomic<bool> entered { false }, inCall { false }, removing { false }, removeReturned { false };
        std::thread caller ([&]
        {
            list.call ([&] (Named& n)
            {
                inCall = true;
                entered = true;
                // Stay in the call a while after the removal began: a remove
                // that does not wait returns meanwhile and finds it running.
                while (! removing)
                    std::this_thread::yield();
                lumivar::test::waitFor ([&] { return removeReturned.load(); }, 100);
                EXPECT_EQ (n.name, "t");
                inCall = false;
            });
        });

        while (! entered)
            std::this_thread::yield();
        removing = true;
        list.remove (target);
        const bool callStillRunning = inCall;
        removeReturned = true;
        delete target;
        caller.join();

        ASSERT_FALSE (callStillRunning) << "round " << round;
        EXPECT_TRUE (list.isEmpty());
    }
}

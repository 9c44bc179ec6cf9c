/*
 * Tests OZListenerWalk's add, remove and callLastToFirst on an array of raw Probe pointers,
 * including listeners that change the array while the walk is calling them. The Walk fixture
 * records each listener the walk reaches, in order, and counts the calls per probe. It also runs
 * each probe's onCall hook, which is how a test makes a listener remove itself or empty the array
 * in the middle of the walk.
 */
#include "ui/components/OZListenerWalk.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
struct Probe
{
    std::function<void (Probe&)> onCall;
    int calls = 0;
};

struct Walk : ::testing::Test
{
    void callAll()
    {
        OZListenerWalk::callLastToFirst (listeners,
                                         [this] (Probe& p)
                                         {
                                             ++p.calls;
                                             order.add (&p);
                                             if (p.onCall)
                                                 p.onCall (p);
                                         });
    }

    Probe a, b, c;
    juce::Array<Probe*> listeners;
    juce::Array<Probe*> order;
};
} // namespace

TEST_F (Walk, AddsOnceIgnoresNullAndCallsLastRegisteredFirst)
{
    OZListenerWalk::add (listeners, &a);
    OZListenerWalk::add (listeners, &b);
    // Adding a a second time leaves it where it was first added, so it is still called last.
    OZListenerWalk::add (listeners, &a);
    // The template argument is spelled out because a bare nullptr gives nothing to deduce Probe
    // from.
    OZListenerWalk::add<Probe> (listeners, nullptr);
    OZListenerWalk::add (listeners, &c);

    callAll();

    EXPECT_EQ (order, (juce::Array<Probe*> { &c, &b, &a }));
}

TEST_F (Walk, AListenerRemovingItselfSkipsNobodyAndRepeatsNobody)
{
    for (auto* p : { &a, &b, &c })
        OZListenerWalk::add (listeners, p);

    for (auto* p : { &a, &b, &c })
    {
        order.clear();
        // Rebuilt each round, since the previous round's probe removed itself.
        listeners = { &a, &b, &c };
        a.calls = b.calls = c.calls = 0;
        // Only p removes itself. Whether it is called first, in the middle or last, the other two
        // must still each be called once.
        p->onCall = [this] (Probe& self) { OZListenerWalk::remove (listeners, &self); };

        callAll();

        EXPECT_EQ (order, (juce::Array<Probe*> { &c, &b, &a }));
        EXPECT_FALSE (listeners.contains (p));
        p->onCall = nullptr;
    }
}

TEST_F (Walk, EmptyingTheArrayDuringACallEndsTheWalk)
{
    listeners = { &a, &b, &c };
    // c is called first, so clearing the array here must stop the walk before b and a are reached.
    c.onCall = [this] (Probe&) { listeners.clear(); };

    callAll();

    EXPECT_EQ (order, (juce::Array<Probe*> { &c }));
}

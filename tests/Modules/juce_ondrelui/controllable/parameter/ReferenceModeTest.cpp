/*
 * Exercises parameters that take their value from another parameter named by an address. The
 * fixture builds one group with three float parameters and a trigger inside a live engine, since
 * addresses such as /group/b are looked up in its tree. Switching a parameter to REFERENCE gives
 * it a target parameter, and writing an address there makes the link. From then on a change of the
 * followed parameter is copied on, also along a chain.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include "helpers/ObjectModelFixtures.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
struct ReferenceFixture : public ::testing::Test
{
    ReferenceFixture()
    {
        group = new ControllableContainer ("Group");
        // The group must be in the engine's tree before a test links anything, or the /group/...
        // addresses would not resolve.
        engine.engine.addChildContainer (group, true);
        a = new FloatParameter ("A", "", 0.0, 0.0, 10.0);
        b = new FloatParameter ("B", "", 0.0, 0.0, 10.0);
        c = new FloatParameter ("C", "", 0.0, 0.0, 10.0);
        group->addControllable (a);
        group->addControllable (b);
        group->addControllable (c);
        trigger = group->addTrigger ("Go", "");
    }

    static void follow (Parameter* p, const String& address)
    {
        // The mode comes first: in MANUAL mode getReferenceTarget returns null, so the next line
        // would have nothing to write to.
        p->setControlMode (Parameter::REFERENCE);
        p->getReferenceTarget()->setValue (address);
    }

    ScopedMainEngine engine;
    LogCapture log;
    ControllableContainer* group = nullptr;
    FloatParameter *a = nullptr, *b = nullptr, *c = nullptr;
    Trigger* trigger = nullptr;
};
} // namespace

TEST_F (ReferenceFixture, FollowsItsTargetUntilSwitchedBackToManual)
{
    b->setValue (4.0);
    a->setControlMode (Parameter::REFERENCE);
    // ASSERT rather than EXPECT, because the following lines dereference the target.
    ASSERT_NE (a->getReferenceTarget(), nullptr);
    EXPECT_TRUE (a->getReferenceTarget()->controlModeLocked);
    EXPECT_EQ (a->getReferenceTarget()->niceName, "Reference");

    a->getReferenceTarget()->setValue ("/group/b");
    EXPECT_EQ (a->getReferencedParameter(), b);
    EXPECT_DOUBLE_EQ (a->doubleValue(), 4.0);      // copied at once
    b->setValue (7.0);
    EXPECT_DOUBLE_EQ (a->doubleValue(), 7.0);      // and on every change

    a->getReferenceTarget()->setValue ("/group/go");   // a trigger holds no value
    // The address names an existing node, but one that cannot be followed, so the link is dropped
    // and the last copied value, 7.0, stays.
    EXPECT_EQ (a->getReferencedParameter(), nullptr);
    EXPECT_DOUBLE_EQ (a->doubleValue(), 7.0);

    // The link is restored first, so that the switch to MANUAL has a live reference to cut.
    a->getReferenceTarget()->setValue ("/group/b");
    a->setControlMode (Parameter::MANUAL);
    EXPECT_EQ (a->getReferenceTarget(), nullptr);
    EXPECT_EQ (a->getReferencedParameter(), nullptr);
    b->setValue (2.0);
    EXPECT_DOUBLE_EQ (a->doubleValue(), 7.0);
}

TEST_F (ReferenceFixture, AChainPropagatesAndADeletedTargetStopsTheFollowing)
{
    // The far end is linked first here, so a copies from b once b already follows c.
    follow (b, "/group/c");
    follow (a, "/group/b");
    c->setValue (3.0);
    EXPECT_DOUBLE_EQ (b->doubleValue(), 3.0);
    EXPECT_DOUBLE_EQ (a->doubleValue(), 3.0);

    // c must not be used after this line; the test goes on with a and b alone.
    group->removeControllable (c);
    EXPECT_EQ (b->getReferencedParameter(), nullptr);
    EXPECT_EQ (b->getReferenceTarget()->getWarningText(), "Link is broken : /group/c");
    // b lost its own source but can still be set, and the link from a to b is untouched, so 5.0
    // still reaches a.
    b->setValue (5.0);
    EXPECT_DOUBLE_EQ (a->doubleValue(), 5.0);
}

TEST_F (ReferenceFixture, SelfReferencesAndLoopsAreRefused)
{
    // alwaysNotify makes every set notify, so an accepted loop would recurse without end.
    a->alwaysNotify = b->alwaysNotify = c->alwaysNotify = true;

    follow (a, "/group/a");
    EXPECT_EQ (a->getReferencedParameter(), nullptr);
    EXPECT_TRUE (log.anyLineContains ("cannot follow itself")) << joined (log.getLines());

    follow (a, "/group/b");
    follow (b, "/group/c");
    follow (c, "/group/a");                        // would close a -> b -> c -> a
    // Only the link that would close the loop is refused; the two made before it stay in place.
    EXPECT_EQ (a->getReferencedParameter(), b);
    EXPECT_EQ (b->getReferencedParameter(), c);
    EXPECT_EQ (c->getReferencedParameter(), nullptr);
    EXPECT_TRUE (log.anyLineContains ("loop of references")) << joined (log.getLines());

    // c follows nothing, so it takes the value directly and passes 6.0 to b, which passes it to a.
    c->setValue (6.0);
    EXPECT_DOUBLE_EQ (a->doubleValue(), 6.0);
    EXPECT_DOUBLE_EQ (b->doubleValue(), 6.0);
}

TEST_F (ReferenceFixture, TheReferenceIsSavedAndRestored)
{
    follow (a, "/group/b");
    // The saved form keeps the mode as a number and the reference as a nested object whose value
    // is the address text.
    const var saved = a->getJSONData();
    EXPECT_EQ ((int) saved.getProperty ("controlMode", 0), (int) Parameter::REFERENCE);
    EXPECT_EQ (saved.getProperty ("reference", {}).getProperty ("value", {}).toString(), "/group/b");

    // The copy is never added to the group, yet its loaded address still links to the b in the
    // engine's tree.
    FloatParameter copy ("A", "", 0.0, 0.0, 10.0);
    copy.loadJSONData (saved);
    ASSERT_EQ (copy.controlMode, Parameter::REFERENCE);
    EXPECT_EQ (copy.getReferencedParameter(), b);
    // Changing b after the load shows that the copy really follows it and did not just load a
    // saved number.
    b->setValue (9.0);
    EXPECT_DOUBLE_EQ (copy.doubleValue(), 9.0);
}

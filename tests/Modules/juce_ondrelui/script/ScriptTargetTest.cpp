/*
 * Drives the link between native objects and the script objects that stand for them. The tests ask
 * a target for its script object with getScriptObject(), then go back from that object with
 * findTarget or getObjectFromJS, also after the target has died or its "_ptr" has been
 * overwritten. callOn stands in for a script engine by calling a native method straight from the
 * object's property. Since the first request makes and fills an object, the order of requests and
 * checks matters in several tests.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include "helpers/ObjectModelFixtures.h"

using namespace juce;

namespace
{
// The object must be a DynamicObject and the property a native method; an absent property gives an
// empty function, which throws when called.
var callOn (const var& object, const Identifier& method, Array<var> args = {})
{
    // NativeFunctionArgs copies nothing: it refers to the object and points into the array, so
    // both have to outlive the call.
    var::NativeFunctionArgs a (object, args.getRawDataPointer(), args.size());
    return object.getDynamicObject()->getProperty (method).getNativeFunction() (a);
}
} // namespace

TEST (ScriptTarget, IdentityAndLifetime)
{
    auto cc = std::make_unique<ControllableContainer> ("Effect");
    ControllableContainer other ("Other");
    // This counted reference keeps the script object alive after its container is destroyed below.
    const var kept = cc->getScriptObject();
    EXPECT_EQ (kept.getDynamicObject(), cc->getScriptObject().getDynamicObject());
    EXPECT_EQ (kept["_type"].toString(), "Container");

    var::NativeFunctionArgs self (kept, nullptr, 0);
    EXPECT_EQ (ScriptTarget::getObjectFromJS<ControllableContainer> (self), cc.get());

    EXPECT_TRUE ((bool) callOn (kept, "is", { kept }));
    EXPECT_FALSE ((bool) callOn (kept, "is", { other.getScriptObject() }));
    EXPECT_FALSE ((bool) callOn (kept, "is", { var (new DynamicObject()) }));
    // No argument at all counts as "not the same object".
    EXPECT_FALSE ((bool) callOn (kept, "is"));

    // With the native object gone, the lookup through the same arguments gives null instead of a
    // stale pointer, while "is" can still compare the script object with itself.
    cc.reset();
    EXPECT_EQ (ScriptTarget::getObjectFromJS<ControllableContainer> (self), nullptr);
    EXPECT_TRUE ((bool) callOn (kept, "is", { kept }));
}

// Made on first request, with each kind's own members; a container asked
// first makes its members' objects as it fills.
TEST (ScriptTarget, MadeOnFirstRequestWithTheKindsMembers)
{
    ControllableContainer cc ("Effect");
    auto* level = new FloatParameter ("Level", "How loud", 0.5f, 0.0f, 1.0f);
    cc.addControllable (level);
    auto* target = new TargetParameter ("Link", "", "");
    cc.addControllable (target);
    // Has to come before any getScriptObject call, since that would make the objects.
    EXPECT_FALSE (cc.hasScriptObject());
    EXPECT_FALSE (level->hasScriptObject());

    const var obj = cc.getScriptObject();
    EXPECT_TRUE (level->hasScriptObject());
    // Comparing pointers shows that the container's member is the parameter's own object and not a
    // copy.
    EXPECT_EQ (obj["level"].getDynamicObject(), level->getScriptObject().getDynamicObject());
    EXPECT_EQ (obj["level"]["description"].toString(), "How loud");
    EXPECT_EQ (obj["level"]["_type"].toString(), "Controllable");
    EXPECT_TRUE (obj["link"]["getTarget"].isMethod());
    var::NativeFunctionArgs onLevel (obj["level"], nullptr, 0);
    EXPECT_EQ (ScriptTarget::getObjectFromJS<Controllable> (onLevel), level);
}

// "_ptr" shows the object given as the owner: a deriving class (the kinds
// share where it lies), another object, or none.
TEST (ScriptTarget, ShowsItsOwnersAddress)
{
    struct Owned : public ScriptTarget
    {
        explicit Owned (void* owner) : ScriptTarget ("owned", owner, "Owned") {}
    };

    ControllableContainer cc ("Effect");
    FloatParameter level ("Level", "", 0.5f, 0.0f, 1.0f);
    static int elsewhere = 0;    // far from the object: a side of its own from the start
    Owned byOther (&elsewhere), byNone (nullptr);

    // The casts choose the address to expect: a base class part can lie at another address than
    // the whole object.
    const struct { ScriptTarget* target; const void* owner; const char* type; } cases[] = {
        { &cc, (ControllableContainer*) &cc, "Container" },
        { &level, (Controllable*) &level, "Controllable" },
        { &byOther, &elsewhere, "Owned" },
        { &byNone, nullptr, "Owned" },
    };
    for (auto& c : cases)
    {
        const var obj = c.target->getScriptObject();
        EXPECT_EQ ((pointer_sized_int) (int64) obj["_ptr"], (pointer_sized_int) c.owner) << c.type;
        EXPECT_EQ (obj["_type"].toString(), c.type);
        // Also holds for byNone, whose "_ptr" shows null, so finding a target does not depend on
        // the shown address.
        EXPECT_EQ (ScriptTarget::findTarget (obj), c.target);
    }
    EXPECT_EQ (byOther.getScriptTargetString(), "[owned]");
}

TEST (ScriptTarget, AForgedPointerLeadsNowhere)
{
    ControllableContainer victim ("Victim");
    auto param = std::make_unique<FloatParameter> ("Level", "", 0.5f, 0.0f, 1.0f);
    const var victimObject = victim.getScriptObject();

    // A plain script object that copies the victim's "_ptr" gets no native object.
    var fake (new DynamicObject());
    fake.getDynamicObject()->setProperty ("_ptr", victimObject["_ptr"]);
    var::NativeFunctionArgs onFake (fake, nullptr, 0);
    EXPECT_EQ (ScriptTarget::getObjectFromJS<ControllableContainer> (onFake), nullptr);
    EXPECT_FALSE ((bool) callOn (victimObject, "is", { fake }));

    // Overwriting a real object's "_ptr" changes neither its object nor its type check.
    const var paramObject = param->getScriptObject();
    paramObject.getDynamicObject()->setProperty ("_ptr", victimObject["_ptr"]);
    var::NativeFunctionArgs onParam (paramObject, nullptr, 0);
    EXPECT_EQ (ScriptTarget::getObjectFromJS<Controllable> (onParam), param.get());
    // The parameter is found, but not as a container: the requested type has to fit as well.
    EXPECT_EQ (ScriptTarget::getObjectFromJS<ControllableContainer> (onParam), nullptr);
    EXPECT_FALSE ((bool) callOn (victimObject, "is", { paramObject }));
}

TEST (ScriptTarget, FillsOnlyWhenDirty)
{
    struct Counting : public ControllableContainer
    {
        Counting() : ControllableContainer ("Counting") {}
        // Counts, then forwards, so that the object still gets its usual members.
        void fillScriptObject (var t) override { ++fills; ControllableContainer::fillScriptObject (t); }
        int fills = 0;
    } cc;

    cc.getScriptObject();
    cc.getScriptObject();
    EXPECT_EQ (cc.fills, 1);
    // The new name makes the object dirty: the next request shows it, and the count goes from 1 to
    // 2.
    cc.setNiceName ("Renamed");
    EXPECT_EQ (cc.getScriptObject()["niceName"].toString(), "Renamed");
    EXPECT_EQ (cc.fills, 2);
}

TEST (ScriptTarget, ArgumentCheckLogsBothLines)
{
    lumivar::test::LogCapture logs;
    Array<var> args;
    args.add ("first");
    args.add (2);
    var::NativeFunctionArgs a (var(), args.getRawDataPointer(), args.size());

    EXPECT_FALSE (ScriptTarget::checkNumArgs ("Script", a, 3));
    // The second line names the first argument given, here "first".
    EXPECT_EQ (lumivar::test::joined (logs.getLines()), "Script::!!!Error, function takes at least 3 arguments, got 2 | :: > When trying to add : first");

    var::NativeFunctionArgs none (var(), nullptr, 0);
    EXPECT_FALSE (ScriptTarget::checkNumArgs ("Script", none, 1));
    // The log adds up: two lines from the call above and one from this, as there is no first
    // argument to name.
    EXPECT_EQ (logs.getLines().size(), 3);
    EXPECT_TRUE (ScriptTarget::checkNumArgs ("Script", a, 2));
}

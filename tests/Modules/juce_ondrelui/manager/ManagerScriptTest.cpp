/*
 * Drives managers through their script objects, the way script code would, and checks the outcome
 * in the item list, the undo history and the captured log. One helper invokes a method on the
 * object that owns it; the other takes the method from one object and hands it a different "this".
 * Returned items are compared by DynamicObject pointer, so an answer has to refer to the very
 * object that the item holds. Items set up directly leave no undo step, so the steps the tests
 * read come from the script calls alone.
 */
#include <gtest/gtest.h>
#include "ManagerFixtures.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** Calls a native method the way the script engine will: on an object, with arguments. */
    var call (const var& target, const char* method, std::initializer_list<var> argList = {})
    {
        // A named array, because NativeFunctionArgs stores just a pointer and a count: the values
        // have to stay alive until the method returns.
        Array<var> args (argList);
        auto* d = target.getDynamicObject();
        // A void answer has several sources: a target that is no object, a method name that
        // invokeMethod cannot find, or a method that returns nothing. A void result alone does not
        // prove that the method ran.
        if (d == nullptr)
            return var();
        return d->invokeMethod (Identifier (method), var::NativeFunctionArgs (target, args.getRawDataPointer(), args.size()));
    }

    /** Calls a manager's method with another object as "this". */
    var callWithThis (const var& methodsFrom, const var& thisObject, const char* method, std::initializer_list<var> argList = {})
    {
        Array<var> args (argList);
        // methodsFrom must hold a DynamicObject, since its pointer is used without a test.
        // thisObject may be any value, even a number, and is passed on as it is.
        auto fn = methodsFrom.getDynamicObject()->getProperty (Identifier (method));
        if (! fn.isMethod())
            return var();
        // Called directly, so the receiver is known to the method solely through the arguments: it
        // sees thisObject, not the object it was read from.
        return fn.getNativeFunction() (var::NativeFunctionArgs (thisObject, args.getRawDataPointer(), args.size()));
    }

    var objectWith (const char* key, const var& value)
    {
        // The var holds a counted reference to the new object, which is deleted when the last var
        // referring to it goes.
        var o (new DynamicObject());
        o.getDynamicObject()->setProperty (key, value);
        return o;
    }

    struct ScriptWorld : ManagerWorld
    {
        var script()    { return manager.getScriptObject(); }
    };

    /** Three kinds A, B and C. */
    struct KindsManager : public BaseManager<Thing>
    {
        KindsManager() : BaseManager<Thing> ("Kinds")
        {
            selectItemOnAdd = false;
            // The order here is also the order in which the manager's message lists the valid
            // options. The type reaches the creator inside p, so one lambda serves all three: "B"
            // gives an item named "Kind B".
            for (auto type : { "A", "B", "C" })
                kinds.definitions.add (FactorySimpleParametricDefinition<Thing>::createDef ({}, type, [] (var p) -> Thing*
                {
                    auto* t = new Thing();
                    t->setNiceName ("Kind " + p["type"].toString());
                    return t;
                }));
            // Set in the constructor body, because kinds is constructed after the base class and
            // cannot be used any earlier.
            factory = &kinds;
        }

        Factory<Thing> kinds;
    };
}

TEST (ManagerScript, AddItemWithoutFactory)
{
    ScriptWorld w;
    w.add ("First");

    const var added = call (w.script(), "addItem");
    ASSERT_EQ (w.manager.items.size(), 2);
    EXPECT_EQ (added.getDynamicObject(), w.manager.items[1]->scriptObject.getDynamicObject());
    EXPECT_EQ (w.undo().getUndoDescription(), "Add Thing");

    // The first argument is the place of the type; the data comes second.
    call (w.script(), "addItem", { objectWith ("niceName", "Ignored") });
    // The default name "Thing" belongs to the second item by now, so the third becomes "Thing 1".
    // Had the object been read as data, the name would be "Ignored".
    EXPECT_EQ (w.manager.items[2]->niceName, "Thing 1");

    var data = objectWith ("index", 0);
    data.getDynamicObject()->setProperty ("niceName", "Top");
    // Without a factory the type "x" has no effect, while the data both names the item and places
    // it: index 0 puts it ahead of "First".
    call (w.script(), "addItem", { "x", data });
    EXPECT_EQ (w.names(), "Top,First,Thing,Thing 1");
}

TEST (ManagerScript, AddItemWithKinds)
{
    // Declared before the manager so that it outlives it: locals are destroyed in reverse order.
    ScopedMainEngine engine;
    KindsManager m;
    LogCapture log;

    EXPECT_TRUE (call (m.getScriptObject(), "addItem").isVoid());
    // With a factory the type is required, so a call without arguments adds nothing. The manager
    // reports this itself, whereas an unknown type is reported under the name of the factory.
    EXPECT_EQ (log.count ("Kinds::!!Add item needs at least one parameter for this manager.\nValid options are :\nA\nB\nC"), 1) << joined (log.getLines());
    EXPECT_EQ (m.items.size(), 0);

    const var b = call (m.getScriptObject(), "addItem", { "B" });
    ASSERT_EQ (m.items.size(), 1);
    EXPECT_EQ (m.items[0]->niceName, "Kind B");
    EXPECT_EQ (b.getDynamicObject(), m.items[0]->scriptObject.getDynamicObject());

    // An unknown kind adds nothing at all; the factory says why.
    EXPECT_TRUE (call (m.getScriptObject(), "addItem", { "Nope" }).isVoid());
    EXPECT_EQ (m.items.size(), 1);
    EXPECT_EQ (log.count ("Factory::!!!Type Nope does not exist for this manager."), 1);
}

TEST (ManagerScript, RemoveItemByObjectOrName)
{
    ScriptWorld w;
    ThingManager other ("Others");
    // Added with the undo flag false, which keeps it out of the history read below.
    auto* foreign = other.addItem (nullptr, var(), false);
    w.add ("My Cue");
    auto* b = w.add ("B");
    w.add ("C");
    LogCapture log;

    call (w.script(), "removeItem", { b->getScriptObject() });
    EXPECT_EQ (w.names(), "My Cue,C");
    // The step is named after the item type; the item removed was called "B".
    EXPECT_EQ (w.undo().getUndoDescription(), "Remove Thing");
    call (w.script(), "removeItem", { "My Cue" });
    call (w.script(), "removeItem", { "C" });
    EXPECT_EQ (w.names(), "");
    // Each scripted removal is a step of its own, so one undo brings back "C" and leaves "My Cue"
    // removed.
    w.undo().undo();
    EXPECT_EQ (w.names(), "C");

    // Another manager's item, an unknown name and a plain number each end in the same message,
    // hence the count of 3. A call without arguments has a message of its own.
    call (w.script(), "removeItem", { foreign->getScriptObject() });
    call (w.script(), "removeItem", { "nobody" });
    call (w.script(), "removeItem", { 3 });
    EXPECT_EQ (log.count ("Things::!!Remove item : item not found in manager"), 3);
    call (w.script(), "removeItem");
    EXPECT_EQ (log.count ("Things::!!Needs at least one argument to remove an item from this manager"), 1);
    EXPECT_EQ (w.names(), "C");
    EXPECT_EQ (other.items.size(), 1);
}

TEST (ManagerScript, AForgedPointerLeadsNowhere)
{
    ScriptWorld w;
    ThingManager victim ("Victim");
    auto* target = victim.addItem (nullptr, var(), false);
    w.add ("A");

    // The pointer first becomes an integer of its own width and is then widened to int64, which a
    // var can hold.
    const auto address = [] (void* p) { return (int64) (pointer_sized_int) p; };

    // A plain object claiming to be the victim manager.
    var fake = objectWith ("_ptr", address (static_cast<ControllableContainer*> (&victim)));
    callWithThis (victim.getScriptObject(), fake, "removeAll");
    callWithThis (victim.getScriptObject(), fake, "addItem");
    EXPECT_EQ (victim.items.size(), 1);

    // The manager's own object, its "_ptr" overwritten by a script: the call
    // still acts on the manager the object belongs to, and only on it.
    w.script().getDynamicObject()->setProperty ("_ptr", address (target));
    call (w.script(), "addItem");
    EXPECT_EQ (w.manager.items.size(), 2);
    EXPECT_EQ (victim.items.size(), 1);

    // An argument forged to point at another manager's item finds nothing.
    call (w.script(), "removeItem", { objectWith ("_ptr", address (target)) });
    EXPECT_EQ (victim.items.size(), 1);
    EXPECT_EQ (w.manager.items.size(), 2);
    EXPECT_EQ ((int) call (w.script(), "getItemIndex", { objectWith ("_ptr", address (target)) }), -1);

    // Not even an object: nothing.
    EXPECT_TRUE (callWithThis (w.script(), var (3), "getItems").isVoid());
}

TEST (ManagerScript, ListingAndPositions)
{
    ScriptWorld w;
    ThingManager other ("Others");
    auto* foreign = other.addItem (nullptr, var(), false);
    // An empty manager answers void, not an empty array.
    EXPECT_TRUE (call (w.script(), "getItems").isVoid());

    auto* a = w.add ("A");
    auto* b = w.add ("B");
    auto* c = w.add ("C");
    auto obj = [] (Thing* t) { return t->getScriptObject().getDynamicObject(); };

    const var list = call (w.script(), "getItems");
    ASSERT_EQ (list.size(), 3);
    EXPECT_EQ (list[2].getDynamicObject(), obj (c));

    // A lower case "b" finds the item "B" just as the exact "C" finds "C".
    EXPECT_EQ (call (w.script(), "getItemWithName", { "b" }).getDynamicObject(), obj (b));
    EXPECT_EQ (call (w.script(), "getItemWithName", { "C" }).getDynamicObject(), obj (c));
    EXPECT_TRUE (call (w.script(), "getItemWithName", { "nobody" }).isVoid());

    // The fraction is cut off, not rounded: 1.9 gives index 1, which is B, where rounding would
    // give C. With three items the valid indices are 0 to 2.
    EXPECT_EQ (call (w.script(), "getItemAt", { 1.9 }).getDynamicObject(), obj (b));
    EXPECT_TRUE (call (w.script(), "getItemAt", { -1 }).isVoid());
    EXPECT_TRUE (call (w.script(), "getItemAt", { 3 }).isVoid());

    EXPECT_EQ ((int) call (w.script(), "getItemIndex", { c->getScriptObject() }), 2);
    EXPECT_EQ ((int) call (w.script(), "getItemIndex", { foreign->getScriptObject() }), -1);
    // A bare object gives void, while the foreign item above gives -1. A void var would read as 0
    // when cast to int, so this case is tested with isVoid.
    EXPECT_TRUE (call (w.script(), "getItemIndex", { var (new DynamicObject()) }).isVoid());

    EXPECT_TRUE (call (w.script(), "getItemBefore", { a->getScriptObject() }).isVoid());
    EXPECT_EQ (call (w.script(), "getItemBefore", { b->getScriptObject() }).getDynamicObject(), obj (a));
    EXPECT_TRUE (call (w.script(), "getItemBefore", { foreign->getScriptObject() }).isVoid());
    EXPECT_TRUE (call (w.script(), "getItemAfter", { c->getScriptObject() }).isVoid());
    // A foreign item has index -1. The position after that is 0, so the answer is A, while there
    // is no position before it.
    EXPECT_EQ (call (w.script(), "getItemAfter", { foreign->getScriptObject() }).getDynamicObject(), obj (a));

    LogCapture log;
    for (auto method : { "getItemWithName", "getItemAt", "getItemIndex", "getItemBefore", "getItemAfter" })
        EXPECT_TRUE (call (w.script(), method).isVoid()) << method;
    EXPECT_EQ (log.count ("Things::!!!Error, function takes at least 1 arguments, got 0"), 5) << joined (log.getLines());
}

TEST (ManagerScript, ReorderAndRemoveAll)
{
    ScriptWorld w;
    ManagerRecorder rec (w.manager);
    w.add ("B", 2);
    w.add ("A", 1);
    // Drops what the two adds recorded, so that the reorder's own notice is all that is compared.
    rec.calls.clear();

    call (w.script(), "reorderItems");
    // No compare function has been set here yet: the order stays as it was, but the notice is
    // still sent.
    EXPECT_EQ (w.names(), "B,A");
    EXPECT_EQ (rec.calls.joinIntoString ("|"), "reordered");

    // A positive result puts x after y: for B (2) and A (1) it is 2 - 1 = 1, so A comes first.
    w.manager.sortComparator.compareFunction = [] (Thing* x, Thing* y) { return (int) x->value->floatValue() - (int) y->value->floatValue(); };
    call (w.script(), "reorderItems");
    EXPECT_EQ (w.names(), "A,B");

    call (w.script(), "removeAll");
    EXPECT_EQ (w.names(), "");
    // Unlike removeItem, a scripted removeAll leaves no undo step.
    EXPECT_FALSE (w.undo().canUndo());
}

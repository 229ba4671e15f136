#include <gtest/gtest.h>
#include "ManagerFixtures.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** The saved forms alive now, each marked by one of these. */
    struct LiveFormMark : public DynamicObject
    {
        LiveFormMark()              { ++alive; }
        ~LiveFormMark() override    { --alive; }
        static inline int alive = 0;
    };

    /** A thing with a list of parts, whose saved form is marked: its save
        notes how many forms were alive when it was asked for its own. */
    struct PartedThing : public Thing
    {
        explicit PartedThing (var params = var()) : Thing (params)
        {
            saveAndLoadRecursiveData = true;
            addChildContainer (&parts);
        }

        ~PartedThing() override    { removeChildContainer (&parts); }

        var getJSONData (bool includeNonOverriden = false) override
        {
            formsAliveWhenAsked.add (String (LiveFormMark::alive));
            var data = Thing::getJSONData (includeNonOverriden);
            data.getDynamicObject()->setProperty ("mark", new LiveFormMark());
            return data;
        }

        ThingManager parts { "Parts" };
        static inline StringArray formsAliveWhenAsked;
    };

    struct PartedThings : public BaseManager<PartedThing>
    {
        PartedThings() : BaseManager<PartedThing> ("Things")    { selectItemOnAdd = false; }
    };

    PartedThing* addPartedThing (PartedThings& list, const String& name, double value, int parts)
    {
        auto* t = list.addItem (new PartedThing(), var(), false);
        t->setNiceName (name);
        t->value->setValue (value);
        for (int i = 0; i < parts; ++i)
            t->parts.addItem (nullptr, var(), false)->value->setValue (value / (i + 3));
        return t;
    }

    /** The list's form where a project holds its lists, a few levels in. */
    var inProject (const var& listForm)
    {
        var project (new DynamicObject()), lists (new DynamicObject());
        lists.getDynamicObject()->setProperty ("things", listForm);
        project.getDynamicObject()->setProperty ("metaData", "v");
        project.getDynamicObject()->setProperty ("lists", Array<var> { lists, 1.5 });
        return project;
    }

    String written (const var& project, bool allOnOneLine)
    {
        MemoryOutputStream out;
        JSON::writeToStream (out, project, allOnOneLine, 15);
        return out.toString();
    }
}

// In a streamed save a list's items are written as the writer reaches them:
// the text is the whole form's, in both layouts and at any depth (texts
// beyond ASCII, escapes, numbers, a custom short name, lists in items, an
// item not saved with its list), each item's form is let go of before the
// next is made, and a copy of the form is the whole form.
TEST (StreamedItemsForm, WritesTheWholeFormsTextHoldingOneItemAtATime)
{
    ScopedMainEngine engine;
    PartedThings list;
    addPartedThing (list, String (CharPointer_UTF8 ("Fa\xc3\xa7" "ade \xe2\x9c\xa6 \xe6\x97\xa5\xe6\x9c\xac")), 0.1, 2);
    addPartedThing (list, "Quote \"q\" back\\slash\ttab\x01", 1e-7, 0)->setCustomShortName ("custom");
    addPartedThing (list, "Unsaved", 3, 1)->savedWithManager = false;
    addPartedThing (list, "Big", 123456789.125, 3);
    addPartedThing (list, "Negative", -0.5, 1);

    for (bool allOnOneLine : { true, false })
    {
        SCOPED_TRACE (allOnOneLine ? "one line" : "lines");
        const String whole = written (inProject (list.getJSONData()), allOnOneLine);
        ASSERT_TRUE (whole.contains ("\\u00e7ade") && whole.contains ("Quote \\\"q\\\" back\\\\slash\\ttab\\u0001"));
        ASSERT_FALSE (whole.contains ("Unsaved"));

        const ControllableContainer::ScopedStreamedSave streamed;
        const var form = list.getJSONData();
        ASSERT_NE (dynamic_cast<StreamedItemsForm*> (form.getDynamicObject()), nullptr);

        PartedThing::formsAliveWhenAsked.clear();
        EXPECT_EQ (written (inProject (form), allOnOneLine), whole);
        EXPECT_EQ (PartedThing::formsAliveWhenAsked.joinIntoString (","), "0,0,0,0");
        EXPECT_EQ (written (inProject (form.clone()), allOnOneLine), whole);
    }
    EXPECT_EQ (LiveFormMark::alive, 0);

    // An item gone between the form and its writing is not written.
    var form;
    {
        const ControllableContainer::ScopedStreamedSave streamed;
        form = list.getJSONData();
    }
    list.removeItem (list.items.getLast(), false);
    EXPECT_EQ (written (inProject (form), false), written (inProject (list.getJSONData()), false));
}

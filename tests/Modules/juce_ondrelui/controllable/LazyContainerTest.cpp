#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include "helpers/ObjectModelFixtures.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** "Before", then a curve and a list, then "After": made at once (eager)
        or when first needed, with a target that saves its empty value at its
        default, made when first needed too. */
    template <bool lazy>
    struct LazyBoxOf;

    struct LazyBoxParts
    {
        static ControllableContainer* makeCurve()
        {
            auto* a = new Automation ("Curve");
            a->addKey (0, 0, false);
            a->addKey (1, 1, false);
            a->saveAndLoadRecursiveData = true;
            return a;
        }
        static ControllableContainer* makeList()     { return new BaseManager<BaseItem> ("List"); }
        static Controllable* makeTarget()            { return new TargetParameter ("Target", "", ""); }

        static inline const LazyContainerSlot::Spec curveSpec { "Curve", makeCurve };
        static inline const LazyContainerSlot::Spec listSpec { "List", makeList };
        static inline const LazyControllableSlot::Spec targetSpec { "Target", makeTarget, false };
    };

    template <>
    struct LazyBoxOf<true> : ControllableContainer, LazyBoxParts
    {
        LazyBoxOf() : ControllableContainer ("Box")
        {
            saveAndLoadRecursiveData = true;
            addControllable (a = new FloatParameter ("A", "", 0.0f, 0.0f, 1.0f));
            target.placeAfterLastControllable();
            addChildContainer (&before);
            curve.placeAfterLastChild();
            list.placeAfterLastChild();
            addChildContainer (&after);
        }

        FloatParameter* a = nullptr;
        LazyParameter<TargetParameter> target { *this, targetSpec };
        ControllableContainer before { "Before" };
        LazyChildContainer<Automation> curve { *this, curveSpec };
        LazyChildContainer<BaseManager<BaseItem>> list { *this, listSpec };
        ControllableContainer after { "After" };
    };

    template <>
    struct LazyBoxOf<false> : ControllableContainer, LazyBoxParts
    {
        LazyBoxOf() : ControllableContainer ("Box")
        {
            saveAndLoadRecursiveData = true;
            addControllable (a = new FloatParameter ("A", "", 0.0f, 0.0f, 1.0f));
            addControllable (target = makeTarget());
            addChildContainer (&before);
            addChildContainer (curve.get());
            addChildContainer (list.get());
            addChildContainer (&after);
        }

        FloatParameter* a = nullptr;
        Controllable* target = nullptr;
        ControllableContainer before { "Before" };
        std::unique_ptr<ControllableContainer> curve { makeCurve() }, list { makeList() };
        ControllableContainer after { "After" };
    };

    String lazyBoxText (ControllableContainer& c)     { return JSON::toString (c.getJSONData(), true); }

    String lazyBoxChildren (ControllableContainer& c)
    {
        StringArray names;
        for (auto& ref : c.controllableContainers)
            if (auto* cc = ref.get())
                names.add (cc->niceName);
        return names.joinIntoString (" | ");
    }
}

// Unmade, the members save what made ones at their defaults save, in place,
// also hidden in editors and also when built while a file loads (children
// then keep the names they are given: the curve's two keys are both "Key").
// A load of either default form makes nothing, and saves what it was given.
TEST (LazyContainer, UnmadeMembersSaveAndLoadAsMadeOnesAtTheirDefaults)
{
    ScopedMainEngine env;
    LazyBoxOf<false> eager;
    LazyBoxOf<true> box;
    EXPECT_EQ (lazyBoxText (box), lazyBoxText (eager));
    EXPECT_EQ (lazyBoxChildren (box), "Before | After");

    env.engine.isLoadingFile = true;
    LazyBoxOf<false> eagerInLoad;
    LazyBoxOf<true> boxInLoad;
    env.engine.isLoadingFile = false;
    EXPECT_EQ (lazyBoxText (boxInLoad), lazyBoxText (eagerInLoad));
    EXPECT_NE (lazyBoxText (eagerInLoad), lazyBoxText (eager));

    for (auto* source : { &eager, &eagerInLoad })
    {
        for (bool duringFileLoad : { false, true })
        {
            SCOPED_TRACE (String (source == &eager ? "unique names, " : "names as given, ") + (duringFileLoad ? "file load" : "edit"));
            env.engine.isLoadingFile = duringFileLoad;
            LazyBoxOf<true> loaded;
            loaded.loadJSONData (source->getJSONData());
            env.engine.isLoadingFile = false;
            EXPECT_EQ (lazyBoxChildren (loaded), "Before | After");
            EXPECT_EQ (loaded.target.getIfMade(), nullptr);
            EXPECT_EQ (lazyBoxText (loaded), lazyBoxText (*source));
        }
    }

    eager.list->hideInEditor = true;
    box.list.setHideInEditor (true);
    EXPECT_EQ (lazyBoxText (box), lazyBoxText (eager));
    LazyBoxOf<true> hiddenLoaded;
    hiddenLoaded.list.setHideInEditor (true);
    hiddenLoaded.loadJSONData (eager.getJSONData());
    EXPECT_EQ (hiddenLoaded.list.getIfMade(), nullptr);
}

// A file of an earlier version holds a default curve's keys twice, under
// "items" and again under "containers": it loads as the default, and the
// curve stays unmade.
TEST (LazyContainer, AnOlderFormOfADefaultCurveLeavesItUnmade)
{
    ScopedMainEngine env;
    LazyBoxOf<false> eager;
    var older = eager.getJSONData();
    const var curve = older["containers"]["curve"];
    EXPECT_FALSE (curve.hasProperty ("containers")) << JSON::toString (curve);
    older["containers"].getDynamicObject()->setProperty ("curve", withItemsCopiedAsChildren (curve));

    LazyBoxOf<true> loaded;
    loaded.loadJSONData (older);
    EXPECT_EQ (loaded.curve.getIfMade(), nullptr);
    EXPECT_EQ (lazyBoxText (loaded), lazyBoxText (eager));
}

// Saved data that differs makes the member where it was declared; lookups by
// name or by an address through it make it there too, once.
TEST (LazyContainer, ChangedDataAndLookupsMakeTheMemberInPlace)
{
    ScopedMainEngine env;
    LazyBoxOf<false> eager;
    dynamic_cast<TargetParameter*> (eager.target)->setValue ("/somewhere");
    auto* item = dynamic_cast<BaseManager<BaseItem>*> (eager.list.get())->addItem (nullptr, var(), false);
    item->setNiceName ("Cue");

    LazyBoxOf<true> loaded;
    loaded.loadJSONData (eager.getJSONData());
    EXPECT_EQ (lazyBoxChildren (loaded), "Before | List | After");
    ASSERT_NE (loaded.list.getIfMade(), nullptr);
    EXPECT_EQ (loaded.list->items.size(), 1);
    ASSERT_NE (loaded.target.getIfMade(), nullptr);
    EXPECT_EQ (loaded.target.getIfMade()->stringValue(), "/somewhere");

    EXPECT_NE (loaded.getControllableForAddress ("/curve/length"), nullptr);
    EXPECT_EQ (lazyBoxChildren (loaded), "Before | Curve | List | After");
    EXPECT_EQ (loaded.getContainerForAddress ("curve"), loaded.curve.getIfMade());
    EXPECT_EQ (lazyBoxText (loaded), lazyBoxText (eager));
}

// Names stay taken before the member is made; an editor makes the members it
// shows, the script object every one; a cleared container starts over.
TEST (LazyContainer, NamesEditorsScriptsAndClear)
{
    ScopedMainEngine env;
    LazyBoxOf<true> box;
    EXPECT_EQ (box.makeUniqueChildName ("Curve"), "Curve 1");
    EXPECT_TRUE (box.hasOtherChildNamed ("list", false));

    box.list.setHideInEditor (true);
    {
        std::unique_ptr<InspectableEditor> editor (box.createEditor (true));
        ASSERT_NE (editor, nullptr);
    }
    EXPECT_EQ (lazyBoxChildren (box), "Before | Curve | After");
    EXPECT_EQ (box.list.getIfMade(), nullptr);

    const var object = box.getScriptObject();
    ASSERT_NE (object.getDynamicObject(), nullptr);
    EXPECT_TRUE (object.getDynamicObject()->hasProperty ("list"));
    ASSERT_NE (box.list.getIfMade(), nullptr);
    EXPECT_TRUE (box.list->hideInEditor);

    box.clear();
    EXPECT_EQ (box.curve.getIfMade(), nullptr);
    EXPECT_EQ (box.curve->items.size(), 2);
}

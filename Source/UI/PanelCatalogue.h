#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/manager/ui/BaseManagerShapeShifterUI.h>
#include "SingletonViewContent.h"

/** The console's panels: one row per panel (its name in menus, tabs and
    layout files, its "View" submenu, and what opening it makes). A new panel
    adds its one row to the table in PanelCatalogue.cpp, with the creator of
    its kind:
        { "Cuelists", "Lists", PanelCatalogue::listPanel<CuelistManager>() },
        { "Clock", "Panels", PanelCatalogue::viewWrapper<Clock>() },
        { "DMX Tester", "Panels", PanelCatalogue::ownPanel<DMXChannelView>() }
    Message thread. */
struct PanelCatalogue
{
    enum class CreatorKind { listPanel, viewWrapper, ownPanel };

    struct Creator
    {
        CreatorKind kind;
        juce::ShapeShifterDefinition::CreatorFunc create;
    };

    struct Row
    {
        juce::String name;
        juce::String category;
        Creator creator;
    };

    /** The rows in registration order. */
    static const std::vector<Row>& getRows();

    /** The panel names of a category, in table order. */
    static juce::StringArray getNames (const juce::String& category);

    /** The whole registration of the main window: the rows, their categories
        and the framework panels', the registry sorted, then the framework's
        own panels after them (its set-up, which the caller gives). */
    static void registerAll (juce::ShapeShifterFactory& factory, juce::ShapeShifterManager& manager,
                             const std::function<void()>& frameworkSetup);

    /** Appends a definition for every row, in table order. */
    static void addDefinitions (juce::ShapeShifterFactory& factory);
    /** Every row's category, then the framework panels' ("Help" and
        "Outliner" are kept out of the menu by the empty category). */
    static void applyCategories (juce::ShapeShifterManager& manager);
    /** The registry by name, code point by code point ("Cuelist Grid" <
        "Cuelist sheet" < "Cuelists"). */
    static void sortByName (juce::ShapeShifterFactory& factory);

    //==============================================================================
    /** A new list of the manager singleton at every opening, named as asked. */
    template <class M>
    static Creator listPanel()
    {
        using T = std::remove_pointer_t<decltype (itemTypeOf (std::declval<M*>()))>;
        using Panel = juce::BaseManagerShapeShifterUI<M, T, juce::BaseItemUI<T>>;
        return { CreatorKind::listPanel, [] (const juce::String& name) -> juce::ShapeShifterContent*
        {
            return new Panel (name, M::getInstance());
        } };
    }

    /** The view of a singleton, made at its first opening and shown again
        at every later one; outside the layout it floats at that size. */
    template <class View>
    static Creator viewWrapper (juce::Point<int> floatingSize = { 300, 500 })
    {
        return { CreatorKind::viewWrapper, [floatingSize] (const juce::String& name) -> juce::ShapeShifterContent*
        {
            auto* content = new SingletonViewContent (name, View::getInstance());
            content->floatingSize = floatingSize;
            return content;
        } };
    }

    /** A panel class of its own made with the asked name: a kind's own list
        (CreatorKind::listPanel) or a view wrapper that shows a singleton. */
    template <class Panel>
    static Creator named (CreatorKind kind)
    {
        return { kind, [] (const juce::String& name) -> juce::ShapeShifterContent* { return new Panel (name); } };
    }

    /** A panel that names itself, whatever name it is asked for. */
    template <class Panel>
    static Creator ownPanel()
    {
        return { CreatorKind::ownPanel, [] (const juce::String&) -> juce::ShapeShifterContent* { return new Panel(); } };
    }

private:
    template <class T>
    static T* itemTypeOf (juce::BaseManager<T>*);
};

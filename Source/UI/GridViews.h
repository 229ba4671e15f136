#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

class GridView;
class LVEngine;

/** The seven pool grids together, always in the order fixture, group,
    preset, cuelist, effect, carousel, mapper: made by the engine at start-up
    (with or without a screen), refreshed after loads, clears and settings
    changes, shown in the "Grids" panels, deleted with the engine. Message
    thread, except rebuildLater. */
struct GridViews
{
    /** Makes the grids, hands each the engine, fills them and lets the Brain
        tell them about objects that leave its registries. */
    static void createAll (LVEngine* engine);
    /** Drops the Brain's hook, then deletes the grids. */
    static void deleteAll();

    /** The grids that exist, in their order. */
    static juce::Array<GridView*> getAll();
    /** The grid of a kind word, any case ("Cuelist", "preset" ...); null when none. */
    static GridView* findByKind (const juce::String& kind);

    /** "Grid rows": new cells, then their content. */
    static void rebuildAll();
    /** After a load or a clear: the content of the cells. */
    static void refillAll();
    /** "Grid Columns", "Grid scale": the layout. */
    static void layOutAll();
    /** Any thread: the kind's grid refills on the message thread; several
        requests before it runs make one refill. */
    static void rebuildLater (const juce::String& kind);

    /** "Fixture Grid" ... "Mapper Grid", in the grids' order. */
    static const juce::StringArray& getPanelNames();
};

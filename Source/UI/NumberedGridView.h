#pragma once

#include "GridView.h"

class ConsoleItem;

/** A pool grid whose cell k stands for the object of ID k of its kind,
    whether or not one exists: an occupied cell shows the object's "Name" in
    the look and feel's colours, an empty one is dark. Kinds that play also
    colour the cells of running objects and give each cell a menu. */
class NumberedGridView : public GridView
{
public:
    NumberedGridView();
    ~NumberedGridView() override;

    static juce::Colour emptyCellColour()      { return juce::Colour (40, 40, 40); }
    static juce::Colour emptyTextColour()      { return juce::Colour (96, 96, 96); }
    static juce::Colour runningCellColour()    { return juce::Colour (64, 80, 64); }

    void updateCells() override;
    void refreshRunningState() override;
    void showCellMenu (int id) override;

    /** The cell's menu as shown; empty for kinds without one. Every entry
        looks its object up again when chosen: nothing happens when it is gone. */
    virtual juce::PopupMenu buildCellMenu (int id);

protected:
    /** The object with that ID in the kind's registry, null when none. */
    virtual ConsoleItem* findObject (int id) = 0;
    /** Whether a kind's object is running; kinds that do not play: never. */
    virtual bool hasRunningState() const            { return false; }
    virtual bool isRunning (ConsoleItem&)           { return false; }

    /** "Start" and "Stop" for an object of the ID, else "Add" (which
        creates the object under the ID and shows it in the inspector). */
    juce::PopupMenu buildStartStopMenu (int id, const juce::String& kindWord,
                                        std::function<void (int id)> start, std::function<void (int id)> stop);
    /** Appends an entry that runs action when chosen; entries are numbered
        from 1 in their order (a menu runs no action of an entry numbered 0). */
    static void addEntry (juce::PopupMenu& menu, const juce::String& text, std::function<void()> action);
    /** The "Add" entry: the object of kindWord made under the ID and inspected. */
    static void addCreateEntry (juce::PopupMenu& menu, const juce::String& kindWord, int id);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NumberedGridView)
};

#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

class LVEngine;
class GridView;

/** One cell of a pool grid: the object's name as its text, its number drawn
    top-right, a right-button release for the grid's menu and a drag that
    carries the cell to another panel. Each cell is its own drag container. */
class GridViewButton : public juce::TextButton,
                       public juce::DragAndDropContainer
{
public:
    GridViewButton();
    ~GridViewButton() override;

    /** The number of the object the cell stands for. */
    int id = 0;

    /** A drag must go further than this (rounded) before it starts. */
    static constexpr int dragThreshold = 10;

    /** {"type": "GridViewButton", "targetType": kind, "id": id}, in that order. */
    static juce::var makeDragPayload (const juce::String& targetType, int id);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

private:
    GridView* findGrid() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridViewButton)
};

//==============================================================================
/** A pool grid panel: one cell per object number of its kind, sized from
    the project's "Grid Columns", "Grid rows" and "Grid scale", scrolled by
    the wheel and the scroll bar at the right. A click hands the kind word
    and the number to the user input; a right click asks the kind for a menu.
    Message thread. */
class GridView : public juce::Component,
                 public juce::ScrollBar::Listener,
                 public juce::Button::Listener
{
public:
    GridView();
    ~GridView() override;

    /** The console's engine, whose "UI Settings" size the grid; null until
        the engine hands itself over (defaults then apply). */
    LVEngine* engine = nullptr;

    juce::OwnedArray<GridViewButton> cells;
    juce::ScrollBar scrollBar { true };
    /** The cells to make when no engine gives rows x columns. */
    int numCells = 200;
    /** The kind word of clicks and drags ("Fixture", "Group", "preset" ...). */
    juce::String typeName;

    /** Rows x columns can reach far beyond what a panel can hold. */
    static constexpr int maxCells = 10000;
    /** rows x columns computed without overflow, capped at maxCells (one
        warning per new capped product). */
    static int cellCountFor (juce::int64 rows, juce::int64 columns);

    static constexpr int scrollBarWidth = 10;
    static constexpr int baseCellHeight = 50;

    /** Re-creates the cells (rows x columns of them), then lays them out. */
    virtual void initCells();
    /** Right-button release on the cell of object id; the base has no menu. */
    virtual void showCellMenu (int id);
    /** A left click on the cell of object id. */
    virtual void cellClicked (int id);
    /** Relabels and recolours the cells from the kind's objects. */
    virtual void updateCells() {}
    /** Recolours the cells of running objects; kinds without a running state: nothing. */
    virtual void refreshRunningState() {}

    /** What the cell geometry is for the current width and settings. */
    struct Geometry
    {
        int cellHeight = 0, usableWidth = 0, columns = 1, cellWidth = 0, marginX = 0;
        double scrollStart = 0;
        /** False when the panel is too narrow for a cell: the cells keep their bounds. */
        bool canLayOut = false;

        juce::Rectangle<int> cellBounds (int column, int row) const;
    };
    Geometry getGeometry() const;

    void resized() override;
    void paint (juce::Graphics&) override {}
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void scrollBarMoved (juce::ScrollBar*, double) override;
    void buttonClicked (juce::Button* b) override;
    void buttonStateChanged (juce::Button*) override {}

protected:
    /** Places the cells for the geometry; returns the content height. */
    virtual int layOutCells (const Geometry& g);
    /** Makes a cell for object id, listened and shown. */
    GridViewButton* addCell (int id);
    /** The user input exists and the keypad keeps the keyboard focus among its keys. */
    static void focusKeypad();

private:
    int columnsSetting() const;
    double scaleSetting() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridView)
};

#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include "Definitions/Layout/Layout.h"
#include "LayoutPlanMapping.h"
#include <unordered_set>

class LVEngine;
class Fixture;
class SubFixture;

/** The "Layout Viewer" panel: draws the layout named by the project setting
    "Layout Viewer" > "Layout" (every open viewer shows the same one), picks
    fixtures into the main programmer, edits paths with the mouse, steers the
    layout's tracker, takes fixture and group buttons dropped from the pool
    grids and exports itself as PNG.

    Hit tests read one pixel of a pick image that every paint redraws, each
    pickable element in a colour encoding its pick id (5, 10, 15 ...). Message
    thread; the shown layout is held weakly. */
class LayoutViewer : public juce::ShapeShifterContentComponent,
                     public juce::ComboBox::Listener,
                     public juce::Button::Listener,
                     public juce::QueuedNotifier<juce::BaseManager<Layout>::ManagerEvent>::Listener,
                     public juce::ChangeListener,
                     public juce::DragAndDropTarget,
                     public juce::ParameterListener,
                     private juce::Timer
{
public:
    LayoutViewer();
    ~LayoutViewer() override;

    enum PickKind { none = 0, pathBody = 1, startHandle = 2, endHandle = 3, gridCorner1 = 4, gridCorner2 = 5, gridCorner3 = 6,
                    gridCorner4 = 7, gridRotationHandle = 8, selectTarget = 9, bezierHandle1 = 10, bezierHandle2 = 11 };

    juce::ComboBox layoutSelector;
    juce::ToggleButton pathsLinesButton { "Paths lines" }, editModeButton { "Edit mode" }, mouseCoordsButton { "Mouse coords" };
    juce::TextButton exportButton { "Export" };
    juce::Image pickImage;

    Layout* getLayout() const       { return dynamic_cast<Layout*> (currentLayout.get()); }
    void setLayout (Layout* layout);
    /** The selector's entries: "No Layout selected" (-1), then the layouts by nice name and ID. */
    void rebuildLayoutSelector();

    /** The plan as the last paint placed it. */
    const LayoutPlanMapping& getMapping() const     { return mapping; }

    /** The element under a component pixel, as the last paint left the pick tables. */
    struct Pick
    {
        int kind = none;
        LVPath* path = nullptr;
        Fixture* fixture = nullptr;
        SubFixture* subFixture = nullptr;
    };
    Pick pickAt (juce::Point<float> position) const;

    /** The panel painted into an RGB image of its size, written as PNG;
        false (and an error logged) when the file cannot be written. */
    bool writePNG (const juce::File& file);
    /** The "Save Layout as PNG" dialog, then writePNG. */
    void exportToPNG();

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;
    /** A "GridViewButton" description of a "Fixture" or "Group" becomes a
        Point path at the component pixel; the new path, or null. */
    LVPath* addPathFromDrop (const juce::var& description, juce::Point<int> position);

    /** Steers the layout's tracker from a component pixel, when it controls one. */
    void controlTracker (juce::Point<float> position);

    void comboBoxChanged (juce::ComboBox*) override;
    void buttonClicked (juce::Button* b) override;
    void newMessage (const juce::BaseManager<Layout>::ManagerEvent& e) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void onParameterValueChanged (juce::Parameter* p) override;

private:
    void timerCallback() override;

    juce::TargetParameter* getSetting() const;
    void resetSetting();
    void switchTo (Layout* layout);

    //==============================================================================
    // Drawing, in paint's order
    void drawNoLayout (juce::Graphics& g);
    void drawBackground (juce::Graphics& g, Layout& layout);
    void drawGrid (juce::Graphics& g, Layout& layout);
    void drawPath (juce::Graphics& g, juce::Graphics& pg, Layout& layout, LVPath& path);
    void drawPointPath (juce::Graphics& g, juce::Graphics& pg, LVPath& path);
    void drawTwoEndedPath (juce::Graphics& g, juce::Graphics& pg, LVPath& path, int type);
    void drawGridPath (juce::Graphics& g, juce::Graphics& pg, LVPath& path);
    void drawCirclePath (juce::Graphics& g, juce::Graphics& pg, LVPath& path);
    void drawPresetPath (juce::Graphics& g, juce::Graphics& pg, LVPath& path);
    void drawMouseCoordinates (juce::Graphics& g);
    void drawTrackerCross (juce::Graphics& g, Layout& layout);

    /** The element loops: along the selection order (with arrows) or in the positions' own order. */
    void drawSpreadSubFixtures (juce::Graphics& g, juce::Graphics& pg, LVPath& path, bool arrows);
    void drawFixturesInOrder (juce::Graphics& g, juce::Graphics& pg, LVPath& path);
    void drawFixturesByTable (juce::Graphics& g, juce::Graphics& pg, LVPath& path, bool countFromOne);

    void drawSubFixture (juce::Graphics& g, SubFixture* s, juce::Rectangle<float> box, juce::Colour colour, int labelPosition);
    void drawFixture (juce::Graphics& g, Fixture* f, LVPath& path, juce::Rectangle<float> box, float angle,
                      juce::Colour colour, int labelPosition);
    void drawFixtureIcon (juce::Graphics& g, Fixture* f, LVPath& path, juce::Rectangle<float> box, float angle,
                          juce::Colour colour, bool selected, bool viewOutput);
    void drawOutlinedLabel (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> box, juce::Colour colour, int position);
    static void drawDirectionArrow (juce::Graphics& g, juce::Point<float> from, juce::Point<float> to);

    juce::Point<float> mapped (juce::Point2DParameter* p) const;
    juce::Point<float> mapped (juce::Point<float> layoutPoint) const;
    juce::Rectangle<float> tileAt (LVPath& path, juce::Point<float> planPixel) const;
    juce::Colour elementColour (LVPath& path, Fixture* f) const;
    juce::Colour stripColour (LVPath& path, Fixture* f, SubFixture* s) const;
    static void dot (juce::Graphics& g, juce::Point<float> p);

    //==============================================================================
    // Pick tables
    void resetPickTables();
    void emptyPickTables();
    juce::Colour pickColourForPath (LVPath* path, int kind);
    juce::Colour pickColourForSubFixture (SubFixture* s);
    juce::Colour pickColourForFixture (Fixture* f);
    int nextPickId();

    void startDrag (const Pick& pick, const juce::MouseEvent& e);
    void dragPathTo (juce::Point<float> layoutPoint);

    LVEngine* engine = nullptr;
    juce::WeakReference<juce::Parameter> setting;
    juce::WeakReference<juce::ControllableContainer> currentLayout;

    int dragKind = none;
    juce::WeakReference<juce::ControllableContainer> draggedPath, hoveredPath;
    juce::Point<float> dragOffset, gridAnchor;

    juce::HashMap<int, LVPath*> pathByPickId;
    juce::HashMap<int, int> kindByPickId;
    juce::HashMap<int, SubFixture*> subFixtureByPickId;
    juce::HashMap<int, Fixture*> fixtureByPickId;
    int pickIdCounter = 0;

    LayoutPlanMapping mapping;
    juce::Point<int> lastSize;
    juce::Point<float> mousePosition;
    bool mouseInDrawArea = false;

    /** The main programmer's current selection, copied at the start of each paint. */
    std::unordered_set<SubFixture*> selectedSubFixtures;
    std::unordered_set<Fixture*> selectedFixtures;
    float tileScaleX = 1, tileScaleY = 1;

    std::unique_ptr<juce::FileChooser> chooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LayoutViewer)
};

#pragma once

namespace juce
{

class OutlinerItem;

/** The row of an outliner node: the object's name in the colour of its kind,
    filled with that colour while selected, and its eye (exposed to remote
    control). A click selects the object; a right click opens its menu; a
    renamable container is renamed by double click, as one undo step. */
class OutlinerItemComponent : public InspectableContentComponent,
                              public SettableTooltipClient,
                              public OutlinerItemListener,
                              public Label::Listener,
                              public Button::Listener
{
public:
    explicit OutlinerItemComponent (OutlinerItem* item);
    ~OutlinerItemComponent() override;

    WeakReference<OutlinerItem> item;
    Label label { "label" };
    Colour baseColour;
    /** On while the object is exposed to remote control; dimmed while an ancestor is hidden. */
    std::unique_ptr<ImageButton> hideInRemoteButton;

    enum MenuIds
    {
        copyOSCAddressId = -1,
        copyScriptAddressId = -2,
        detectiveId = -10
    };

    /** Filled by the Detective: starts watching a controllable. While it is
        empty no row offers "Watch this with The Detective". */
    static std::function<void (Controllable*)> watchControllableFunc;
    /** Kinds whose values can be watched: float, int, bool, point 2D, point 3D, colour. */
    static bool canBeWatched (const Controllable& c);

    /** What a later subsystem adds to every row's menu ("Send to Dashboard"):
        entries with ids of its own, and their handling (true when handled). */
    struct MenuExtension
    {
        std::function<void (OutlinerItem*, PopupMenu&)> addEntries;
        std::function<bool (OutlinerItem*, int)> handleResult;
    };
    static MenuExtension dashboardMenuExtension;

    /** The context menu as it would be shown. */
    PopupMenu createContextMenu();
    /** Acts on a chosen menu id; 0, or a gone object, does nothing. */
    void handleContextMenuResult (int id);

    static Colour colourFor (OutlinerItem* item);
    static Colour selectedTextColour()          { return Colour (0xFF808080).darker (0.4f); }

    void paint (Graphics& g) override;
    void resized() override;
    void mouseDown (const MouseEvent& e) override;

    void newMessage (const Inspectable::InspectableEvent& e) override;
    void itemNameChanged() override;
    void parentsHiddenChanged() override;
    /** A renamable container's label committed: one undoable rename. */
    void labelTextChanged (Label*) override;
    /** The eye: inverts the object's remote visibility; the sub-nodes follow. */
    void buttonClicked (Button*) override;

private:
    void updateLabelColour();
    void updateEyeAlpha();

    JUCE_DECLARE_NON_COPYABLE (OutlinerItemComponent)
};

} // namespace juce

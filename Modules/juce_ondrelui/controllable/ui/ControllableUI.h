#pragma once

namespace juce
{

/** The base of every widget that shows and edits a controllable: tooltip,
    the editable rule and look, the outline contour, and the routing of
    presses to the editing hooks. It goes inert when its controllable dies. */
class ControllableUI : public Component,
                       public SettableTooltipClient,
                       public Controllable::AsyncListener
{
public:
    explicit ControllableUI (Array<Controllable*> controllables);
    ~ControllableUI() override;

    String tooltip;
    Array<WeakReference<Controllable>> controllables;
    WeakReference<Controllable> controllable;

    bool showLabel = true;
    bool opaqueBackground = false;
    bool showMenuOnRightClick = true;
    bool forceFeedbackOnly = false;
    bool useCustomTextColor = false;
    Colour customTextColor;
    int customTextSize = -1;
    bool useCustomContour = false;
    Colour customContourColor;
    float customContourThickness = 1.0f;
    String customLabel;
    String customDescription;
    /** False: the tooltip is customDescription alone, never the text built
        from the controllable (a control a dashboard shows in use). */
    bool tooltipFromControllable = true;

    void mouseEnter (const MouseEvent&) override {}
    void mouseExit (const MouseEvent&) override;
    void mouseDown (const MouseEvent&) override;
    void mouseUp (const MouseEvent&) override;
    void paintOverChildren (Graphics&) override;

    virtual void paintHighlight (Graphics&);
    virtual void mouseDownInternal (const MouseEvent&) {}
    virtual void mouseUpInternal (const MouseEvent&) {}
    /** The controllable is alive and enabled, the widget not forced read-only,
        and (when asked) the controllable not feedback-only. */
    virtual bool canBeEdited (bool checkFeedbackOnly);
    /** Builds the menu and shows it asynchronously; the result goes to handleContextMenuResult. */
    virtual void showContextMenu();
    /** Subclass entries, placed first in the menu. */
    virtual void addMenuEntries (PopupMenu*) {}
    /** Subclass handling of the ids it added. */
    virtual void handleMenuChoice (int) {}
    virtual void refreshState();
    virtual void refreshStateInternal() {}
    virtual void setDisplayOption (bool opaque);
    virtual void showEditWindowInternal() {}
    /** State changes include a value recorder's tint, hence the repaint. */
    virtual void onControllableStateEvent()         { refreshState(); repaint(); }
    virtual void onFeedbackStateEvent()             { refreshState(); }
    virtual void controlAddressChanged() {}
    virtual void updateTooltip();

    void showEditWindow();

    /** The context menu as it would be shown (subclass, hook and base entries). */
    PopupMenu createContextMenu();
    /** Acts on a chosen menu id; 0 does nothing. */
    void handleContextMenuResult (int id);

    /** The address scripts use: "root" and the control address, "/" turned into ".". */
    static String getScriptControlAddress (const Controllable& c);

    // Class-wide hooks, empty by default.
    static std::function<void (ControllableUI*)> customShowContextMenuFunc;
    static std::function<void (ControllableUI*, PopupMenu*)> customAddToContextMenuFunc;
    static std::function<bool (ControllableUI*, int)> customHandleContextMenuResultFunc;
    static std::function<void (ControllableUI*)> customShowEditWindowFunc;

    /** What a later subsystem adds to every widget's menu: entries (with ids of its
        own) after the base's entries, and the handling of those ids (true when handled). */
    struct MenuExtension
    {
        std::function<void (ControllableUI*, PopupMenu&)> addEntries;
        std::function<bool (ControllableUI*, int)> handleResult;
    };

    /** The Detective's entry (-10), value recorders ("Set in Parrot", 19999 and
        20000 + i), dashboards ("Send to Dashboard", 9999 and 10000 + i). Each is
        filled by its subsystem; an empty one adds nothing. */
    static MenuExtension detectiveMenuExtension, parrotMenuExtension, dashboardMenuExtension;

    enum BaseMenuIds
    {
        copyOSCAddressId = -1,
        copyScriptAddressId = -2,
        showEditWindowId = -3,
        detectiveId = -10,
        readOnlyId = -11,
        enabledId = -12
    };

    void newMessage (const Controllable::ControllableEvent& e) override;

    /** The label a subclass draws: customLabel when set, else the nice name. */
    String getLabelText() const;

private:
    void followEnabledState();

    JUCE_DECLARE_WEAK_REFERENCEABLE (ControllableUI)
    JUCE_DECLARE_NON_COPYABLE (ControllableUI)
};

} // namespace juce

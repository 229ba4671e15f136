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
    virtual void showContextMenu() {}
    virtual void refreshState();
    virtual void refreshStateInternal() {}
    virtual void setDisplayOption (bool opaque);
    virtual void showEditWindowInternal() {}
    virtual void onControllableStateEvent()         { refreshState(); }
    virtual void onFeedbackStateEvent()             { refreshState(); }
    virtual void controlAddressChanged() {}
    virtual void updateTooltip();

    void showEditWindow();

    void newMessage (const Controllable::ControllableEvent& e) override;

    /** The label a subclass draws: customLabel when set, else the nice name. */
    String getLabelText() const;

private:
    void followEnabledState();

    JUCE_DECLARE_WEAK_REFERENCEABLE (ControllableUI)
    JUCE_DECLARE_NON_COPYABLE (ControllableUI)
};

} // namespace juce

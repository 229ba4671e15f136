#pragma once

namespace juce
{

/** The base of every value widget: it follows the parameter's value through
    its queued events and repaints on its UI timer at most once per tick, and
    it edits the parameter together with its equivalents in the other selected
    objects. While those values differ it draws a yellow frame. */
class ParameterUI : public ControllableUI,
                    public Parameter::AsyncListener,
                    public UITimerTarget
{
public:
    ParameterUI (Array<Parameter*> parameters, int timerID);
    ~ParameterUI() override;

    Array<WeakReference<Parameter>> parameters;
    WeakReference<Parameter> parameter;

    bool setUndoableValueOnMouseUp = true;
    bool showEditWindowOnDoubleClick = true;
    bool showValue = true;
    bool useCustomBGColor = false;
    Colour customBGColor;
    bool useCustomFGColor = false;
    Colour customFGColor;
    bool useCustomRange = false;
    var customRangeMin, customRangeMax;

    /** Shared by the focusable value widgets, so Tab follows creation order. */
    static int nextFocusOrder;
    void takeNextFocusOrder();

    void mouseDoubleClick (const MouseEvent& e) override;
    void paintOverChildren (Graphics& g) override;

    /** Also true while a non-manual control mode drives the parameter. */
    bool canBeEdited (bool checkFeedbackOnly) override;

    void addMenuEntries (PopupMenu* menu) override;
    void handleMenuChoice (int id) override;
    void showEditWindowInternal() override;

    /** The typed value editor shown in the call-out; the call-out owns it. */
    virtual Component* createValueEditCallout();
    /** The "Set the range" window of float and int parameters. */
    virtual void showEditRangeWindow();
    /** Subclass entries, placed after "Always Notify changes". */
    virtual void addPopupMenuItems (PopupMenu*) {}

    static std::function<void (ParameterUI*)> customShowEditRangeWindowFunc;

    enum MenuIds
    {
        resetValueId = 1,
        manualModeId = 10, expressionModeId = 11, referenceModeId = 12, animationModeId = 13,
        customRangeId = -4, clearRangeId = -5, alwaysNotifyId = -6,
        copyValueId = -20, pasteValueId = -21,
        firstFloatPresetId = -50, lastFloatPresetId = -55,
        firstIntPresetId = -60, lastIntPresetId = -63,
        firstPointPresetId = -70, lastPointPresetId = -73,
        opaqueColourId = -80,
        firstCustomRangeId = -100
    };

    /** The bounds a range preset id stands for (-50 to -63): false for other ids. */
    static bool getRangePreset (int id, int& minimum, int& maximum);

    /** The value "Paste Value" makes of a text for a parameter whose current value is
        `current`: "[a,b,...]" fills the components of a multi-component value when it
        holds at least as many parts; anything else is the text itself. */
    static var valueFromPastedText (const var& current, const String& text);

    /** The range the range window gives for its two texts: an empty minimum is the
        lowest int, an empty maximum 2147483648, and the maximum never below the minimum. */
    static Range<double> rangeFromTexts (const String& minText, const String& maxText);

    /** The small typed value editor: one field per value component. */
    class ValueEditCalloutComponent : public Component,
                                      public Label::Listener
    {
    public:
        ValueEditCalloutComponent (Parameter* parameter, ParameterUI* parameterUI);
        ~ValueEditCalloutComponent() override;

        WeakReference<Parameter> parameter;
        Component::SafePointer<ParameterUI> parameterUI;
        OwnedArray<Label> labels;

        void parentHierarchyChanged() override;
        void paint (Graphics&) override {}
        void resized() override;
        void labelTextChanged (Label* l) override;
        void editorHidden (Label* l, TextEditor&) override;

        /** The value the fields' texts make: strings as they are, numbers evaluated. */
        var valueFromTexts();

    private:
        void dismiss();

        JUCE_DECLARE_NON_COPYABLE (ValueEditCalloutComponent)
    };

    virtual void valueChanged (const var&) {}
    virtual void rangeChanged (Parameter*) {}
    virtual void controlModeChanged (Parameter*)    { refreshState(); }

    /** Repaints once when asked since the last tick, only while showing. */
    void repaintTarget() override;
    virtual void handlePaintTimerInternal()         { repaint(); }

    void setCustomRange (var min, var max);
    void clearCustomRange();
    var getNormalizedValue();
    var getValueFromNormalized (var normalized);
    var constrainValueToCustomRange (var value);

    /** The text evaluated as an arithmetic expression; 0 (logged) when it does not parse. */
    static double evaluateExpression (const String& text);

    /** Two or more edited parameters whose values are not all equal. */
    bool hasDifferentValues();

    void newMessage (const Parameter::ParameterEvent& e) override;
    using ControllableUI::newMessage;

private:
    JUCE_DECLARE_NON_COPYABLE (ParameterUI)
};

} // namespace juce

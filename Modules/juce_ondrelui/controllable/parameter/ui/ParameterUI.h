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

    virtual void valueChanged (const var&) {}
    virtual void rangeChanged (Parameter*) {}
    virtual void controlModeChanged (Parameter*)    { refreshState(); }

    /** Repaints once when asked since the last tick, only while showing. */
    void repaintTarget() override;
    virtual void handlePaintTimerInternal()         { repaint(); }
    void requestRepaint()                           { repaintRequested = true; }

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

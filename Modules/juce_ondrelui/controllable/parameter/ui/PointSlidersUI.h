#pragma once

namespace juce
{

/** The row of a multi-component point: its name, then one ordinary number
    widget per component, each over a private float parameter kept in step
    with the point both ways. A press and release on the row or a component
    records one undoable step; a value typed into a component records one too,
    also when a press on another of its components commits it. */
class PointSlidersUI : public ParameterUI
{
public:
    PointSlidersUI (Array<Parameter*> parameters, const StringArray& componentNames);
    ~PointSlidersUI() override;

    /** The components ("X", "Y", "Z"); they belong to no container and are never saved. */
    OwnedArray<FloatParameter> componentParams;
    OwnedArray<ParameterUI> componentUIs;
    /** The point's value when a press reached the row; void from its release on. */
    var mouseDownValue;
    bool isUpdatingFromPoint = false;

    void paint (Graphics& g) override;
    void resized() override;
    void mouseDownInternal (const MouseEvent& e) override;
    void mouseUpInternal (const MouseEvent& e) override;
    void refreshStateInternal() override;
    void showEditWindowInternal() override;
    void showEditRangeWindow() override;
    void rangeChanged (Parameter* p) override;
    void newMessage (const Parameter::ParameterEvent& e) override;
    using ParameterUI::newMessage;

    /** The components' values as the point's value. */
    var componentsValue() const;
    /** Global "Font size" + 4. */
    static float rowFontSize()      { return UISizes::fontSize() + 4.0f; }

protected:
    /** The height of the row of sliders. */
    virtual int getRowHeight()                              { return getHeight(); }
    /** The row left after the label: subclasses may take a part first. Empty
        here, as the base's constructor lays out before the subclass exists. */
    virtual void layoutSliders (Rectangle<int>) {}
    virtual void paintAfterLabel (Graphics&) {}
    virtual void displaySettingChanged() {}
    virtual void customRangeChanged() {}

    /** The label's font height and width for the row height. */
    void getLabelMetrics (int rowH, float& fontHeight, int& labelWidth);

private:
    void writeComponentsFromPoint();
    bool componentsEqual (const var& v) const;
    /** Whether a change of a component belongs to the press on the row under
        way, which records it at its release. */
    bool isPartOfThePress() const;

    JUCE_DECLARE_NON_COPYABLE (PointSlidersUI)
};

} // namespace juce

#pragma once

#include <juce_ondrelui/dashboard/DashboardControllableItem.h>

namespace juce
{

/** A parameter on a dashboard: a slider, knob, text, button, bar, colour or
    pad as its "Style" says, with colours, a toggle image and a range of its
    own. Every value change goes to web clients as target feedback. */
class DashboardParameterItem : public DashboardControllableItem
{
public:
    explicit DashboardParameterItem (Parameter* p = nullptr);
    ~DashboardParameterItem() override;

    /** The style options' data values, as web clients and views read them. */
    enum Style
    {
        defaultStyle = -1, horizontalSlider = 0, verticalSlider = 1, rotarySlider = 5, text = 2, time = 3,
        horizontalBar = 20, verticalBar = 21, toggleCheckbox = 22, toggleButton = 23,
        momentaryCheckbox = 24, momentaryButton = 25, colorCircle = 10, colorRectangle = 11, canvas2D = 12
    };

    WeakReference<Parameter> parameter;

    BoolParameter* showValue = nullptr;
    ColorParameter* bgColor = nullptr;
    ColorParameter* fgColor = nullptr;
    EnumParameter* style = nullptr;
    FileParameter* toggleImage = nullptr;
    BoolParameter* useCustomRange = nullptr;
    Point2DParameter* customRange = nullptr;
    Point2DParameter* customYRange = nullptr;
    Point2DParameter* customZRange = nullptr;

    String getTypeString() const override       { return "DashboardParameterItem"; }
    var getServerData() override;
    DashboardItemUI* createUI() override;
    /** The inspector row of "Style" while the colour styles are offered: the
        chooser with the colour table's "Edit..." button. */
    InspectableEditor* createStyleEditor (bool isRoot, Array<Inspectable*> inspectables);
    void setInspectableInternal (Inspectable* i) override;
    void onOwnParameterChangedInternal (Parameter* q) override;
    void onListenedParameterChanged (Parameter* q) override;
    void prepareForRemoval() override;

    /** The options of "Style" for the bound parameter's kind. */
    virtual void updateStyleOptions();
    /** Shows the range settings the bound parameter can use, and seeds their
        defaults from its own range. */
    void updateRangeParameters();
    bool usesCustomRange();
    /** 0 for the minimum, 1 for the maximum: a number, or an array for points. */
    var getRangeBound (int which);

    /** The style options of a parameter kind, in menu order after "Default". */
    static Array<std::pair<String, int>> getStyleOptionsFor (Parameter* p);
    /** The default [lo, hi] of a custom range axis, from the parameter's own bounds on it. */
    static Point<double> seedRangeAxis (double lo, double hi);

    /** The value-to-colour map as web clients read it: value text to [r, g, b, a] in 0..255. */
    static var getColorMapData (Parameter* p);

protected:
    /** How many range axes the bound parameter has: 0 (none), 1, 2 or 3. */
    int getRangeAxes();

private:
    bool beingRemoved = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DashboardParameterItem)
};

} // namespace juce

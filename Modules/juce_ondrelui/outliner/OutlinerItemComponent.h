#pragma once

namespace juce
{

class OutlinerItem;

/** The row of an outliner node: the object's name in the colour of its kind,
    filled with that colour while selected. A click selects the object. */
class OutlinerItemComponent : public InspectableContentComponent,
                              public SettableTooltipClient,
                              public OutlinerItemListener
{
public:
    explicit OutlinerItemComponent (OutlinerItem* item);
    ~OutlinerItemComponent() override;

    WeakReference<OutlinerItem> item;
    Label label { "label" };
    Colour baseColour;

    static Colour colourFor (OutlinerItem* item);
    static Colour selectedTextColour()          { return Colour (0xFF808080).darker (0.4f); }

    void paint (Graphics& g) override;
    void resized() override;

    void newMessage (const Inspectable::InspectableEvent& e) override;
    void itemNameChanged() override;

private:
    void updateLabelColour();

    JUCE_DECLARE_NON_COPYABLE (OutlinerItemComponent)
};

} // namespace juce

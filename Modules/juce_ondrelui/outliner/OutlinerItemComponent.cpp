namespace juce
{

OutlinerItemComponent::OutlinerItemComponent (OutlinerItem* i)
    : InspectableContentComponent (i->inspectable.get()),
      item (i)
{
    label.setText (i->itemName, dontSendNotification);

    if (inspectable != nullptr)
        i->addItemListener (this);
    drawSelectionOutline = false;

    if (i->isContainer)
    {
        if (auto* c = i->container.get())
            setTooltip (c->getControlAddress());
    }
    else if (auto* c = i->controllable.get())
    {
        setTooltip (c->description + "\nControl Address : " + c->getControlAddress());
    }

    addAndMakeVisible (label);
    baseColour = colourFor (i);
    label.setFont (label.getFont().withHeight (12.0f));
    label.setColour (Label::backgroundWhenEditingColourId, Colours::white);
    label.setInterceptsMouseClicks (false, false);
    updateLabelColour();

    if (getWidth() > 0 && getHeight() > 0)
        resized();
}

OutlinerItemComponent::~OutlinerItemComponent()
{
    if (auto* i = item.get())
        i->removeItemListener (this);
}

Colour OutlinerItemComponent::colourFor (OutlinerItem* i)
{
    if (i->isContainer)
    {
        auto* c = i->container.get();
        return c != nullptr && c->userCanRename ? Colour (0xFFFF922F) : Colour (0xFFCCCCCC);
    }

    auto* c = i->controllable.get();
    const Colour blue (0xFF18B5EF);
    return c != nullptr && c->type == Controllable::TRIGGER ? blue.brighter (1.0f) : blue;
}

void OutlinerItemComponent::updateLabelColour()
{
    auto* i = inspectable.get();
    label.setColour (Label::textColourId, i != nullptr && i->isSelected ? selectedTextColour() : baseColour);
}

void OutlinerItemComponent::resized()
{
    label.setBounds (getLocalBounds().withTrimmedLeft (3));
}

void OutlinerItemComponent::paint (Graphics& g)
{
    auto* i = item.get();
    auto* object = inspectable.get();
    if (i == nullptr || object == nullptr)
        return;

    const int tw = (int) std::ceil (label.getFont().getStringWidthFloat (label.getText()));
    const float w = (float) jmax (0, tw + 20), h = (float) jmax (0, getHeight());

    if (object->isSelected)
    {
        g.setColour (baseColour);
        g.fillRoundedRectangle (0.0f, 0.0f, w, h, 2.0f);
    }

    if (i->isFiltered)
    {
        const Rectangle<float> r (1.0f, 1.0f, jmax (0.0f, w - 2.0f), jmax (0.0f, h - 2.0f));
        g.setColour (Colours::yellow.withAlpha (0.3f));
        g.fillRoundedRectangle (r, 2.0f);
        g.setColour (Colours::yellow.withAlpha (0.6f));
        g.drawRoundedRectangle (r, 2.0f, 1.0f);
    }
}

void OutlinerItemComponent::newMessage (const Inspectable::InspectableEvent& e)
{
    InspectableContentComponent::newMessage (e);
    if (e.type == Inspectable::InspectableEvent::selectionChanged)
    {
        updateLabelColour();
        repaint();
    }
}

void OutlinerItemComponent::itemNameChanged()
{
    if (auto* i = item.get())
        label.setText (i->itemName, dontSendNotification);
}

} // namespace juce

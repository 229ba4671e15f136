/*
 * Shows an enum's options as a group of toggle buttons and turns a click into an undoable change
 * of the key. rebuildOptions creates the buttons and gives each its key as name; valueChanged and
 * buttonClicked then match buttons to the parameter through that name. Changes from the parameter
 * light a button silently, so only a user's click reaches the parameter.
 */
namespace juce
{

namespace
{
    /** An option button that leaves the right-click to the bar, so it opens
        the bar's menu instead of choosing the option. */
    struct OptionButton : public TextButton
    {
        using TextButton::TextButton;

        void mouseDown (const MouseEvent& e) override
        {
            // The press is passed on in the bar's coordinates, and TextButton never sees it, so
            // the button does not go into its pressed state.
            if (! e.mods.isPopupMenu())
                TextButton::mouseDown (e);
            else if (auto* bar = getParentComponent())
                bar->mouseDown (e.getEventRelativeTo (bar));
        }

        // The release of a right-click is dropped, because the button was never told of its press.
        void mouseUp (const MouseEvent& e) override
        {
            if (! e.mods.isPopupMenu())
                TextButton::mouseUp (e);
        }
    };
}

EnumParameterButtonBarUI::EnumParameterButtonBarUI (Array<Parameter*> list)
    : EnumParameterUIBase (list)
{
    rebuildOptions();
    setSize (200, UISizes::rowHeight());
}

EnumParameterButtonBarUI::~EnumParameterButtonBarUI()
{
    buttons.clear();
}

void EnumParameterButtonBarUI::rebuildOptions()
{
    // Cleared before the check, so a parameter that is gone leaves an empty bar instead of
    // outdated buttons.
    buttons.clear();
    if (! enumIsAlive())
        return;

    // A fresh group per rebuild, so two bars never switch each other's buttons.
    const int group = Random().nextInt (std::numeric_limits<int>::max() - 1) + 1;
    const String current = ep->getValueKey();
    for (auto& key : ep->getAllKeys())
    {
        auto* b = buttons.add (new OptionButton (key));
        b->setName (key);
        b->addListener (this);
        b->setClickingTogglesState (true);
        // The + 1 above keeps the id positive, since 0 means "no group" to a JUCE button.
        b->setRadioGroupId (group, dontSendNotification);
        if (key == current)
            b->setToggleState (true, dontSendNotification);
        addAndMakeVisible (b);
    }

    // New buttons have neither colours, joined edges nor bounds yet. The bar's own size has not
    // changed, so resized has to be called by hand.
    refreshState();
    resized();
}

void EnumParameterButtonBarUI::resized()
{
    const int n = buttons.size();
    if (n == 0)
        return;

    // Integer division: three buttons in a width of 200 get 66 pixels each, at 0, 66 and 132, and
    // the last 2 pixels stay empty.
    const int s = (isVertical ? getHeight() : getWidth()) / n;
    for (int i = 0; i < n; ++i)
        buttons[i]->setBounds (isVertical ? Rectangle<int> (0, i * s, getWidth(), s)
                                          : Rectangle<int> (i * s, 0, s, getHeight()));
}

void EnumParameterButtonBarUI::refreshStateInternal()
{
    const Colour off = useCustomBGColor ? customBGColor : Colour (0xFF363636);
    const Colour on = useCustomFGColor ? customFGColor : (canBeEdited (true) ? Colour (0xFFFF922F) : Colour (0xFF18B5EF));
    const int n = buttons.size();
    for (int i = 0; i < n; ++i)
    {
        auto* b = buttons[i];
        b->setColour (TextButton::textColourOffId, useCustomTextColor ? customTextColor : Colour (0xFFCCCCCC));
        b->setColour (TextButton::textColourOnId, off);
        b->setColour (TextButton::buttonColourId, off);
        b->setColour (TextButton::buttonOnColourId, on);

        const int before = isVertical ? Button::ConnectedOnTop : Button::ConnectedOnLeft;
        const int after = isVertical ? Button::ConnectedOnBottom : Button::ConnectedOnRight;
        // Of three buttons in a row, the first is joined on its right, the middle one on both
        // sides and the last on its left.
        int edges = 0;
        if (i > 0)
            edges |= before;
        if (i < n - 1 || n == 1)
            edges |= after;
        b->setConnectedEdges (edges);
    }
}

void EnumParameterButtonBarUI::valueChanged (const var&)
{
    if (! enumIsAlive())
        return;

    const String current = ep->getValueKey();
    // Lighting the matching button switches off the others through the radio group. If no name
    // matches, the buttons stay as they were.
    for (auto* b : buttons)
        if (b->getName() == current)
            b->setToggleState (true, dontSendNotification);
}

void EnumParameterButtonBarUI::buttonClicked (Button* b)
{
    if (! enumIsAlive())
        return;
    // Switching the old button off lands here too, and so does a click on the lit one: neither is an edit.
    const String current = ep->getValueKey();
    if (! b->getToggleState() || b->getName() == current)
        return;

    // The current key is passed as the old value, so that undo returns to it.
    ep->setUndoableValueOnSelection (current, b->getName());
}

} // namespace juce

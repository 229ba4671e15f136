/*
 * Fills a small table with an enum's keys and values and writes the table back into the parameter
 * after an edit. The constructor creates the rows and listens to both labels of each, so an edit
 * in any cell arrives in labelTextChanged. That method empties the option list and refills it from
 * the rows, top to bottom. The rows themselves are filled only when they are built.
 */
namespace juce
{

EnumOptionManager::EnumOptionUI::EnumOptionUI (EnumParameter* p, int i) : ep (p), index (i)
{
    if (ep != nullptr)
    {
        const auto keys = ep->getAllKeys();
        if (index < keys.size())
        {
            keyLabel.setText (keys[index], dontSendNotification);
            if (auto* entry = ep->getEntryForKey (keys[index]))
                valueLabel.setText (entry->data.toString(), dontSendNotification);
        }
    }

    for (auto* l : { &keyLabel, &valueLabel })
    {
        OptionTable::styleLabel (*l);
        addAndMakeVisible (l);
    }
}

void EnumOptionManager::EnumOptionUI::resized()
{
    // A row 200 wide is split at 100: the key label starts at x 2, the value label at 102, and
    // both are 96 wide. jmax stops a very narrow row from producing negative sizes.
    const int w = getWidth(), h2 = w / 2;
    keyLabel.setBounds (2, 2, jmax (0, h2 - 4), jmax (0, getHeight() - 4));
    valueLabel.setBounds (w - h2 + 2, 2, jmax (0, h2 - 4), jmax (0, getHeight() - 4));
}

EnumOptionManager::EnumOptionManager (EnumParameter* p) : ep (p)
{
    // Three options give eight rows: indices 0 to 2 are filled, while 3 to 7 find no key and stay
    // blank.
    const int count = p != nullptr ? p->getNumOptions() : 0;
    for (int i = 0; i < count + 5; ++i)
    {
        auto* row = optionsUI.add (new EnumOptionUI (p, i));
        row->keyLabel.addListener (this);
        row->valueLabel.addListener (this);
        container.addAndMakeVisible (row);
    }

    viewport.setScrollBarsShown (true, false);
    addAndMakeVisible (viewport);
    // The false leaves ownership here: the container is a member, so the viewport must not delete
    // it.
    viewport.setViewedComponent (&container, false);
    setSize (200, 140);
}

EnumOptionManager::~EnumOptionManager()
{
    for (auto* row : optionsUI)
    {
        row->keyLabel.removeListener (this);
        row->valueLabel.removeListener (this);
    }
}

void EnumOptionManager::paint (Graphics& g)
{
    OptionTable::paintHeader (g, getWidth(), getHeight());
}

void EnumOptionManager::resized()
{
    OptionTable::layout (*this, viewport, container, optionsUI);
}

void EnumOptionManager::labelTextChanged (Label*)
{
    auto* p = dynamic_cast<EnumParameter*> (ep.get());
    if (p == nullptr)
        return;

    // Read before clearOptions, so that the selection can be restored by key once the list is
    // filled again.
    const String current = p->getValueKey();
    p->clearOptions();
    for (auto* row : optionsUI)
    {
        const String key = row->keyLabel.getText(), value = row->valueLabel.getText();
        if (key.isNotEmpty() && value.isNotEmpty())
            p->addOption (key, var (value), false);
    }
    p->setValueWithKey (current);
}

} // namespace juce

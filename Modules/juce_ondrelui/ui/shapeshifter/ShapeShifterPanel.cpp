namespace juce
{

ShapeShifterPanel::ShapeShifterPanel (ShapeShifterContent* content, ShapeShifterPanelTab* sourceTab)
    : ShapeShifter (PANEL)
{
    addAndMakeVisible (header);
    header.addHeaderListener (this);

    if (content == nullptr)
        return;

    if (sourceTab != nullptr)
    {
        header.addTab (sourceTab);
        contents.add (content);
        setCurrentContent (content);
    }
    else
    {
        addContent (content);
    }
}

ShapeShifterPanel::~ShapeShifterPanel()
{
    for (auto* c : contents)
        c->contentIsShown = false;
    if (currentContent != nullptr && currentContent->contentComponent != nullptr)
        removeChildComponent (currentContent->contentComponent);

    header.clear();
    header.removeHeaderListener (this);
    listeners.call ([this] (Listener& l) { l.panelDestroyed (this); });
    masterReference.clear();
    contents.clear();
}

void ShapeShifterPanel::addContent (ShapeShifterContent* content)
{
    header.addTab (content);
    contents.add (content);
    setCurrentContent (content);
}

void ShapeShifterPanel::setCurrentContent (ShapeShifterContent* content)
{
    if (content == currentContent)
        return;

    if (currentContent != nullptr)
    {
        if (auto* tab = header.getTabForContent (currentContent))
            tab->setSelected (false);
        if (currentContent->contentComponent != nullptr)
            removeChildComponent (currentContent->contentComponent);
        currentContent->contentIsShown = false;
    }

    currentContent = content;

    if (currentContent != nullptr)
    {
        if (auto* tab = header.getTabForContent (currentContent))
            tab->setSelected (true);
        currentContent->contentIsShown = true;
    }

    resized();

    if (currentContent != nullptr && currentContent->contentComponent != nullptr)
        addAndMakeVisible (currentContent->contentComponent);
}

void ShapeShifterPanel::attachTab (ShapeShifterPanelTab* tab, int index)
{
    header.addTab (tab, index);
    contents.insert (index < 0 ? contents.size() : index, tab->content);
    setCurrentContent (tab->content);
}

void ShapeShifterPanel::closeTab (ShapeShifterPanelTab* tab)
{
    if (tab == nullptr)
        return;

    auto* content = tab->content;
    const int index = contents.indexOf (content);
    contents.removeObject (content, false);
    header.removeTab (tab, true);

    if (content == currentContent)
    {
        if (! contents.isEmpty())
        {
            setCurrentContent (contents[jmax (0, index - 1)]);
        }
        else
        {
            if (content != nullptr && content->contentComponent != nullptr)
                removeChildComponent (content->contentComponent);
            currentContent = nullptr;
            listeners.call ([this] (Listener& l) { l.panelEmptied (this); });
        }
    }

    listeners.call ([content] (Listener& l) { l.contentRemoved (content); });
    delete content;

    if (contents.isEmpty())
        if (auto* m = ShapeShifterManager::getInstance())
            m->removePanel (this);
}

ShapeShifterContent* ShapeShifterPanel::getContentForName (const String& name)
{
    for (auto* c : contents)
        if (c->contentName == name)
            return c;
    return nullptr;
}

bool ShapeShifterPanel::isFlexible()
{
    return currentContent != nullptr && currentContent->contentIsFlexible;
}

var ShapeShifterPanel::getCurrentLayout()
{
    var data = ShapeShifter::getCurrentLayout();
    auto* o = data.getDynamicObject();
    if (currentContent != nullptr)
        o->setProperty ("currentContent", currentContent->contentName);

    var tabData;
    for (auto* t : header.tabs)
    {
        if (t->content == nullptr)
            continue;
        var tab (new DynamicObject());
        tab.getDynamicObject()->setProperty ("name", t->content->contentName);
        tabData.append (tab);
    }
    o->setProperty ("tabs", tabData);
    return data;
}

void ShapeShifterPanel::loadLayoutInternal (var layout)
{
    if (auto* tabs = layout.getProperty ("tabs", var()).getArray())
        if (auto* factory = ShapeShifterFactory::getInstance())
            for (auto& t : *tabs)
                if (auto* content = factory->createContentForName (t.getProperty ("name", var()).toString()))
                    addContent (content);

    if (layout.hasProperty ("currentContent"))
        if (auto* c = getContentForName (layout.getProperty ("currentContent", var()).toString()))
            setCurrentContent (c);
}

void ShapeShifterPanel::paint (Graphics& g)
{
    const Rectangle<float> r (0.5f, 0.5f, (float) jmax (0, getWidth() - 1), (float) jmax (0, getHeight() - 1));
    g.setColour (Colour (0xFF222222).withAlpha (transparentBackground ? 0.6f : 1.0f));
    g.fillRoundedRectangle (r, 6.0f);
    g.setColour (Colour (0xFF222222).brighter (0.1f).withAlpha (0.4f));
    g.drawRoundedRectangle (r, 6.0f, 0.75f);
}

void ShapeShifterPanel::resized()
{
    Rectangle<int> r (2, 2, jmax (0, getWidth() - 4), jmax (0, getHeight() - 4));
    header.setBounds (r.removeFromTop (jmin (headerHeight, r.getHeight())));
    if (r.getHeight() > 0)
        r.removeFromTop (1);

    if (currentContent != nullptr && currentContent->contentComponent != nullptr)
        currentContent->contentComponent->setBounds (r);
}

void ShapeShifterPanel::tabSelect (ShapeShifterPanelTab* tab)
{
    if (tab != nullptr && contents.contains (tab->content))
        setCurrentContent (tab->content);
}

} // namespace juce

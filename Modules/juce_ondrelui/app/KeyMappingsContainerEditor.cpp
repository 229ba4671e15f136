namespace juce
{

KeyMappingsContainerEditor::KeyMappingsContainerEditor (KeyMappingsContainer* kmc, bool isRoot)
    : GenericControllableContainerEditor (Array<ControllableContainer*> { kmc }, isRoot)
{
    if (auto* set = KeyMappingsContainer::getMappingSet())
    {
        mappingEditor = std::make_unique<KeyMappingEditorComponent> (*set, true);
        const auto background = Colour (0xFF222222);
        mappingEditor->setColours (background, Colour::fromFloatRGBA (0.8f, 0.8f, 0.8f, 1.0f));
        for (auto* c : mappingEditor->getChildren())
            if (auto* tree = dynamic_cast<TreeView*> (c))
                tree->setColour (TreeView::backgroundColourId, background);
        mappingEditor->setSize (100, minEditorHeight);
        addChildComponent (*mappingEditor);
        mappingEditor->setVisible (! isCollapsed());
    }
    setSize (100, minEditorHeight);
}

KeyMappingsContainerEditor::~KeyMappingsContainerEditor() = default;

void KeyMappingsContainerEditor::setCollapsed (bool value, bool force, bool animate, bool doNotRebuild)
{
    GenericControllableContainerEditor::setCollapsed (value, force, animate, doNotRebuild);
    if (mappingEditor != nullptr)
    {
        mappingEditor->setVisible (! isCollapsed());
        resized();
    }
}

void KeyMappingsContainerEditor::placeChildEditors (Rectangle<int>& r)
{
    GenericControllableContainerEditor::placeChildEditors (r);
    if (mappingEditor == nullptr || ! mappingEditor->isVisible())
        return;

    r.setY (r.getY() + 8);
    const int h = jmax (minEditorHeight, mappingEditor->getHeight());
    mappingEditor->setBounds (r.getX(), r.getY(), r.getWidth(), h);
    r.setY (r.getY() + h);
}

} // namespace juce

/*
 * Keeps a parrot's row coloured by its status and turns dropped editors into targets. Changes
 * arrive in itemParameterChanged, which hands a new status to updateColorFromStatus; drops are
 * filtered by isInterestedInDragSource and carried out by itemDropped. Code that touches the item
 * asks isItemAlive first, as the row may outlast its parrot.
 */
namespace juce
{

ParrotUI::ParrotUI (Parrot* p) : BaseItemUI<Parrot> (p, RESIZE_NONE)
{
    updateColorFromStatus();
}

ParrotUI::~ParrotUI() = default;

std::optional<Colour> ParrotUI::colourForStatus (int statusData)
{
    switch (statusData)
    {
        case Parrot::idle:       return ParrotColours::idle();
        case Parrot::recording:  return ParrotColours::recording();
        case Parrot::playing:    return ParrotColours::playing();
        default:                 return std::nullopt;
    }
}

void ParrotUI::updateColorFromStatus()
{
    if (! isItemAlive())
        return;

    // A status without a colour of its own keeps the last one.
    if (auto colour = colourForStatus ((int) item->status->getValueData()))
        backgroundColour = *colour;
    repaint();
}

void ParrotUI::itemParameterChanged (Controllable* c)
{
    if (! isItemAlive())
        return;

    if (c == item->viewUISize)
        updateSizeFromItem();
    if (c == item->miniMode)
        updateItemUI();
    if (c == item->status)
        updateColorFromStatus();
}

bool ParrotUI::isInterestedInDragSource (const SourceDetails& details)
{
    // Only the type text counts here; itemDropped checks what the source component really is.
    const String type = ItemViewHelpers::getDataType (details.description);
    return type == "Controllable" || type == "Container";
}

void ParrotUI::itemDropped (const SourceDetails& details)
{
    const String type = ItemViewHelpers::getDataType (details.description);

    if (isItemAlive())
    {
        if (type == "Controllable")
        {
            // The source component or its controllable may be gone by now; then no target is
            // added.
            if (auto* editor = dynamic_cast<ControllableEditor*> (details.sourceComponent.get()))
                if (auto* c = editor->controllable.get())
                    item->addTarget (c);
        }
        else if (type == "Container")
        {
            // The container's own controllables, not those of its children.
            if (auto* editor = dynamic_cast<GenericControllableContainerEditor*> (details.sourceComponent.get()))
                if (auto* cc = editor->container.get())
                    for (auto& c : cc->getAllControllables (false))
                        if (c != nullptr)
                            item->addTarget (c.get());
        }
    }

    // Reached in every case, also when no target was added.
    BaseItemUI<Parrot>::itemDropped (details);
}

} // namespace juce

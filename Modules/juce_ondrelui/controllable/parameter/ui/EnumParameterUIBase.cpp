/*
 * Connects a parameter widget to its enum's option list and opens the option table from the menu.
 */
namespace juce
{

EnumParameterUIBase::EnumParameterUIBase (Array<Parameter*> list)
    : ParameterUI (list, -1),
      ep (dynamic_cast<EnumParameter*> (parameter.get())),
      enumRef (ep)
{
    for (auto* p : list)
        if (auto* e = dynamic_cast<EnumParameter*> (p))
            enumParams.add (e);

    showEditWindowOnDoubleClick = false;
    if (ep != nullptr)
        ep->addAsyncEnumParameterListener (this);
}

EnumParameterUIBase::~EnumParameterUIBase()
{
    // ep is a plain pointer and does not become null when the parameter dies. enumIsAlive asks the
    // weak reference first, so it has to come before each use of ep.
    if (enumIsAlive() && ! ep->isBeingDestroyed)
        ep->removeAsyncEnumParameterListener (this);
}

void EnumParameterUIBase::addPopupMenuItems (PopupMenu* menu)
{
    menu->addItem (setOptionsId, "Set Options...");
}

void EnumParameterUIBase::handleMenuChoice (int id)
{
    ParameterUI::handleMenuChoice (id);
    if (id != setOptionsId || ! enumIsAlive())
        return;

    CallOutBox::launchAsynchronously (std::make_unique<EnumOptionManager> (ep), getScreenBounds(), nullptr)
        .setArrowSize (8.0f);
}

} // namespace juce

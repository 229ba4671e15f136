/*
 * Keeps an option listener on the bound enumeration and answers an added, updated or removed
 * option with ordinary parameter feedback. The registration is moved by listenToEnum() alone,
 * which the constructor, the destructor and each rebinding call.
 */
namespace juce
{

DashboardEnumParameterItem::DashboardEnumParameterItem (EnumParameter* e)
    : DashboardParameterItem (e)
{
    // The base bound e before this part existed: the option listener comes now.
    listenToEnum (dynamic_cast<EnumParameter*> (parameter.get()));
}

DashboardEnumParameterItem::~DashboardEnumParameterItem()
{
    listenToEnum (nullptr);
}

void DashboardEnumParameterItem::listenToEnum (EnumParameter* e)
{
    // The old enumeration comes from listenedEnum because the base has already put the new target
    // in parameter by now. Removing before adding keeps this item registered on one enumeration at
    // most; null only removes.
    if (auto* old = dynamic_cast<EnumParameter*> (listenedEnum.get()))
        old->removeEnumParameterListener (this);

    listenedEnum = e;

    if (e != nullptr)
        e->addEnumParameterListener (this);
}

void DashboardEnumParameterItem::setInspectableInternal (Inspectable* i)
{
    // The base goes first, since the next line reads the parameter it has just set.
    DashboardParameterItem::setInspectableInternal (i);
    listenToEnum (dynamic_cast<EnumParameter*> (parameter.get()));
}

void DashboardEnumParameterItem::optionsChanged (EnumParameter* e)
{
    // Calls from an enumeration other than the one listened to are dropped.
    if (e != nullptr && e == listenedEnum.get())
        notifyParameterFeedback (e);
}

void DashboardEnumParameterItem::onEnumOptionAdded (EnumParameter* e, const String&)                 { optionsChanged (e); }
void DashboardEnumParameterItem::onEnumOptionUpdated (EnumParameter* e, int, const String&, const String&) { optionsChanged (e); }
void DashboardEnumParameterItem::onEnumOptionRemoved (EnumParameter* e, const String&)               { optionsChanged (e); }

} // namespace juce

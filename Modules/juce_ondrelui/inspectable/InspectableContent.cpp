/*
 * Holds a weak reference to one object and stays registered as its listener for as long as it
 * shows it. Changing the object moves the registration, and the object's death clears the
 * reference.
 */
namespace juce
{

InspectableContent::InspectableContent (Inspectable* i) : inspectable (i)
{
    if (i != nullptr)
        i->addInspectableListener (this);
}

InspectableContent::~InspectableContent()
{
    if (auto* i = inspectable.get())
        i->removeInspectableListener (this);
}

void InspectableContent::setInspectable (Inspectable* i)
{
    if (i == inspectable.get())
        return;

    if (auto* old = inspectable.get())
        old->removeInspectableListener (this);

    inspectable = i;
    if (i != nullptr)
        i->addInspectableListener (this);
}

void InspectableContent::onInspectableGone (Inspectable*)
{
    inspectable = nullptr;
}

} // namespace juce

#pragma once

namespace juce
{

/** The link between a view and the object it shows; it lets go when the object dies. */
class InspectableContent : public Inspectable::InspectableListener
{
public:
    explicit InspectableContent (Inspectable* inspectable);
    ~InspectableContent() override;

    WeakReference<Inspectable> inspectable;

    virtual void setInspectable (Inspectable* i);
    void onInspectableGone (Inspectable*) override;

private:
    JUCE_DECLARE_NON_COPYABLE (InspectableContent)
};

} // namespace juce

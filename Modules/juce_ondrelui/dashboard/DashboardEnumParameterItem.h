/*
 * Declares the parameter item that also listens to the options of its enumeration, so that a
 * change to the list reaches web clients just as a change of value does.
 */
#pragma once

#include <juce_ondrelui/dashboard/DashboardParameterItem.h>

namespace juce
{

/** The item of an enumeration: web clients follow its option list too. */
class DashboardEnumParameterItem : public DashboardParameterItem,
                                   public EnumParameter::EnumParameterListener
{
public:
    explicit DashboardEnumParameterItem (EnumParameter* e = nullptr);
    ~DashboardEnumParameterItem() override;

    String getTypeString() const override       { return "DashboardEnumParameterItem"; }
    void setInspectableInternal (Inspectable* i) override;

    void onEnumOptionAdded (EnumParameter* e, const String& key) override;
    void onEnumOptionUpdated (EnumParameter* e, int index, const String& oldKey, const String& newKey) override;
    void onEnumOptionRemoved (EnumParameter* e, const String& key) override;

private:
    // The enumeration holding this item's listener registration, kept apart from the bound
    // parameter, which changes first on rebinding. Weak, because the enumeration can be deleted
    // before the item; there is then nothing left to unregister from.
    WeakReference<Parameter> listenedEnum;
    void listenToEnum (EnumParameter* e);
    // Shared by the three option callbacks.
    void optionsChanged (EnumParameter* e);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DashboardEnumParameterItem)
};

} // namespace juce

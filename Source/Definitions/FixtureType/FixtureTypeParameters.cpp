/*
 * Makes the parameters that the kinds of fixture type channel have in common, so that ranges,
 * options and starting states agree between them. The makers return new parameters that belong to
 * no container yet; addChannelAttributes also adds its four to the owner. The curve functions work
 * on an Automation that the caller holds.
 */
#include "FixtureTypeParameters.h"
#include "Definitions/ChannelFamily/ChannelFamilyManager.h"

using namespace juce;

namespace FixtureTypeParameters
{

TargetParameter* makeChannelType (const String& name)
{
    auto* p = new TargetParameter (name, "Type of data of this channel", "");
    ChannelFamilyManager::configureTargetParameter (p);
    p->searchLevel = 2;
    return p;
}

TargetParameter* makeVirtualMaster (const String& name)
{
    auto* p = new TargetParameter (name, "Select a virtual master", "");
    p->targetType = TargetParameter::CONTAINER;
    p->searchLevel = 2;
    return p;
}

EnumParameter* makeFadeOrSnap (const String& name)
{
    auto* p = new EnumParameter (name, "Is ths channel allowed to fade or should it jump to his new value ?");
    p->addOption ("Fade", "fade");
    p->addOption ("Snap", "snap");
    return p;
}

BoolParameter* makeKilledBySWOP (const String& name)
{
    return new BoolParameter (name, "if checked, this parameter will be set to its default value when cuelists with no command for ot are called with SWOP", false);
}

// Without canBeDisabled the default has no off state and starts at 0.
FloatParameter* makeDefaultValue (const String& name, bool canBeDisabled)
{
    auto* p = new FloatParameter (name, "Default value of the channel", 0, 0, 1);
    if (canBeDisabled)
    {
        p->canBeDisabled = true;
        p->setEnabled (false);
    }
    return p;
}

FloatParameter* makeHighlightValue (const String& name)
{
    auto* p = new FloatParameter (name, "Value of the channel during highlight", 0, 0, 1);
    p->canBeDisabled = true;
    p->setEnabled (false);
    return p;
}

// Each name is asked for just before its parameter is added, so uniqueName sees the members added
// so far. The order of the adds is the saved order. The result only points to parameters now in
// owner.
ChannelAttributes addChannelAttributes (ControllableContainer& owner, bool defaultCanBeDisabled,
                                        const std::function<String (const String&)>& uniqueName)
{
    ChannelAttributes a;
    a.defaultValue = makeDefaultValue (uniqueName ("Default value"), defaultCanBeDisabled);
    owner.addControllable (a.defaultValue);
    a.highlightValue = makeHighlightValue (uniqueName ("Highlight value"));
    owner.addControllable (a.highlightValue);
    a.killedBySWOP = makeKilledBySWOP (uniqueName ("Killed By SWOP"));
    owner.addControllable (a.killedBySWOP);
    a.fadeOrSnap = makeFadeOrSnap (uniqueName ("Fade or snap"));
    owner.addControllable (a.fadeOrSnap);
    return a;
}

Point2DParameter* makePhysicalRange (const String& name)
{
    return new Point2DParameter (name, "Range output (degrees for pan, tilt, zoom etc...");
}

// Example of the identity: with keys (0, 0) and (1, 1) and linear easing, an input of 0.25 comes
// out as 0.25, so switching the curve on changes nothing until a key is edited.
void setupOutCurve (Automation& curve)
{
    curve.editorIsCollapsed = true;
    curve.length->setValue (1);

    // The easing belongs to the first key and shapes the stretch up to the second, so the last key
    // needs none.
    if (auto* first = curve.addKey (0, 0, false))
        first->easingType->setValueWithData ((int) Easing::LINEAR);
    curve.addKey (1, 1, false);

    // Made switchable before the switch is used; enabled may be null, hence the test.
    curve.setCanBeDisabled (true);
    if (curve.enabled != nullptr)
        curve.enabled->setValue (false);
}

// A curve without a switch counts as off.
bool isOutCurveOn (Automation& curve)
{
    return curve.enabled != nullptr && curve.enabled->boolValue();
}

} // namespace FixtureTypeParameters

#include "CurvePreset.h"
#include "CurvePresetManager.h"
#include "Definitions/Common/IdTitle.h"
#include "Brain.h"

using namespace juce;

const ConsoleItemKind CurvePreset::kind { "CurvePreset", "ID of this curve", "Name of this curve", "New curve" };

CurvePreset::CurvePreset (var params)
    : ConsoleItem (params, kind)
{
    saveAndLoadRecursiveData = true;
    userCanRename = false;
    // Built with the hidden "Enabled" parameter, which no view shows and nothing reads.
    canBeDisabled = false;
    dataType = "CurvePreset";

    // The saved form leaves out the default "ID": a preset loaded without
    // one takes the first free ID from 1, which is 1 whenever 1 was saved.
    id->alwaysSaveValue = false;

    updateName();

    curve.saveAndLoadRecursiveData = true;
    curve.setNiceName ("Curve");
    curve.isSelectable = false;
    curve.length->setValue (1);
    if (auto* first = curve.addKey (0, 0, false))
        first->easingType->setValueWithData ((int) Easing::LINEAR);
    curve.addKey (1, 1, false);
    curve.selectItemOnAdd = false;
    curve.editorCanBeCollapsed = true;
    addChildContainer (&curve, false);

    if (auto* brain = Brain::getInstance())
        brain->registerCurvePreset (this, id->intValue());
}

CurvePreset::~CurvePreset()
{
    holdStructureLock();
    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->unregisterCurvePreset (this);
}

void CurvePreset::updateName()
{
    idtitle::apply<CurvePresetManager> (*this);
}

void CurvePreset::onRenamedInternal()
{
    idtitle::restore (*this);
}

void CurvePreset::onOwnParameterChangedInternal (Parameter* p)
{
    if (p == id)
        if (auto* brain = Brain::getInstance())
            brain->registerCurvePreset (this, id->intValue(), true);

    if (p == id || p == userName)
        updateName();
}

void CurvePreset::onDescendantControllableChangedInternal (ControllableContainer*, Controllable*)
{
    curveEdits.fetch_add (1, std::memory_order_release);
}

#include "NDIDeviceParameterUI.h"
#include "NDIDeviceParameter.h"

using namespace juce;

NDIDeviceParameterUI::NDIDeviceParameterUI (Array<Parameter*> list, NDIManager* manager)
    : ParameterUI (list, -1),
      chooser (manager)
{
    showEditWindowOnDoubleClick = false;
    addAndMakeVisible (chooser);
    chooser.addChooserListener (this);
    if (auto* p = getNDIParameter())
    {
        chooser.setSelectedDevice (p->getDevice());
        chooser.setDisconnectedName (p->getRememberedSourceName());
    }
    setSize (100, 20);
}

NDIDeviceParameterUI::~NDIDeviceParameterUI()
{
    chooser.removeChooserListener (this);
}

NDIDeviceParameter* NDIDeviceParameterUI::getNDIParameter() const
{
    return dynamic_cast<NDIDeviceParameter*> (parameter.get());
}

void NDIDeviceParameterUI::resized()
{
    chooser.setBounds (getLocalBounds());
}

void NDIDeviceParameterUI::valueChanged (const var&)
{
    if (auto* p = getNDIParameter())
    {
        chooser.setSelectedDevice (p->getDevice());
        chooser.setDisconnectedName (p->getLastSourceName());
    }
}

void NDIDeviceParameterUI::inputDeviceSelected (NDIInputDevice* d)
{
    if (auto* p = getNDIParameter())
        p->setDevice (d);
}

/*
 * Adds one button to an item editor's header and, on a click, lets the operator pick a discovered
 * OSC service whose address and port are then written into the output's three destination
 * parameters.
 */
#include "OSCOutputEditor.h"
#include "OSCOutput.h"
#include "Common/Zeroconf/ZeroconfManager.h"

using namespace juce;

OSCOutputEditor::OSCOutputEditor (OSCOutput* o, bool isRoot)
    : BaseItemEditor (Array<BaseItem*> { o }, isRoot),
      output (o)
{
    autoDetectBT.addListener (this);
    addAndMakeVisible (autoDetectBT);
    resized();
}

OSCOutputEditor::~OSCOutputEditor()
{
    autoDetectBT.removeListener (this);
}

void OSCOutputEditor::resizedHeader (Rectangle<int>& header)
{
    // The button's strip is cut off before the base class lays out the header, so the base only
    // gets what is left. A header 40 pixels wide gives the button all 40.
    auto button = header.removeFromRight (jmin (autoDetectWidth, header.getWidth()));
    autoDetectBT.setBounds (button.getX(), button.getY() + 2, button.getWidth(), jmax (0, button.getHeight() - 4));
    BaseItemEditor::resizedHeader (header);
}

void OSCOutputEditor::buttonClicked (Button* b)
{
    BaseItemEditor::buttonClicked (b);
    if (b == &autoDetectBT)
        autoDetect();
}

void OSCOutputEditor::autoDetect()
{
    // The menu is modal: the output may go while it is open.
    WeakReference<ControllableContainer> target (output);
    auto service = ZeroconfManager::getInstance()->showMenuAndGetService ("OSC");
    if (! service.has_value() || target.get() == nullptr)
        return;

    output->useLocal->setValue (service->ip == "127.0.0.1");
    output->remoteHost->setValue (service->ip);
    output->remotePort->setValue (service->port);
}

/*
 * Puts a grey, click-through label with the machine's addresses at the right end of the section's
 * header. The text is built once, in the constructor, so a later address change shows only in a
 * new editor.
 */
#include "OSCInputEditor.h"

using namespace juce;

OSCInputEditor::OSCInputEditor (Array<EnablingControllableContainer*> containers, bool isRoot)
    : EnablingControllableContainerEditor (containers, isRoot)
{
    ipLabel.setText (makeIPText (OSCHelpers::getLocalIPs()), dontSendNotification);
    ipLabel.setColour (Label::textColourId, Colour::fromFloatRGBA (0.6f, 0.6f, 0.6f, 1.0f));
    ipLabel.setFont (Font ((float) jmax (1, headerHeight - 6)));
    ipLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (ipLabel);
    // A layout run by the base constructor could not reach this class's resizedHeader.
    resized();
}

OSCInputEditor::~OSCInputEditor() = default;

String OSCInputEditor::makeIPText (const StringArray& ips)
{
    StringArray ordered;
    for (auto& ip : ips)
        if (ip.startsWith ("192.168"))
            ordered.add (ip);
    for (auto& ip : ips)
        if (! ip.startsWith ("192.168"))
            ordered.add (ip);
    return "IPs : " + ordered.joinIntoString (",");
}

void OSCInputEditor::resizedHeader (Rectangle<int>& header)
{
    const int textWidth = (int) std::ceil (ipLabel.getFont().getStringWidthFloat (ipLabel.getText()));
    // Leaves 100 pixels of the editor free: at 300 wide, 250 of text gets at most 200.
    const int w = jmax (0, jmin (textWidth, getWidth() - 100, header.getWidth()));
    ipLabel.setBounds (header.removeFromRight (w));
    header.removeFromRight (jmin (2, header.getWidth()));
    EnablingControllableContainerEditor::resizedHeader (header);
}

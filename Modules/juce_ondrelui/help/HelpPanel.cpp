#include <juce_ondrelui/help/HelpPanel.h>

namespace juce
{

HelpPanel::HelpPanel (const String& name)
    : ShapeShifterContentComponent (name)
{
    helpID = "Help";

    auto* gs = GlobalSettings::getInstanceWithoutCreating();
    const bool chinese = gs != nullptr && gs->helpLanguage != nullptr && gs->helpLanguage->getValueDataAsString() == "cn";
    helpLabel.setFont (chinese ? Font ("Microsoft YaHei", 16.0f, Font::plain) : Font (14.0f, Font::plain));
    helpLabel.setJustificationType (Justification::topLeft);
    helpLabel.setColour (Label::textColourId, Colour ((uint8) 121, (uint8) 121, (uint8) 121));
    addAndMakeVisible (helpLabel);

    if (auto* box = HelpBox::getInstance())
        box->addHelpListener (this);
}

HelpPanel::~HelpPanel()
{
    if (auto* box = HelpBox::getInstanceWithoutCreating())
        box->removeHelpListener (this);
}

void HelpPanel::resized()
{
    helpLabel.setBounds (getLocalBounds().reduced (5));
}

void HelpPanel::helpContentChanged()
{
    auto* box = HelpBox::getInstanceWithoutCreating();
    if (box == nullptr)
        return;

    auto id = box->getCurrentHelpID();
    if (id.isEmpty())
        id = box->defaultHelpID;
    helpLabel.setText (box->getHelpForID (id), dontSendNotification);
}

} // namespace juce

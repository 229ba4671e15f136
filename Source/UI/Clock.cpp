/*
 * Keeps a label in step with the time of day and sizes its font on each resize from the text's
 * measured width.
 */
#include "Clock.h"
#include <cmath>

using namespace juce;

LUMIVAR_IMPLEMENT_SINGLETON (Clock)

Clock::Clock()
{
    label.setJustificationType (Justification::centred);
    addAndMakeVisible (label);
    tick (Time::getCurrentTime());
    // Comes after tick because the font height is measured from the text it has just set.
    resized();
    startTimer (100);
}

Clock::~Clock()
{
    stopTimer();
}

String Clock::formatTime (Time t)
{
    return t.formatted ("%H:%M:%S");
}

float Clock::fittedFontHeight (int width, int height, const String& text)
{
    const float textWidth = std::ceil (Font (10.0f).getStringWidthFloat (text));
    if (textWidth <= 0)
        return (float) height;
    // Text 50 wide at height 10 in a 400 by 100 panel: the smaller of 100 and 80.
    return jmin ((float) height * 10.0f / 10.0f, (float) width * 10.0f / textWidth);
}

bool Clock::tick (Time now)
{
    const String text = formatTime (now);
    if (text == label.getText())
        return false;
    label.setText (text, sendNotification);
    return true;
}

void Clock::resized()
{
    label.setBounds (getLocalBounds());
    label.setFont (Font (fittedFontHeight (getWidth(), getHeight(), label.getText())));
}

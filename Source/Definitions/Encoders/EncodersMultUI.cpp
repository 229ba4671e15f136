/*
 * Hands the EncodersMult singleton to the panel as its content.
 */
#include "EncodersMultUI.h"
#include "EncodersMult.h"

EncodersMultUI::EncodersMultUI (const juce::String& name)
    : SingletonViewContent (name, EncodersMult::getInstance())
{
}

/*
 * Hands the existing Encoders singleton to the panel, without creating it.
 */
#include "EncodersUI.h"
#include "Encoders.h"

EncodersUI::EncodersUI (const juce::String& name)
    : SingletonViewContent (name, Encoders::getInstanceWithoutCreating())
{
}

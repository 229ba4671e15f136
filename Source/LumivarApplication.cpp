#include "LumivarApplication.h"

LumivarApplication::LumivarApplication()
    : OndrelApplication ("Lumivar")
{
}

void LumivarApplication::initialiseInternal (const juce::String&)
{
    // The console engine and main component are created here once they exist.
}

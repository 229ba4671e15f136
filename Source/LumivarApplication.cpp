#include "LumivarApplication.h"

LumivarApplication::LumivarApplication()
    : OndrelApplication ("Lumivar")
{
}

void LumivarApplication::initialiseInternal (const juce::String&)
{
    // The console's own engine and main content replace these once they exist.
    engine = std::make_unique<juce::Engine> ("Lumivar", ".vesk");
    juce::Engine::mainEngine = engine.get();
    mainComponent = std::make_unique<juce::Component>();

    // No report address yet: crash files stay on this machine.
    if (auto* crash = juce::CrashDumpUploader::getInstance())
        crash->init ({}, {});
}

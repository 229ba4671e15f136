#include "LumivarApplication.h"
#include "LVEngine.h"
#include "UI/DefaultLayout.h"
#include "UI/MainContentComponent.h"

namespace
{
    // The maker runs no web services: no update check and no crash upload
    // (crash files stay on this machine).
    const juce::String updateInfoAddress;
    const juce::String installersFolderAddress;
    const juce::String crashReportAddress;
}

LumivarApplication::LumivarApplication()
    : OndrelApplication ("Lumivar")
{
}

void LumivarApplication::initialiseInternal (const juce::String&)
{
    // The console's engine, in every start (headless included): it builds the
    // settings, the managers and the Brain.
    engine = std::make_unique<LVEngine>();

    if (auto* updater = juce::AppUpdater::getInstance())
        updater->setURLs (updateInfoAddress, installersFolderAddress, "Lumivar");

    if (auto* crash = juce::CrashDumpUploader::getInstance())
        crash->init (crashReportAddress, {});

    if (auto* layouts = juce::ShapeShifterManager::getInstance())
    {
        layouts->defaultLayoutText = DefaultLayout::getText();
        layouts->setLayoutFolderAndExtension ("lumivarlayout", "Lumivar/layouts");
    }

    // Made in every start; only a start with a window sets it up.
    mainComponent = std::make_unique<MainContentComponent>();
}

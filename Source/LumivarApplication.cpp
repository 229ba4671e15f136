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

    /** The window's and the tray's icon, drawn here so no image file has to
        ship: a lit lens on the console's dark grey. */
    juce::Image makeLumivarIcon()
    {
        constexpr int size = 64;
        juce::Image icon (juce::Image::ARGB, size, size, true, juce::SoftwareImageType());
        juce::Graphics g (icon);
        g.setColour (juce::Colour (0xFF363636));
        g.fillRoundedRectangle (2.0f, 2.0f, size - 4.0f, size - 4.0f, 10.0f);
        const juce::Rectangle<float> lens (12.0f, 12.0f, size - 24.0f, size - 24.0f);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xFFFFF4C0), lens.getCentre(),
                                                 juce::Colour (0xFFFF9F1A), lens.getTopLeft(), true));
        g.fillEllipse (lens);
        g.setColour (juce::Colour (0xFF222222));
        g.drawEllipse (lens, 2.0f);
        return icon;
    }
}

LumivarApplication::LumivarApplication()
    : OndrelApplication ("Lumivar", makeLumivarIcon())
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

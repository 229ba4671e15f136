#pragma once

#include "Definitions/Common/ConsoleItem.h"
#include "FixtureTypeChannelManager.h"
#include "FixtureTypeVirtualChannelManager.h"
#include "FixtureTypePresetManager.h"

/** One kind of lighting fixture: its DMX channels in chart order, its
    virtual channels, its own presets, its look on layouts, and a tool that
    copies one sub-fixture's channels to further sub-fixture IDs. It computes
    nothing at run time; fixtures build their sub-fixtures from it. */
class FixtureType : public ConsoleItem
{
public:
    explicit FixtureType (juce::var params = juce::var());
    ~FixtureType() override;

    static const ConsoleItemKind kind;

    /** "Layout stroke color" and "Layout fill color": the layout viewer's
        colours of its fixtures that use no colours of their own. */
    juce::ColorParameter* layoutStrokeColor = nullptr;
    juce::ColorParameter* layoutFillColor = nullptr;
    juce::FileParameter* layoutIconPath;

    /** Set once "Layout icon" gave an image; the masks are then up to 100 by
        100, white at the source's red (red mask) or green (green mask) times
        its alpha. Read on the message thread. */
    bool layoutIconReady = false;
    juce::Image layoutIcon, layoutIconRedMask, layoutIconGreenMask;

    FixtureTypeChannelManager chansManager;
    FixtureTypeVirtualChannelManager virtualChansManager;

    juce::ControllableContainer editorHelp { "Editor Help" };
    juce::IntParameter* templateId;
    juce::IntParameter* copyUntilId;
    juce::Trigger* copyTemplateBtn;

    juce::ControllableContainer presetsCC { "Presets" };
    FixtureTypePresetManager presetsManager;
    juce::Trigger* importPresetsBtn;
    juce::Trigger* exportPresetsBtn;
    juce::Trigger* createPresetsBtn;

    /** For every console preset that holds a value the reference fixture can
        take, imports it into the type preset of its name (added when
        missing). Nothing without a fixture of this type. */
    void importPresetsFromGrid();
    /** Exports every type preset, in list order (FixtureTypePreset::exportToGrid). */
    void exportPresetsToGrid (bool createIfMissing);

    /** The most sub-fixture copies one "Copy template" makes, and the most
        channels and virtual channels it creates. "Copy until ID" reaches
        2147483647, which would copy until memory runs out; a patch spans at
        most 512 DMX addresses, and 1024 new items take a few seconds. */
    static constexpr int maxTemplateCopies = 512;
    static constexpr int maxTemplateCopiedItems = 1024;

    /** Copies the channels and virtual channels of sub-fixture "Template ID"
        to every ID up to "Copy until ID", appended in ID order, each copied
        channel's virtual master pointing at the copy for its own ID. */
    void copyTemplate();

    /** Roots every channel's and logical channel's "Virtual Master" at this
        type's "Virtual Channels" and resolves its address there again. */
    void linkVirtualMasters();
    /** The same for one channel and its logical channels. */
    void linkVirtualMasters (FixtureTypeChannel* c);

    /** Loads "Layout icon" and derives the two masks (see layoutIconReady). */
    void updateLayoutIcon();
    /** The masks of an image, rescaled to fit 100 by 100 when larger. */
    static void makeLayoutIconMasks (const juce::Image& source, juce::Image& redMask, juce::Image& greenMask);


    void loadJSONData (juce::var data, bool createIfMissing = false) override;
    void afterLoad() override;
    void onOwnParameterChangedInternal (juce::Parameter* p) override;
    void onDescendantControllableChangedInternal (juce::ControllableContainer* cc, juce::Controllable* c) override;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (FixtureType)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FixtureType)
};

#pragma once

#include "Definitions/Common/ConsoleItem.h"
#include "FixturePatchManager.h"
#include "FixtureMappingManager.h"
#include "Definitions/ChannelValue/FixtureOutputPlan.h"

class SubFixture;
class SubFixtureChannel;
class SubFixturePhysicalChannel;
class ChannelType;
class FixtureType;

/** One lighting instrument of the show: an ID and a name, the fixture type it
    is, its patches and output mappings, and the sub-fixtures, channels and
    physical channels it builds from its type, which the engine computes and
    sends. It keeps itself registered under its "ID" in the Brain's fixture
    registry. */
class Fixture : public ConsoleItem
{
public:
    explicit Fixture (juce::var params = juce::var());
    ~Fixture() override;

    static const ConsoleItemKind kind;

    juce::TargetParameter* devTypeParam = nullptr;
    juce::Point3DParameter* position = nullptr;
    juce::Point3DParameter* rotation = nullptr;

    /** In order of creation; owned. Built on the message thread only. */
    juce::OwnedArray<SubFixture> subFixtureList;
    /** One per channel of the type except its fine channels; owned. */
    juce::OwnedArray<SubFixturePhysicalChannel> physicalChannels;
    /** Sub-fixture ID to sub-fixture (the objects of the list). Most types
        have one or a few: the map starts small and grows as it fills. */
    juce::HashMap<int, SubFixture*> subFixtures { 8 };

    FixturePatchManager patchs;
    FixtureMappingManager mappings;

    /** The patches, corrections and mappings as the engine reads them. */
    FixtureOutputPlan outputPlan;

    /** The user's notes, after "Fixture type"; made when first needed. */
    juce::LazyParameter<juce::StringParameter> infos { *this, infosSpec };

    /** The layout viewer's colours, after "Infos": "Custom stroke Color",
        "Stroke Color", "Custom fill Color", "Fill color"; each colour is used
        while its switch is on, else the type's. Made when first needed: most
        fixtures use their type's. */
    juce::LazyParameter<juce::BoolParameter> useCustomLayoutStrokeColor { *this, customStrokeColorSpec };
    juce::LazyParameter<juce::ColorParameter> layoutStrokeColor { *this, strokeColorSpec };
    juce::LazyParameter<juce::BoolParameter> useCustomLayoutFillColor { *this, customFillColorSpec };
    juce::LazyParameter<juce::ColorParameter> layoutFillColor { *this, fillColorSpec };

    //==============================================================================
    /** Rebuilds sub-fixtures, channels and physical channels from the type. */
    void buildSubFixtures();

    void updateName();
    void updateSubFixtureNames();
    void updateColorVisibility();

    juce::Colour getFillColor();
    juce::Colour getStrokeColor();
    /** Whether the fixture uses its own colour, read without making the switch. */
    bool usesCustomFillColor() const;
    bool usesCustomStrokeColor() const;

    FixtureType* getFixtureType();
    SubFixture* getSubFixture (int subFixtureId);
    juce::Array<SubFixture*> getAllSubFixtures();

    /** A sub-fixture being deleted leaves the map (called by its destructor). */
    void removeSubFixtureFromMap (SubFixture* sf);

    /** A channel's new output value to every mapping, in list order. */
    void forwardToMappings (int subFixtureId, ChannelType* type, double value);

    /** Every channel of every sub-fixture: dirty, and with force set also
        passed on to the physical channel even when unchanged. */
    void markAllChannelsDirty (bool force);

    //==============================================================================
    void afterLoad() override;
    void onRenamedInternal() override {}
    void onOwnParameterChangedInternal (juce::Parameter* p) override;
    void onDescendantControllableChangedInternal (juce::ControllableContainer* cc, juce::Controllable* c) override;
    /** Added to a selection, the fixture shows the multi-editor above it in the inspector. */
    void select (bool addToSelection = false, bool notify = true) override;
    /** A colour made late follows its switch in the editor too. */
    void onControllableAdded (juce::Controllable* c) override;

private:
    static const juce::LazyControllableSlot::Spec infosSpec, customStrokeColorSpec, strokeColorSpec, customFillColorSpec, fillColorSpec;

    /** Each made colour shows in the editor only while its switch is on. */
    void hideColorsNotInUse();
    void deleteSubFixtures();
    SubFixture* getOrCreateSubFixture (int subFixtureId);
    void logDuplicate (FixtureType* type, int subFixtureId, ChannelType* ct, bool withPlace);
    void linkVirtualMaster (SubFixtureChannel* ch, juce::TargetParameter* masterParam);
    /** Flags and Brain lists of a freshly built channel, then marked dirty. */
    void addToEngine (SubFixtureChannel* ch, bool isVirtual, bool killedBySwop);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Fixture)
};

#pragma once

#include "FixtureGridView.h"
#include "GroupGridView.h"
#include "PresetGridView.h"
#include "CuelistGridView.h"
#include "EffectGridView.h"
#include "CarouselGridView.h"
#include "MapperGridView.h"

/** The docked panel of a pool grid: shows the grid singleton without owning
    it, so closing the panel keeps the grid, its cells and its scrolling, and
    the panel stays safe when the grid goes first at shutdown. */
template <class Grid>
class GridViewUI : public juce::ShapeShifterContentComponent
{
public:
    explicit GridViewUI (const juce::String& name)
        : juce::ShapeShifterContentComponent (name), grid (Grid::getInstanceWithoutCreating())
    {
        if (grid != nullptr)
            addAndMakeVisible (grid.getComponent());
    }

    ~GridViewUI() override
    {
        // Left to the next panel that shows it.
        if (grid != nullptr && grid->getParentComponent() == this)
            removeChildComponent (grid.getComponent());
    }

    void resized() override
    {
        if (grid != nullptr && grid->getParentComponent() == this)
            grid->setBounds (getLocalBounds());
    }

private:
    juce::Component::SafePointer<Grid> grid;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridViewUI)
};

class FixtureGridViewUI : public GridViewUI<FixtureGridView>     { public: using GridViewUI::GridViewUI; };
class GroupGridViewUI : public GridViewUI<GroupGridView>         { public: using GridViewUI::GridViewUI; };
class PresetGridViewUI : public GridViewUI<PresetGridView>       { public: using GridViewUI::GridViewUI; };
class CuelistGridViewUI : public GridViewUI<CuelistGridView>     { public: using GridViewUI::GridViewUI; };
class EffectGridViewUI : public GridViewUI<EffectGridView>       { public: using GridViewUI::GridViewUI; };
class CarouselGridViewUI : public GridViewUI<CarouselGridView>   { public: using GridViewUI::GridViewUI; };
class MapperGridViewUI : public GridViewUI<MapperGridView>       { public: using GridViewUI::GridViewUI; };

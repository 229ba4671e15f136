#pragma once

#include "Definitions/Common/ConsoleManager.h"
#include "Layout.h"

/** The project's list of Layout items ("2D Plans", key "2dPlans"), in ascending "ID" order. */
class LayoutManager : public ConsoleManager<Layout>
{
public:
    LayoutManager();
    ~LayoutManager() override;

    void onItemAdded (Layout* item, juce::var data) override;

    LUMIVAR_DECLARE_SINGLETON (LayoutManager)

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LayoutManager)
};

#pragma once

#include "Definitions/Common/ConsoleManager.h"
#include "Bundle.h"

/** The project's list of Bundle items ("Bundle"), in ascending "ID" order. */
class BundleManager : public ConsoleManager<Bundle>
{
public:
    BundleManager();
    ~BundleManager() override;

    LUMIVAR_DECLARE_SINGLETON (BundleManager)

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BundleManager)
};

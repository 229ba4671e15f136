#pragma once

namespace juce
{

/** The value recorders of the project, saved under its short name "parrots"
    and emptied with the project. The recorders come with their own work;
    until then it saves its own part like any container. */
class ParrotManager : public ControllableContainer
{
public:
    ParrotManager();
    ~ParrotManager() override;

    LUMIVAR_DECLARE_SINGLETON (ParrotManager)

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParrotManager)
};

} // namespace juce

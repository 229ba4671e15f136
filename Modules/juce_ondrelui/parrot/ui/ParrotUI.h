#pragma once

#include <juce_ondrelui/manager/ui/BaseItemUI.h>
#include <juce_ondrelui/parrot/Parrot.h>

namespace juce
{

/** A parrot's row in "Parrots": coloured by its status, following it live,
    and a drop target for controllables' and containers' editors, whose
    controllables become the parrot's targets. No menu of its own. */
class ParrotUI : public BaseItemUI<Parrot>
{
public:
    explicit ParrotUI (Parrot* p);
    ~ParrotUI() override;

    /** The row colour of a status: idle, recording, playing; none for anything else. */
    static std::optional<Colour> colourForStatus (int statusData);

    void updateColorFromStatus();

    void itemParameterChanged (Controllable* c) override;
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

    JUCE_DECLARE_NON_COPYABLE (ParrotUI)
};

} // namespace juce

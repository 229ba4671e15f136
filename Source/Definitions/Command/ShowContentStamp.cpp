#include "ShowContentStamp.h"

#include <algorithm>
#include <iterator>

#include "Definitions/Carousel/CarouselManager.h"
#include "Definitions/Cue/Cue.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Effect/EffectManager.h"
#include "Definitions/Encoders/Encoders.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Mapper/MapperManager.h"
#include "Definitions/Multiplicator/MultiplicatorManager.h"
#include "Definitions/Programmer/ProgrammerManager.h"
#include "Definitions/SelectionMaster/SelectionMasterManager.h"
#include "Definitions/Stamp/StampManager.h"
#include "Definitions/Tracker/TrackerManager.h"
#include "Definitions/VirtualButton/VirtualButtonGrid.h"
#include "Definitions/VirtualButton/VirtualButtonManager.h"
#include "Definitions/VirtualFaderCol/VirtualFaderColGrid.h"
#include "Definitions/VirtualFaderCol/VirtualFaderColManager.h"

using namespace juce;

namespace
{
    std::atomic<uint64> stamp { 1 };
    thread_local bool volatileSeen = false;

    /** The container or one inside it. */
    bool isWithin (ControllableContainer* cc, ControllableContainer& container)
    {
        return cc == &container || container.isAncestorOf (cc);
    }

    /** Under a cue, only what its commands compute from counts: the commands,
        the default timing, move in black and the reused cue. */
    bool cueContentChanged (Cue& cue, ControllableContainer* owner, Controllable* c)
    {
        if (owner == &cue)
            return c == cue.mibDelay || c == cue.reuseCue;
        auto* mib = cue.moveInBlack.getIfMade();
        return isWithin (owner, cue.commands) || isWithin (owner, cue.timingContainer)
               || (mib != nullptr && isWithin (owner, *mib));
    }

    template <typename T>
    ControllableContainer* existing()
    {
        return dynamic_cast<ControllableContainer*> (T::getInstanceWithoutCreating());
    }

    /** Playback objects, surfaces and interfaces: no command reads them, and
        they move while a show runs (faders, encoders, effect speeds). */
    struct PlaybackSurfaces
    {
        ControllableContainer* const list[14] = {
            existing<EffectManager>(), existing<CarouselManager>(), existing<MapperManager>(),
            existing<TrackerManager>(), existing<StampManager>(), existing<ProgrammerManager>(),
            existing<MultiplicatorManager>(), existing<SelectionMasterManager>(), existing<VirtualButtonManager>(),
            existing<VirtualButtonGrid>(), existing<VirtualFaderColManager>(), existing<VirtualFaderColGrid>(),
            existing<InterfaceManager>(), existing<Encoders>()
        };

        bool contains (ControllableContainer* cc) const noexcept
        {
            return std::find (std::begin (list), std::end (list), cc) != std::end (list);
        }
    };

    /** A cuelist's own parameters are mostly playback state. Its timing and
        move in black reach its cues' commands; the chaser switch decides
        which fade shape a GO leaves on the cue's values. */
    bool cuelistContentChanged (Cuelist& cuelist, ControllableContainer* owner, Controllable* c)
    {
        if (owner == &cuelist)
            return c == cuelist.mibDelay || c == cuelist.isChaser;
        return isWithin (owner, cuelist.timing) || isWithin (owner, cuelist.moveInBlack);
    }
}

uint64 ShowContentStamp::current() noexcept
{
    return stamp.load (std::memory_order_acquire);
}

void ShowContentStamp::bump() noexcept
{
    stamp.fetch_add (1, std::memory_order_acq_rel);
}

void ShowContentStamp::treeChanged (Controllable* c)
{
    if (c == nullptr)
    {
        bump();
        return;
    }
    if (c->feedbackOnly || ! c->savable || dynamic_cast<Parameter*> (c) == nullptr)
        return;

    auto* owner = c->parentContainer.get();
    const PlaybackSurfaces surfaces;   // looked up once per change, not per level
    for (auto* cc = owner; cc != nullptr; cc = cc->parentContainer.get())
    {
        if (auto* cue = dynamic_cast<Cue*> (cc))
        {
            if (cueContentChanged (*cue, owner, c))
                bump();
            return;
        }
        if (auto* cuelist = dynamic_cast<Cuelist*> (cc))
        {
            if (cuelistContentChanged (*cuelist, owner, c))
                bump();
            return;
        }
        if (surfaces.contains (cc))
            return;
    }
    // Anything else may be read by a selection, a value or a timing.
    bump();
}

void ShowContentStamp::markVolatile() noexcept
{
    volatileSeen = true;
}

ShowContentStamp::VolatileScope::VolatileScope() noexcept
    : enclosing (volatileSeen)
{
    volatileSeen = false;
}

ShowContentStamp::VolatileScope::~VolatileScope()
{
    volatileSeen = enclosing || volatileSeen;
}

bool ShowContentStamp::VolatileScope::sawVolatile() const noexcept
{
    return volatileSeen;
}

/*
 * Changes channel values according to the values of other channels, through the steps its rows
 * define. computeValues turns the rows into flat arrays and, while running, joins the channels
 * concerned; applyToChannel and applyToChannelAt then read the arrays for one channel at a time.
 * An entry refers to a run of terms and a term to a run of spans, both by index, so the three
 * arrays are only valid together and change hands under valuesLock. While the mapper runs, edits
 * and deletions mark the result stale and queue a rebuild.
 */
#include "Mapper.h"
#include "MapperManager.h"
#include "Brain.h"
#include "Definitions/ChannelValue/SubFixtureChannel.h"
#include "Definitions/Common/IdTitle.h"
#include <unordered_map>

using namespace juce;

const ConsoleItemKind Mapper::kind { "Mapper", "ID of this Mapper", "Name of this Mapper", "New Mapper" };

Mapper::Mapper (var params)
    : RunningSourceItem (params, kind)
{
    // Its own "Enabled" decides nothing: the toggle is hidden.
    canBeDisabled = false;

    addLayerParameter();
    updateName();
    addRunParameters (0.0f, 1.0f);

    rows.selectItemOnAdd = false;
    addChildContainer (&rows, false);

    if (params.isVoid())
        rows.addItem();

    if (auto* brain = Brain::getInstance())
        brain->registerMapper (this, id->intValue());
}

Mapper::~Mapper()
{
    // No cycle locks or calls the mapper past this point.
    holdStructureLock();
    if (auto* brain = Brain::getInstanceWithoutCreating())
    {
        brain->unregisterMapper (this);
        brain->removeFromPendingLists (this);
    }
    // Has the joined channels drop their pointer to this mapper before its data goes.
    detachFromChannels();

    {
        // The rows go after the mapper: they must leave it alone.
        const ScopedLock vl (valuesLock);
        for (auto* row : rows.getItemsArray())
            row->parentMapper = nullptr;
        entries.clear();
        terms.clear();
        spans.clear();
    }
    rows.clear();
}

//==============================================================================
void Mapper::stopRunning()
{
    const BrainStructureLock structure;
    detachFromChannels();
}

void Mapper::update()
{
    if (! computed)
        computeValues();
    if (running)
        if (auto* brain = Brain::getInstanceWithoutCreating())
            brain->queueMapperUpdate (this);
}

void Mapper::requestUpdate()
{
    if (! running)
        return;
    // Cleared before queuing: in the other order, a cycle could call update while the flag is
    // still set and skip the rebuild.
    computed = false;
    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->queueMapperUpdate (this);
}

void Mapper::computeValues()
{
    // The selections' channels stay alive until the mapper has joined them.
    const BrainStructureLock structure;
    const ScopedLock cl (computeLock);
    // Set before the build, so a requestUpdate arriving during it clears the flag again and leads
    // to another computation. Set afterwards, it would hide that edit.
    computed = true;

    auto built = buildComputation();
    {
        // The engine never waits for a computation: only the results change hands here.
        const ScopedLock vl (valuesLock);
        // The old arrays end up in built and are freed after valuesLock is released.
        entries.swap (built.entries);
        terms.swap (built.terms);
        spans.swap (built.spans);
    }

    // A stopped mapper still gets its results, which getNumDrivenChannels counts, but joins no
    // channel.
    if (running)
        attachToEntries();
}

Mapper::Computation Mapper::buildComputation()
{
    // Per channel, its rows' terms in row order.
    std::vector<SubFixtureChannel*> channelOrder;
    // The hash map has no useful order, so channelOrder records the channels as they are first
    // met.
    std::unordered_map<SubFixtureChannel*, std::vector<std::pair<Term, std::vector<Span>>>> perChannel;
    {
        const ScopedLock sl (CommandSelectionManager::getSelectionLock());
        for (auto* row : rows.getItemsArray())
            for (auto& r : row->computeValues (*this))
            {
                auto& list = perChannel[r.channel];
                if (list.empty())
                    channelOrder.push_back (r.channel);
                std::vector<Span> rowSpans;
                rowSpans.reserve (r.spans.size());
                for (auto& s : r.spans)
                    rowSpans.push_back ({ s.start, s.width, s.from, s.to });
                // The 0 is a placeholder: the index of the first span is known only once the lists
                // are laid end to end below.
                list.push_back ({ Term { row, r.followed, 0, (int) rowSpans.size() }, std::move (rowSpans) });
            }
    }

    // If channel A has two terms with 3 and 1 spans and channel B one term with 2, the entries
    // start at terms 0 and 2, and the terms at spans 0, 3 and 4.
    Computation c;
    for (auto* ch : channelOrder)
    {
        auto& list = perChannel[ch];
        c.entries.push_back ({ ch, (int) c.terms.size(), (int) list.size() });
        for (auto& [term, rowSpans] : list)
        {
            Term t = term;
            t.firstSpan = (int) c.spans.size();
            c.terms.push_back (t);
            c.spans.insert (c.spans.end(), rowSpans.begin(), rowSpans.end());
        }
    }
    return c;
}

void Mapper::attachToEntries()
{
    attachedChannels.joinEntries (entries, [this] (SubFixtureChannel* ch, int slot) { ch->addMapper (this, slot); },
                                           [this] (SubFixtureChannel* ch) { ch->removeMapper (this); });
}

void Mapper::detachFromChannels()
{
    attachedChannels.leaveAll ([this] (SubFixtureChannel* ch) { ch->removeMapper (this); });
}

void Mapper::channelDeleted (SubFixtureChannel* channel)
{
    bool changed = false;
    {
        const ScopedLock vl (valuesLock);
        changed = ChannelSlots::clearChannel (entries, channel);
        for (auto& t : terms)
            if (t.followed == channel)
            {
                // Nulled, not erased: erasing would shift the indexes the entries hold. applyEntry
                // skips such a term until the rebuild.
                t.followed = nullptr;
                changed = true;
            }
    }
    attachedChannels.forget (channel);
    // A rebuilt fixture's new channels are joined at the next cycle.
    if (changed)
        requestUpdate();
}

void Mapper::rowDeleted (MapperRow* row)
{
    {
        const ScopedLock vl (valuesLock);
        for (auto& t : terms)
            if (t.row == row)
                t.row = nullptr;
    }
    requestUpdate();
}

int Mapper::getNumDrivenChannels()
{
    const ScopedLock vl (valuesLock);
    return ChannelSlots::countLive (entries);
}

//==============================================================================
float Mapper::applyToChannel (SubFixtureChannel* channel, float value)
{
    // Takes no lock here, while computeValues may swap the arrays from another thread, so the
    // caller must hold valuesLock. The same goes for applyToChannelAt, which reports through again
    // instead of marking the channel dirty.
    const auto* e = ChannelSlots::entryFor (entries, channel);
    if (e == nullptr)
        return value;
    bool again = false;
    value = applyEntry (*e, value, again);
    if (again)
        channel->isDirty = true;
    return value;
}

float Mapper::applyToChannelAt (SubFixtureChannel* channel, int slot, float value, bool& again)
{
    const auto* e = ChannelSlots::entryAt (entries, channel, slot);
    return e != nullptr ? applyEntry (*e, value, again) : value;
}

float Mapper::applyEntry (const Entry& entry, float value, bool& again) const
{
    // It follows a value it is never told about: computed again every cycle while running.
    if (running.load (std::memory_order_relaxed))
        again = true;

    // Each live term starts from the incoming value and overwrites mapped, so the last row wins;
    // rows do not build on each other.
    float mapped = value;
    for (int t = entry.firstTerm; t < entry.firstTerm + entry.numTerms; ++t)
    {
        const auto& term = terms[(size_t) t];
        if (term.row == nullptr || term.followed == nullptr)
            continue;
        // A live term without spans ends the whole entry with the incoming value, even if an
        // earlier row had mapped it.
        if (term.numSpans == 0)
            return value;

        // The last step that starts at or below the followed value (never for NaN or -1).
        const double f = (double) term.followed->outputValue.load (std::memory_order_relaxed);
        const Span* chosen = nullptr;
        for (int s = term.firstSpan; s < term.firstSpan + term.numSpans; ++s)
            if (spans[(size_t) s].start <= f)
                chosen = &spans[(size_t) s];
        if (chosen == nullptr)
            return value;

        // Position within the step: start 0.2, width 0.4 and a followed value of 0.4 give 0.5.
        // Beyond the step's end it stays at 1. The negated test also catches the NaN of a zero
        // width, so such a step goes straight to its end value.
        float p = (float) ((f - chosen->start) / chosen->width);
        if (! (p < 1.0f))
            p = 1.0f;
        // -1 stands for the channel's incoming value: from -1 to 1 at p = 0.5, an incoming 0.3
        // becomes 0.65.
        const float from = chosen->from == -1.0f ? value : chosen->from;
        const float to = chosen->to == -1.0f ? value : chosen->to;
        mapped = from + (to - from) * p;
    }

    const float k = sizeLevel();
    // An HTP channel keeps the higher value, others fade towards the mapped one. With value 0.6,
    // mapped 0.8 and k 0.5, HTP compares 0.6 with 0.4 and stays at 0.6, while the fade gives 0.7.
    if (entry.channel->isHTP)
    {
        const float scaled = k * mapped;
        return value > scaled ? value : scaled;
    }
    return value + (mapped - value) * k;
}

//==============================================================================
void Mapper::updateName()
{
    idtitle::apply<MapperManager> (*this);
    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->virtualPagesChanged = true;
}

void Mapper::registerWithBrain (Brain& brain, bool swap)
{
    brain.registerMapper (this, id->intValue(), swap);
}

void Mapper::runningShown (Brain& brain)
{
    brain.mapperGridChanged = true;
}

// A change to any nested parameter makes a running mapper rebuild all its rows, not just the
// edited one.
void Mapper::onDescendantControllableChangedInternal (ControllableContainer*, Controllable*)
{
    requestUpdate();
}

/*
 * Turns a target point into pan and tilt values for the selected subfixtures and attaches the
 * tracker to the channels concerned while it runs. A change to the target or to a descendant goes
 * through requestUpdate, which queues the tracker at the Brain; computeValues builds a list of
 * channels and values, swaps it in and attaches. The lookup methods answer from that list, by
 * channel or by slot. The structure lock covers computing, attaching and destruction, valuesLock
 * covers the list; computeValues and the destructor take the structure lock first.
 */
#include "Tracker.h"
#include "TrackerManager.h"
#include "Brain.h"
#include "LVEngine.h"
#include "Definitions/ChannelFamily/ChannelType.h"
#include "Definitions/ChannelValue/SubFixture.h"
#include "Definitions/ChannelValue/SubFixtureChannel.h"
#include "Definitions/Common/IdTitle.h"
#include "Definitions/Fixture/Fixture.h"
#include "Definitions/Fixture/FixturePatch.h"
#include "Definitions/Fixture/FixturePatchCorrection.h"
#include "Definitions/FixtureType/FixtureTypeChannel.h"
#include "Definitions/FixtureType/FixtureTypeLogicalChannel.h"
#include <cmath>

using namespace juce;

const ConsoleItemKind Tracker::kind { "Tracker", "ID of this Tracker", "Name of this Tracker", "New Tracker" };

namespace
{
    /** The channel's "Physical range": its logical channel's, else its fixture-type channel's. */
    bool trackerPhysicalRange (SubFixtureChannel& c, float& lo, float& hi)
    {
        Point2DParameter* range = nullptr;
        // A logical channel decides alone: if it has no range, the fixture-type channel is not
        // asked. On failure lo and hi stay as the caller set them.
        if (auto* logical = c.fixtureTypeLogicalChannel.get())
            range = logical->physicalRange;
        else if (auto* channel = c.fixtureTypeChannel.get())
            range = channel->physicalRange;
        if (range == nullptr)
            return false;
        const var r = range->getValue();
        if (! r.isArray() || r.size() < 2)
            return false;
        lo = (float) (double) r[0];
        hi = (float) (double) r[1];
        return true;
    }

    /** Whether the enabled corrections of the fixture's first patch invert the channel (an odd number of them). */
    bool trackerCorrectionsInvert (Fixture& f, SubFixtureChannel& c, ChannelType* type)
    {
        FixturePatch* patch = nullptr;
        {
            const ScopedLock sl (f.patchs.items.getLock());
            patch = f.patchs.items.getFirst();
        }
        if (patch == nullptr)
            return false;
        bool invert = false;
        for (auto* corr : patch->corrections.getItemsArray())
            if (corr->enabled->boolValue() && corr->subFixtureId->intValue() == c.subId
                && corr->channelType->getLinkedContainer() == (ControllableContainer*) type && corr->invertChannel->boolValue())
                invert = ! invert;
        return invert;
    }

    Vector3D<float> trackerPoint (Point3DParameter* p)
    {
        // A missing parameter counts as the origin, or as no rotation.
        return p != nullptr ? p->getVector() : Vector3D<float>();
    }
}

Tracker::Tracker (var params)
    : RunningSourceItem (params, kind)
{
    // Its own "Enabled" decides nothing: the toggle is hidden.
    canBeDisabled = false;

    addLayerParameter();
    updateName();
    addRunParameters (0.0f, 1.0f);
    targetPosition = new Point3DParameter ("Target position", "");
    addControllable (targetPosition);

    selection.setNiceName ("Selections");
    addChildContainer (&selection, false);

    // Registered last, once the parameters and the selection exist for the Brain to use.
    if (auto* brain = Brain::getInstance())
        brain->registerTracker (this, id->intValue());
}

Tracker::~Tracker()
{
    // No cycle locks or calls the tracker past this point.
    holdStructureLock();
    if (auto* brain = Brain::getInstanceWithoutCreating())
    {
        brain->unregisterTracker (this);
        // requestUpdate may have queued this tracker; a pointer left in the queue would dangle.
        brain->removeFromPendingLists (this);
    }
    // The channels were given a pointer to this tracker by addTracker, so they let go of it before
    // the entries are cleared.
    detachFromChannels();
    const ScopedLock vl (valuesLock);
    entries.clear();
}

//==============================================================================
void Tracker::stopRunning()
{
    // Detaches the channels but keeps the entries.
    const BrainStructureLock structure;
    detachFromChannels();
}

void Tracker::computeIfNeeded()
{
    if (! computed)
        computeValues();
}

void Tracker::requestUpdate()
{
    if (! running)
        return;
    // Cleared before queueing, so that a computeIfNeeded following the request finds work to do.
    computed = false;
    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->queueTrackerUpdate (this);
}

// Rebuilds the entries from the current selection and target. The computing flag turns away a
// nested or concurrent call, and the work is done in an inner scope so that the flag is cleared
// after the structure lock is released.
void Tracker::computeValues()
{
    // Asked again from within a computation: done at the next cycle instead.
    if (computing.exchange (true))
    {
        requestUpdate();
        return;
    }

    {
        const BrainStructureLock structure;
        // Set before the work, not after: a requestUpdate arriving during the computation clears
        // it again, and that request is not lost.
        computed = true;

        auto* engine = dynamic_cast<LVEngine*> (Engine::mainEngine);
        auto* panType = engine != nullptr ? dynamic_cast<ChannelType*> (engine->trackerPanChannel->getLinkedContainer()) : nullptr;
        auto* tiltType = engine != nullptr ? dynamic_cast<ChannelType*> (engine->trackerTiltChannel->getLinkedContainer()) : nullptr;

        // Without both types the previous values stand.
        if (panType != nullptr && tiltType != nullptr)
        {
            const auto target = trackerPoint (targetPosition);
            std::vector<Entry> built;
            {
                // Held over both the computation and the loop, since the loop reads the result
                // list stored in the selection.
                const ScopedLock sl (CommandSelectionManager::getSelectionLock());
                selection.computeSelectionWithHistory ({});
                for (auto* sf : selection.computedSelectedSubFixtures)
                    if (sf != nullptr)
                        addSubFixture (built, *sf, panType, tiltType, target);
            }
            {
                // The new list is built aside, so readers wait just for the swap. The old list is
                // freed with "built", after valuesLock is released.
                const ScopedLock vl (valuesLock);
                entries.swap (built);
            }
        }

        if (running)
            attachToEntries();
    }
    computing = false;
}

// Adds up to two entries for a subfixture. It needs both a pan and a tilt channel, but after that
// the axes are independent: one without a usable range is left out and the other still gets its
// value.
void Tracker::addSubFixture (std::vector<Entry>& out, SubFixture& sf, ChannelType* panType, ChannelType* tiltType,
                             Vector3D<float> target)
{
    auto* pan = sf.getChannel (panType);
    auto* tilt = sf.getChannel (tiltType);
    // A virtual channel has no fixture-type channel, hence no range.
    if (pan == nullptr || tilt == nullptr || pan->fixtureTypeChannel.get() == nullptr || tilt->fixtureTypeChannel.get() == nullptr)
        return;
    auto* f = sf.parentFixture;
    if (f == nullptr)
        return;

    // "Not equal" works as an exclusive or: a channel inverted by its own output flag and again by
    // the corrections ends up not inverted.
    const bool invertPan = pan->invertOutput != trackerCorrectionsInvert (*f, *pan, panType);
    const bool invertTilt = tilt->invertOutput != trackerCorrectionsInvert (*f, *tilt, tiltType);

    float panAngle = 0, tiltAngle = 0;
    computeAngles (trackerPoint (f->position), trackerPoint (f->rotation), target, panAngle, tiltAngle);

    const std::pair<SubFixtureChannel*, std::pair<float, bool>> axes[] = { { pan, { panAngle, invertPan } },
                                                                            { tilt, { tiltAngle, invertTilt } } };
    for (auto& [channel, angleAndInvert] : axes)
    {
        float lo = 0, hi = 0, value = 0;
        if (trackerPhysicalRange (*channel, lo, hi) && angleToValue (angleAndInvert.first, lo, hi, angleAndInvert.second, value))
            out.push_back ({ channel, value });
    }
}

// Gives pan and tilt in degrees, not yet fitted to a channel's range. The rotation is applied with
// negated angles, which brings the target offset into the fixture's frame.
void Tracker::computeAngles (Vector3D<float> position, Vector3D<float> rotation, Vector3D<float> target, float& pan, float& tilt)
{
    // Single precision throughout, as the angles have always been computed.
    const float k = 0.01745329238474369f;
    const float m = 57.2957763671875f;
    const float a = -rotation.x * k, b = -rotation.y * k, c = -rotation.z * k;
    const float cx = std::cos (a), sx = std::sin (a), cy = std::cos (b), sy = std::sin (b), cz = std::cos (c), sz = std::sin (c);
    const float dx = target.x - position.x, dy = target.y - position.y, dz = target.z - position.z;

    // The offset in the fixture's own frame: Ry(b)·Rx(a)·Rz(c).
    const float X = (cy * cz + sx * sy * sz) * dx + (sx * sy * cz - cy * sz) * dy + cx * sy * dz;
    const float Y = cx * sz * dx + cx * cz * dy - sx * dz;
    const float Z = (sx * cy * sz - sy * cz) * dx + (sx * cy * cz + sy * sz) * dy + cx * cy * dz;

    // The 90 degrees set the zero points. Without rotation, an offset of (0, -5, -5) gives atan2
    // (-5, 0) = -90, so pan 0, and atan2 (-5, 5) = -45, so tilt -45.
    pan = -(std::atan2 (Y, X) * m + 90.0f);
    tilt = -(std::atan2 (Z, std::sqrt (X * X + Y * Y)) * m + 90.0f);
}

// Maps an angle to its place between lo and hi, shifted by whole turns if it lies outside. An
// angle of 135 in -270 to 270 gives 405 / 540 = 0.75. False, with value untouched, when the range
// is empty, which also avoids a division by zero.
bool Tracker::angleToValue (float angle, float lo, float hi, bool inverted, float& value)
{
    // Swapping the ends mirrors the result: 135 in 270 to -270 gives -135 / -540 = 0.25.
    if (inverted)
        std::swap (lo, hi);
    if (lo == hi)
        return false;

    // Whole turns at once, in double: far from 0, adding 360 to a float changes nothing.
    double x = angle;
    const double l = lo, h = hi;
    // Gives the first equivalent angle at or above the floor: -300 with a floor of -270 has a
    // remainder of 30 and becomes -270 - 30 + 360 = 60. An exact multiple lands on the floor
    // itself. lowerTo is the mirror image.
    auto raiseTo = [] (double v, double floor) { const double r = std::fmod (floor - v, 360.0); return r == 0.0 ? floor : floor - r + 360.0; };
    auto lowerTo = [] (double v, double ceiling) { const double r = std::fmod (v - ceiling, 360.0); return r == 0.0 ? ceiling : ceiling + r - 360.0; };
    if (h > l)
    {
        // The second test sees the result of the first. In a range narrower than a turn no
        // equivalent angle may fit, and value then lies outside 0 to 1: 270 in 0 to 180 becomes
        // -90, hence -0.5.
        if (x < l) x = raiseTo (x, l);
        if (x > h) x = lowerTo (x, h);
    }
    else
    {
        if (x > l) x = lowerTo (x, l);
        if (x < h) x = raiseTo (x, h);
    }
    value = (float) ((x - l) / (h - l));
    return true;
}

//==============================================================================
void Tracker::attachToEntries()
{
    // The slot handed to addTracker is what getTargetForChannelAt later takes to find the entry.
    attachedChannels.joinEntries (entries, [this] (SubFixtureChannel* ch, int slot) { ch->addTracker (this, slot); },
                                           [this] (SubFixtureChannel* ch) { ch->removeTracker (this); });
}

void Tracker::detachFromChannels()
{
    attachedChannels.leaveAll ([this] (SubFixtureChannel* ch) { ch->removeTracker (this); });
}

void Tracker::sizeChanged()
{
    if (! running)
        return;
    // The angles do not depend on the size, so the channels are marked dirty without a new
    // computation.
    const BrainStructureLock structure;
    attachedChannels.markDirty();
}

void Tracker::channelDeleted (SubFixtureChannel* channel)
{
    bool changed = false;
    {
        const ScopedLock vl (valuesLock);
        // The entry is cleared under valuesLock so that no lookup matches a deleted channel. The
        // update is requested after the lock is released, and not at all if the tracker had no
        // entry for the channel.
        changed = ChannelSlots::clearChannel (entries, channel);
    }
    attachedChannels.forget (channel);
    if (changed)
        requestUpdate();
}

bool Tracker::getValueFor (SubFixtureChannel* channel, float& value)
{
    // The locking form of the lookup; getTargetForChannel and getTargetForChannelAt take no lock
    // themselves.
    const ScopedLock vl (valuesLock);
    return getTargetForChannel (channel, value);
}

int Tracker::getNumDrivenChannels()
{
    const ScopedLock vl (valuesLock);
    return ChannelSlots::countLive (entries);
}

bool Tracker::getTargetForChannel (SubFixtureChannel* channel, float& target)
{
    // target is written just when an entry is found, so a caller's default survives a false.
    const auto* e = ChannelSlots::entryFor (entries, channel);
    if (e != nullptr)
        target = e->value;
    return e != nullptr;
}

bool Tracker::getTargetForChannelAt (SubFixtureChannel* channel, int slot, float& target)
{
    const auto* e = ChannelSlots::entryAt (entries, channel, slot);
    if (e != nullptr)
        target = e->value;
    return e != nullptr;
}

//==============================================================================
void Tracker::updateName()
{
    idtitle::apply<TrackerManager> (*this);
    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->virtualPagesChanged = true;
}

void Tracker::registerWithBrain (Brain& brain, bool swap)
{
    brain.registerTracker (this, id->intValue(), swap);
}

void Tracker::onOwnParameterChangedInternal (Parameter* p)
{
    // The base class sees the change first; of the parameters handled here, the target position
    // alone alters the angles.
    RunningSourceItem::onOwnParameterChangedInternal (p);
    if (p == targetPosition)
        requestUpdate();
}

void Tracker::onDescendantControllableChangedInternal (ControllableContainer*, Controllable*)
{
    // Covers the selection, whose edits can change which subfixtures are aimed. On a stopped
    // tracker the request does nothing.
    requestUpdate();
}

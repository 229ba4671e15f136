/*
 * Moves, reads and reports one fader or rotary. An incoming move enters at applyValue, which hops
 * to the message thread, finds the column, asks the pick-up rule, sets the target and then sends
 * feedback. withDrive is the shared middle step: it turns the effective target and the slider's
 * own mode into a Drive, which the pick-up check, the move and the read-back each use inside its
 * callback. The moves share lastAcceptedIndex, which tells whether an absolute move continues the
 * accepted series. Positions are on the slider's scale, so speeds are divided by "Max Speed" on
 * the way out and multiplied by it on the way in.
 */
#include "VirtualFaderSlider.h"
#include "VirtualFaderCol.h"
#include "VirtualFaderColGrid.h"
#include "Brain.h"
#include "Definitions/Carousel/Carousel.h"
#include "Definitions/Common/ParameterFactory.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Effect/Effect.h"
#include "Definitions/Mapper/Mapper.h"
#include "Definitions/Tracker/Tracker.h"
#include "Definitions/VirtualButton/PlaybackButtonTarget.h"

using namespace juce;

const ConsoleItemKind VirtualFaderSlider::kind { "VirtualFaderSlider" };

namespace
{
    using VfSliderDrive = VirtualFaderSlider::Drive;

    // Each option pairs the shown name with its data word. The drive functions and the visibility
    // test compare the data word, so changing one means changing it there too.
    EnumParameter* vfSliderMode (ControllableContainer& owner, const char* name,
                                 std::initializer_list<std::pair<const char*, const char*>> options)
    {
        auto* p = new EnumParameter (name, "");
        for (auto [key, data] : options)
            p->addOption (key, data);
        owner.addControllable (p);
        return p;
    }

    VfSliderDrive vfSliderLevel (FloatParameter* level, LevelOrigin* origin)
    {
        VfSliderDrive d;
        d.knownMode = true;
        d.level = level;
        d.origin = origin;
        return d;
    }

    // Sets no origin and marks the drive as a speed, which exempts it from the pick-up rule and
    // has its value scaled by "Max Speed".
    VfSliderDrive vfSliderSpeed (FloatParameter* speed)
    {
        VfSliderDrive d;
        d.knownMode = d.isSpeed = true;
        d.level = speed;
        return d;
    }

    VfSliderDrive vfSliderCuelistDrive (Cuelist& c, const String& mode)
    {
        if (mode == "htplevel")     return vfSliderLevel (c.htpLevel, &c.htpOrigin);
        if (mode == "ltplevel")     return vfSliderLevel (c.ltpLevel, &c.ltpOrigin);
        if (mode == "flashlevel")   return vfSliderLevel (c.flashLevel, &c.flashOrigin);
        if (mode == "crossfade")    return vfSliderLevel (c.crossFade, &c.crossFadeOrigin);
        if (mode == "upfade")       return vfSliderLevel (c.upFade, &c.upFadeOrigin);
        if (mode == "downfade")     return vfSliderLevel (c.downFade, &c.downFadeOrigin);
        if (mode == "speed")        return vfSliderSpeed (c.chaserSpeed);
        if (mode == "htpltplevel")
        {
            // The HTP level comes first, so it is the one read back and reported; the LTP level
            // only follows the moves and can also let one pass the pick-up.
            auto d = vfSliderLevel (c.htpLevel, &c.htpOrigin);
            d.second = c.ltpLevel;
            d.secondOrigin = &c.ltpOrigin;
            return d;
        }
        // An unmatched word leaves knownMode false: absolute moves are then refused, relative ones
        // drive nothing, and the read gives 0.
        return {};
    }

    VfSliderDrive vfSliderRunningSourceDrive (RunningSourceItem& o, const String& mode)
    {
        return mode == "size" ? vfSliderLevel (o.sizeValue, &o.sizeOrigin) : VfSliderDrive();
    }

    // The kinds withDrive can look up by ID; a kind added there must be added here too, or its
    // absolute moves are refused.
    bool vfSliderIsPlaybackKind (const String& type)
    {
        return type == "cuelist" || type == "effect" || type == "carousel" || type == "mapper" || type == "tracker";
    }
}

VirtualFaderSlider::VirtualFaderSlider (var params)
    : VirtualFaderElement (params, kind, "Write your own text on your fader")
{
    cuelistAction = vfSliderMode (*this, "Cuelist action", { { "HTP Level", "htplevel" }, { "LTP Level", "ltplevel" },
                                                             { "Flash Level", "flashlevel" }, { "HTP LTP Levels", "htpltplevel" },
                                                             { "Chaser Speed", "speed" }, { "Cross fade", "crossfade" },
                                                             { "Up fade", "upfade" }, { "Down fade", "downfade" } });
    effectAction = vfSliderMode (*this, "Effect action", { { "Size", "size" }, { "Speed", "speed" } });
    carouselAction = vfSliderMode (*this, "Carousel Action", { { "Size", "size" }, { "Speed", "speed" } });
    maxSpeed = ParameterFactory::addFloat (*this, "Max Speed", "Speed when your fader is up high", 600, 0, ParameterFactory::noUpperBound);
    mapperAction = vfSliderMode (*this, "Mapper Action", { { "Size", "size" } });
    trackerAction = vfSliderMode (*this, "Tracker Action", { { "Size", "size" } });

    // Called last, because it refreshes the visibility, and that reads the mode parameters and
    // "Max Speed" through their pointers.
    finishConstruction ({ cuelistAction, effectAction, carouselAction, mapperAction, trackerAction });
}

VirtualFaderSlider::~VirtualFaderSlider() = default;

//==============================================================================
void VirtualFaderSlider::withDrive (const Target& t, const std::function<void (const Drive*)>& use)
{
    // Held while the object is used: playback objects are deleted under it.
    const BrainStructureLock structure;
    // use is called exactly once on every path, with the lock still held. The Drive points into
    // the playback object, so a callback must not keep it.
    auto* brain = Brain::getInstanceWithoutCreating();
    if (brain == nullptr || t.id == 0)
        return use (nullptr);

    const String mode = modeFor (t);
    Drive d;
    if (t.type == "cuelist")
    {
        auto* c = brain->getCuelistById (t.id);
        if (c == nullptr)
            return use (nullptr);
        d = vfSliderCuelistDrive (*c, mode);
    }
    else if (t.type == "effect" || t.type == "carousel")
    {
        auto* e = t.type == "effect" ? brain->getEffectById (t.id) : nullptr;
        auto* c = t.type == "carousel" ? brain->getCarouselById (t.id) : nullptr;
        if (e == nullptr && c == nullptr)
            return use (nullptr);
        // Here one of e and c is set, never both. A mode that is neither word leaves d with
        // knownMode false.
        if (mode == "size")
            d = e != nullptr ? vfSliderLevel (e->sizeValue, &e->sizeOrigin) : vfSliderLevel (c->sizeValue, &c->sizeOrigin);
        else if (mode == "speed")
            d = vfSliderSpeed (e != nullptr ? e->speed : c->speed);
    }
    else if (t.type == "mapper" || t.type == "tracker")
    {
        RunningSourceItem* o = nullptr;
        if (t.type == "mapper")
            o = brain->getMapperById (t.id);
        else
            o = brain->getTrackerById (t.id);
        if (o == nullptr)
            return use (nullptr);
        d = vfSliderRunningSourceDrive (*o, mode);
    }
    else
    {
        // Kinds without a playback object, such as "actions" or "disabled", come out like a
        // missing target.
        return use (nullptr);
    }
    // Not null even when the mode is unknown: callers tell a missing object (null) from an unknown
    // mode (knownMode false).
    use (&d);
}

float VirtualFaderSlider::speedScale() const
{
    const float m = maxSpeed->floatValue();
    // A "Max Speed" of 0 gives scale 0 instead of a division by zero, so the slider then reads 0.
    return m > 0 ? 1.0f / m : 0.0f;
}

bool VirtualFaderSlider::levelPasses (FloatParameter* level, LevelOrigin* origin, const String& from,
                                      int incrementIndex, float value) const
{
    // With no level there is nothing to jump, so the move passes.
    if (level == nullptr)
        return true;
    // Index 0 starts a series, and a later index must follow the last accepted one. After index 7
    // was applied, lastAcceptedIndex is 8, so 8 is in sequence and 9 is not.
    const bool inSequence = incrementIndex == 0 || incrementIndex == lastAcceptedIndex;
    const bool sameSource = from.isEmpty() || (origin != nullptr && from == origin->getCurrent());
    // Out of sequence or from another source, the move must come close to the level to catch it:
    // with the level at 0.50, 0.54 passes and 0.56 is refused.
    return (inSequence && sameSource) || std::abs (level->floatValue() - value) < 0.05f;
}

bool VirtualFaderSlider::passesPickup (const String& origin, int incrementIndex, float value)
{
    // Looks at the slider's own type, so generic actions pass before any column is needed.
    if (targetType->getValueDataAsString() == "actions")
        return true;
    if (! findParentColumn())
        return false;

    const auto t = getEffectiveTarget();
    if (t.type == "disabled" || t.id == 0)
        return true;
    if (! vfSliderIsPlaybackKind (t.type))
        return false;

    bool passes = true;
    withDrive (t, [&] (const Drive* d)
    {
        // A missing target passes: the move then drives nothing and still reports.
        if (d == nullptr)
            return;
        // Speeds fall through both tests and pass. With two levels, one that passes is enough, and
        // both are then moved.
        if (! d->knownMode)
            passes = false;
        else if (! d->isSpeed)
            passes = levelPasses (d->level, d->origin, origin, incrementIndex, value)
                     || (d->second != nullptr && levelPasses (d->second, d->secondOrigin, origin, incrementIndex, value));
    });
    return passes;
}

float VirtualFaderSlider::moveLevel (FloatParameter& level, LevelOrigin* levelOrigin, float value,
                                      const String& origin, bool isRelative)
{
    // A relative value is a step added to the level as it stands; an absolute one replaces it.
    const float position = isRelative ? level.floatValue() + value : value;
    // The pick-up rule reads who moved the level last, where the level keeps it.
    if (levelOrigin != nullptr)
        levelOrigin->setPending (origin);
    level.setValue (position);
    return position;
}

float VirtualFaderSlider::drive (const Drive& d, float value, const String& origin, bool isRelative)
{
    if (d.level == nullptr)
        return value;

    if (d.isSpeed)
    {
        // Works on the slider's scale and converts back. With "Max Speed" 600 and a speed of 150,
        // the position was 0.25; a relative move of 0.25 gives 0.5 and sets the speed to 300.
        const float m = maxSpeed->floatValue();
        const float was = d.level->floatValue() * speedScale();
        const float position = isRelative ? was + value : value;
        d.level->setValue (m * position);
        return position;
    }

    const float position = moveLevel (*d.level, d.origin, value, origin, isRelative);
    // In a relative move each level steps from its own value: HTP 0.4 and LTP 0.7 moved by 0.1
    // become 0.5 and 0.8, and 0.5 is returned.
    if (d.second != nullptr)
        moveLevel (*d.second, d.secondOrigin, value, origin, isRelative);
    return position;
}

void VirtualFaderSlider::applyValue (float value, const String& origin, int incrementIndex, bool isRelative)
{
    if (! MessageManager::existsAndIsCurrentThread())
    {
        // The slider may be deleted before the job runs: it then finds nothing.
        WeakReference<ControllableContainer> self (this);
        MessageManager::callAsync ([self, value, origin, incrementIndex, isRelative]
        {
            if (auto* s = dynamic_cast<VirtualFaderSlider*> (self.get()))
                s->applyValue (value, origin, incrementIndex, isRelative);
        });
        return;
    }

    if (! findParentColumn())
        return logNoColumn();

    const auto t = getEffectiveTarget();
    // Relative moves skip the pick-up since they cannot jump. A refused absolute move returns
    // before the index is stored, so the rest of its series stays out of sequence until a value
    // comes close to the level.
    if (! isRelative && ! passesPickup (origin, incrementIndex, value))
        return;
    // Stored before the target is looked at, so moves with no ID or a missing object still advance
    // the series.
    lastAcceptedIndex = incrementIndex + 1;

    if (t.type == "actions")
        return actionManager.setValueAll (value, "VirtualFaders", 0, isRelative);
    if (t.id == 0)
        return;

    // Stays the received value when nothing is driven, and that is what the feedback then reports.
    float position = value;
    withDrive (t, [&] (const Drive* d)
    {
        if (d != nullptr && d->knownMode)
            position = drive (*d, value, origin, isRelative);
    });
    sendFeedback (position, origin);
}

float VirtualFaderSlider::readTargetValue()
{
    if (! findParentColumn())
    {
        logNoColumn();
        return 0.0f;
    }

    const auto t = getEffectiveTarget();
    if (t.type == "actions")
    {
        const var v = actionManager.getValue();
        return v.isVoid() ? 0.0f : (float) v;
    }

    float result = 0.0f;
    withDrive (t, [&] (const Drive* d)
    {
        if (d == nullptr || ! d->knownMode || d->level == nullptr)
            return;
        // For two levels this is the first, HTP. A speed of 300 with "Max Speed" 600 reads 0.5.
        result = d->level->floatValue() * (d->isSpeed ? speedScale() : 1.0f);
    });
    return result;
}

//==============================================================================
void VirtualFaderSlider::sendFeedback (const var& value, const String& origin)
{
    if (! findParentColumn())
        return;
    // A column on page 0 reports under the page the grid is showing.
    int page = cachedColumn->pageNumber->intValue();
    if (page == 0)
        page = VirtualFaderColGrid::getShownPage();
    sendOnAddresses (isColumnFader ? "virtfader" : "virtrotary", page, cachedColumn->colNumber->intValue(),
                     isColumnFader ? 0 : getNumber(), value, origin);
}

int VirtualFaderSlider::getNumber()
{
    if (isColumnFader || ! findParentColumn())
        return 0;
    return cachedColumn->rotaries.numberOf (this);
}

String VirtualFaderSlider::displayText (const String& columnType)
{
    return cellText (columnType, [] { return PlaybackButtonTarget(); });
}

//==============================================================================
void VirtualFaderSlider::refreshOwnVisibleParameters (const String& type)
{
    // The type may come from the column, but the mode is the slider's own. Mappers and trackers
    // offer no speed mode, so they never show "Max Speed".
    const bool speed = (type == "cuelist" && cuelistAction->getValueDataAsString() == "speed")
                       || (type == "effect" && effectAction->getValueDataAsString() == "speed")
                       || (type == "carousel" && carouselAction->getValueDataAsString() == "speed");
    maxSpeed->hideInEditor = ! speed;
}

void VirtualFaderSlider::onOwnParameterChangedInternal (Parameter* p)
{
    // The mapper and tracker modes are left out because they have a single option, which cannot
    // change what is visible.
    if (p == targetType || p == cuelistAction || p == effectAction || p == carouselAction)
        refreshVisibleParameters();
    elementChanged();
}

#pragma once

#include "../Command/CommandWorld.h"
#include "Definitions/Bundle/Bundle.h"
#include "Definitions/Bundle/BundleManager.h"
#include "Definitions/Carousel/Carousel.h"
#include "Definitions/Carousel/CarouselManager.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/Effect/Effect.h"
#include "Definitions/Effect/EffectManager.h"
#include "Definitions/Mapper/Mapper.h"
#include "Definitions/Mapper/MapperManager.h"
#include "Definitions/Tracker/Tracker.h"
#include "Definitions/Tracker/TrackerManager.h"
#include "helpers/MessageLoop.h"

namespace lumivar::test
{

/** One dimmer fixture and playback objects of every kind a bundle drives,
    made in the project's lists under the IDs (and solo pools) a test gives,
    with bundles of the project's list. */
struct BundleWorld : public CommandWorld
{
    BundleWorld() : CommandWorld (1, { "Intensity" }) {}

    ~BundleWorld()
    {
        BundleManager::getInstance()->clear();
        CuelistManager::getInstance()->clear();
        EffectManager::getInstance()->clear();
        CarouselManager::getInstance()->clear();
        MapperManager::getInstance()->clear();
        TrackerManager::getInstance()->clear();
        pumpMessagesFor (10);
        juce::UndoMaster::getInstance()->clearUndoHistory();
        brain->clearPendingLists();
    }

    template <class Manager>
    static auto* made (int id, int pool = -1)
    {
        auto* o = Manager::getInstance()->addItem (nullptr, juce::var(), false);
        o->id->setValue (id);
        if constexpr (! std::is_same_v<Manager, MapperManager> && ! std::is_same_v<Manager, TrackerManager>)
            if (pool >= 0)
                o->soloPool->setValue (pool);
        return o;
    }

    static Cuelist* cuelist (int id, int pool = 0)      { return made<CuelistManager> (id, pool); }
    static Effect* effect (int id, int pool = 0)        { return made<EffectManager> (id, pool); }
    static Carousel* carousel (int id, int pool = 0)    { return made<CarouselManager> (id, pool); }
    static Mapper* mapper (int id)                      { return made<MapperManager> (id); }
    static Tracker* tracker (int id)                    { return made<TrackerManager> (id); }

    /** One selection line, as the inspector makes it. */
    struct Line
    {
        const char* action;   // "+" or "-"
        const char* type;     // "Cuelist" ... "Solo pool"
        int id;
        int lastId = -1;      // -1: "Thru" off
    };

    /** A bundle of the project's list whose selections are the lines given. */
    static Bundle* bundle (const std::vector<Line>& lines)
    {
        auto* b = BundleManager::getInstance()->addItem (nullptr, juce::var(), false);
        b->selections.clear();
        for (auto& l : lines)
            addLine (*b, l);
        return b;
    }

    static BundleSelection* addLine (Bundle& b, const Line& l)
    {
        auto* s = b.selections.addItem (nullptr, juce::var(), false);
        s->action->setValueWithKey (l.action);
        s->targetType->setValueWithKey (l.type);
        s->firstId->setValue (l.id);
        if (l.lastId >= 0)
        {
            s->thru->setValue (true);
            s->lastId->setValue (l.lastId);
        }
        return s;
    }
};

} // namespace lumivar::test

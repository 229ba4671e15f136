#pragma once

#include "Source/Definitions/Command/CommandWorld.h"
#include "Source/Definitions/Fixture/RigProjectFile.h"
#include "Definitions/Cue/Cue.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/Interface/interfaces/osc/OSCInterface.h"
#include "helpers/FreePort.h"

#include <vector>

namespace lumivar::test
{

/** The show file the tests of the real program load: fixture 1, a dimmer,
    at address 1 of an interface sending Art-Net to 127.0.0.1:artnetPort,
    the cuelists made with addCuelist, and the lists the test adds. */
class AppShowFile
{
public:
    explicit AppShowFile (int port) : artnetPort (port) {}

    CommandWorld world { 1, { "Intensity" } };
    /** The Art-Net interface, once write() made it. */
    DMXInterface* artnet = nullptr;

    /** Cuelist id with one cue per level: cue k (from 0), "ID" k + 1, puts fixture 1 at levels[k]. */
    Cuelist* addCuelist (int id, const std::vector<float>& levels)
    {
        auto* cl = CuelistManager::getInstance()->addItem (nullptr, juce::var(), false);
        cl->id->setValue (id);
        while (cl->cues.items.size() < (int) levels.size())
            cl->cues.addItem (nullptr, juce::var(), false);
        for (int k = 0; k < (int) levels.size(); ++k)
        {
            auto* cue = cl->cues.items[k];
            cue->cueId->setValue (k + 1);
            auto* c = cue->commands.items[0];
            c->selection.clear();
            c->selection.addItem (nullptr, juce::var(), false)->valueFrom->setValue (1);
            c->values.clear();
            world.value ("Intensity", levels[(size_t) k], -1, c);
        }
        return cl;
    }

    /** The saved show gets an OSC interface that sends every internal feedback to 127.0.0.1:port. */
    void sendFeedbackTo (int port)     { feedbackPort = port; }

    /** Writes folder/name: the rig, the cuelists, then the parts; an empty
        file without an Art-Net interface. This process keeps none of the
        cuelists and sends nothing afterwards. */
    juce::File write (const juce::File& folder, const juce::String& name, const ProjectParts& parts = {})
    {
        artnet = addLoopbackArtNetInterface (artnetPort);
        if (artnet == nullptr)
            return {};
        world.patch (world.brain->getFixtureById (1), artnet, 1);

        auto* interfaces = InterfaceManager::getInstance();
        OSCInterface* osc = nullptr;
        if (feedbackPort > 0)
        {
            osc = dynamic_cast<OSCInterface*> (interfaces->addItem (interfaces->factory.createByType ("OSC"), juce::var(), false));
            osc->localPort->setValue (freePort());
            osc->outputManager->getItemAt (0)->remotePort->setValue (feedbackPort);
            osc->sendInternalFeedbacks->setValue (true);
        }

        auto all = rigParts();
        if (osc != nullptr)
            interfaces->removeItem (osc, false);
        all.push_back ({ "cuelist", CuelistManager::getInstance()->getJSONData() });
        all.insert (all.end(), parts.begin(), parts.end());
        auto file = writeProjectFile (folder, name, world.mainEngine.engine.getJSONData()["metaData"], all, artnet);
        CuelistManager::getInstance()->clear();
        return file;
    }

private:
    int artnetPort, feedbackPort = 0;
};

} // namespace lumivar::test

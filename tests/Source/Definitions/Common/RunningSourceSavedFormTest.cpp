#include "../Tracker/TrackerWorld.h"
#include "../Mapper/MapperWorld.h"
#include "../SelectionMaster/SelectionMasterWorld.h"
#include "helpers/TestPaths.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** A golden file: the saved form or the names and control addresses, in
        order, of the sources fill() makes, as projects and remote controls
        know them. The code the kinds share may change, these bytes may not. */
    String goldenForm (const String& name)
    {
        return File (sourceDir()).getChildFile ("tests/Source/Definitions/Common/RunningSourcesSavedForm")
                                 .getChildFile (name).loadFileAsString();
    }

    /** A mapper, a tracker and a selection master, each edited away from its
        defaults, in the project's lists. */
    struct RunningSourceSavedFormTest : public ::testing::Test, public TrackerWorld
    {
        RunningSourceSavedFormTest() : TrackerWorld (3) {}

        ~RunningSourceSavedFormTest() override
        {
            MapperManager::getInstance()->clear();
            SelectionMasterManager::getInstance()->clear();
        }

        void fill()
        {
            auto* m = MapperManager::getInstance()->addItem (nullptr, var(), false);
            m->id->setValue (3);
            m->userName->setValue ("Map");
            m->layerId->setValue (2);
            m->autoStartAndStop->setValue (false);
            m->sizeValue->setValue (0.4f);
            auto* row = m->rows.items.getFirst();
            MapperWorld::aim (row, 1, 2);
            row->steps.clear();
            MapperWorld::addStep (row, 0.5f, "Pan", 0.25f);

            auto* t = addTracker (1, 3, { 1.0f, 2.0f, 3.0f });
            t->id->setValue (4);
            t->userName->setValue ("Aim");
            t->layerId->setValue (3);
            t->autoStartAndStop->setValue (false);
            t->sizeValue->setValue (0.6f);

            auto* s = SelectionMasterManager::getInstance()->addItem (nullptr, var(), false);
            s->id->setValue (5);
            s->userName->setValue ("Sub");
            SelectionMasterWorld::aim (s, 2, 3);
            s->masterMode->setValueWithData (SelectionMasterChannelSource::OFFSET);
            s->autoStartAndStop->setValue (false);
            s->sizeValue->setValue (0.25f);
            s->layerId->setValue (4);
        }

        /** Every controllable's name and address below the container, in the inspector's order. */
        static void collectAddresses (ControllableContainer& cc, StringArray& out)
        {
            for (auto* c : cc.controllables)
                out.add (c->niceName + " " + c->getControlAddress());
            for (auto& child : cc.controllableContainers)
                if (child != nullptr)
                    collectAddresses (*child, out);
        }

        /** The list's data as the project file writes it, with plain line ends. */
        template <class Manager>
        static String savedForm()
        {
            return JSON::toString (Manager::getInstance()->getJSONData()).replace ("\r\n", "\n");
        }

        template <class Manager>
        static String addresses()
        {
            StringArray out;
            for (auto* item : Manager::getInstance()->items)
                collectAddresses (*item, out);
            return out.joinIntoString ("\n");
        }

        /** The list's saved form and addresses as they stand, then as they
            stand after the form is loaded into the emptied list. */
        template <class Manager>
        static void expectForm (const String& expectedForm, const String& expectedAddresses)
        {
            EXPECT_EQ (savedForm<Manager>(), expectedForm);
            EXPECT_EQ (addresses<Manager>(), expectedAddresses);

            auto* manager = Manager::getInstance();
            manager->clear();
            manager->loadJSONData (JSON::parse (expectedForm));
            EXPECT_EQ (savedForm<Manager>(), expectedForm) << "reloaded";
            EXPECT_EQ (addresses<Manager>(), expectedAddresses) << "reloaded";
        }
    };
}

// The forms and addresses each kind has always written, every parameter set.
TEST_F (RunningSourceSavedFormTest, EachKindWritesItsFormAndAddressesAndReadsThemBack)
{
    fill();
    expectForm<MapperManager> (goldenForm ("mapper.json"), goldenForm ("mapper.addresses.txt"));
    expectForm<TrackerManager> (goldenForm ("tracker.json"), goldenForm ("tracker.addresses.txt"));
    expectForm<SelectionMasterManager> (goldenForm ("selectionMaster.json"), goldenForm ("selectionMaster.addresses.txt"));
}

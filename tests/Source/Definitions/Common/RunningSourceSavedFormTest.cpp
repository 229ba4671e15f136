#include "../Tracker/TrackerWorld.h"
#include "../Mapper/MapperWorld.h"
#include "../SelectionMaster/SelectionMasterWorld.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    const char* const mapperForm = R"golden({
  "items": [
    {
      "parameters": [
        {
          "value": 3,
          "hexMode": false,
          "controlAddress": "/id"
        },
        {
          "value": "Map",
          "controlAddress": "/name"
        },
        {
          "value": 2,
          "hexMode": false,
          "controlAddress": "/layer"
        },
        {
          "value": false,
          "controlAddress": "/autoStart_Stop"
        },
        {
          "value": 0.4000000059604645,
          "controlAddress": "/size"
        }
      ],
      "niceName": "3 - Map",
      "containers": {
        "rows": {
          "items": [
            {
              "parameters": [
                {
                  "value": "/dimmer/channelTypes/intensity",
                  "controlAddress": "/followedChannel"
                }
              ],
              "niceName": "MapperRow",
              "containers": {
                "selections": {
                  "items": [
                    {
                      "parameters": [
                        {
                          "value": 1,
                          "hexMode": false,
                          "controlAddress": "/id"
                        },
                        {
                          "value": true,
                          "controlAddress": "/thru"
                        },
                        {
                          "value": 2,
                          "hexMode": false,
                          "controlAddress": "/lastID"
                        },
                        {
                          "value": "",
                          "controlAddress": "/channelType"
                        }
                      ],
                      "niceName": "Selection",
                      "type": "BaseItem"
                    }
                  ],
                  "viewOffset": [
                    0,
                    0
                  ],
                  "viewZoom": 1.0
                },
                "steps": {
                  "items": [
                    {
                      "parameters": [
                        {
                          "value": 0.5,
                          "controlAddress": "/stepValue"
                        }
                      ],
                      "niceName": "MapperStep",
                      "containers": {
                        "commandValue": {
                          "items": [
                            {
                              "parameters": [
                                {
                                  "value": "/position/channelTypes/pan",
                                  "controlAddress": "/channelType"
                                },
                                {
                                  "value": 0.25,
                                  "controlAddress": "/value"
                                }
                              ],
                              "niceName": "Value",
                              "type": "BaseItem"
                            }
                          ],
                          "viewOffset": [
                            0,
                            0
                          ],
                          "viewZoom": 1.0
                        }
                      },
                      "type": "BaseItem"
                    }
                  ],
                  "viewOffset": [
                    0,
                    0
                  ],
                  "viewZoom": 1.0
                }
              },
              "type": "BaseItem"
            }
          ],
          "viewOffset": [
            0,
            0
          ],
          "viewZoom": 1.0
        }
      },
      "type": "Mapper"
    }
  ],
  "viewOffset": [
    0,
    0
  ],
  "viewZoom": 1.0
})golden";

    const char* const mapperAddresses = R"golden(Enabled /mapper/3_Map/enabled
ID /mapper/3_Map/id
Name /mapper/3_Map/name
Layer /mapper/3_Map/layer
is ON /mapper/3_Map/isON
Start /mapper/3_Map/start
Stop /mapper/3_Map/stop
Auto Start / Stop /mapper/3_Map/autoStart_Stop
Size /mapper/3_Map/size
Enabled /mapper/3_Map/rows/mapperRow/enabled
Followed Channel /mapper/3_Map/rows/mapperRow/followedChannel
Enabled /mapper/3_Map/rows/mapperRow/selections/selection/enabled
ID /mapper/3_Map/rows/mapperRow/selections/selection/id
Thru /mapper/3_Map/rows/mapperRow/selections/selection/thru
Last ID /mapper/3_Map/rows/mapperRow/selections/selection/lastID
Enabled /mapper/3_Map/rows/mapperRow/steps/mapperStep/enabled
Step value /mapper/3_Map/rows/mapperRow/steps/mapperStep/stepValue
Enabled /mapper/3_Map/rows/mapperRow/steps/mapperStep/commandValue/value/enabled
Channel type /mapper/3_Map/rows/mapperRow/steps/mapperStep/commandValue/value/channelType
Value /mapper/3_Map/rows/mapperRow/steps/mapperStep/commandValue/value/value)golden";

    const char* const trackerForm = R"golden({
  "items": [
    {
      "parameters": [
        {
          "value": 4,
          "hexMode": false,
          "controlAddress": "/id"
        },
        {
          "value": "Aim",
          "controlAddress": "/name"
        },
        {
          "value": 3,
          "hexMode": false,
          "controlAddress": "/layer"
        },
        {
          "value": false,
          "controlAddress": "/autoStart_Stop"
        },
        {
          "value": 0.6000000238418579,
          "controlAddress": "/size"
        },
        {
          "value": [
            1.0,
            2.0,
            3.0
          ],
          "controlAddress": "/targetPosition"
        }
      ],
      "niceName": "4 - Aim",
      "containers": {
        "selections": {
          "items": [
            {
              "parameters": [
                {
                  "value": 1,
                  "hexMode": false,
                  "controlAddress": "/id"
                },
                {
                  "value": true,
                  "controlAddress": "/thru"
                },
                {
                  "value": 3,
                  "hexMode": false,
                  "controlAddress": "/lastID"
                },
                {
                  "value": "",
                  "controlAddress": "/channelType"
                }
              ],
              "niceName": "Selection",
              "type": "BaseItem"
            }
          ],
          "viewOffset": [
            0,
            0
          ],
          "viewZoom": 1.0
        }
      },
      "type": "Tracker"
    }
  ],
  "viewOffset": [
    0,
    0
  ],
  "viewZoom": 1.0
})golden";

    const char* const trackerAddresses = R"golden(Enabled /tracker/4_Aim/enabled
ID /tracker/4_Aim/id
Name /tracker/4_Aim/name
Layer /tracker/4_Aim/layer
is ON /tracker/4_Aim/isON
Start /tracker/4_Aim/start
Stop /tracker/4_Aim/stop
Auto Start / Stop /tracker/4_Aim/autoStart_Stop
Size /tracker/4_Aim/size
Target position /tracker/4_Aim/targetPosition
Enabled /tracker/4_Aim/selections/selection/enabled
ID /tracker/4_Aim/selections/selection/id
Thru /tracker/4_Aim/selections/selection/thru
Last ID /tracker/4_Aim/selections/selection/lastID)golden";

    const char* const masterForm = R"golden({
  "items": [
    {
      "parameters": [
        {
          "value": 5,
          "hexMode": false,
          "controlAddress": "/id"
        },
        {
          "value": "Sub",
          "controlAddress": "/name"
        },
        {
          "value": 4,
          "hexMode": false,
          "controlAddress": "/layer"
        },
        {
          "value": "/dimmer/channelTypes/intensity",
          "controlAddress": "/followedChannel"
        },
        {
          "value": "Offset",
          "controlAddress": "/masterMode"
        },
        {
          "value": false,
          "controlAddress": "/autoStart_Stop"
        },
        {
          "value": 0.25,
          "controlAddress": "/size"
        }
      ],
      "niceName": "5 - Sub",
      "containers": {
        "selections": {
          "items": [
            {
              "parameters": [
                {
                  "value": 2,
                  "hexMode": false,
                  "controlAddress": "/id"
                },
                {
                  "value": true,
                  "controlAddress": "/thru"
                },
                {
                  "value": 3,
                  "hexMode": false,
                  "controlAddress": "/lastID"
                },
                {
                  "value": "",
                  "controlAddress": "/channelType"
                }
              ],
              "niceName": "Selection",
              "type": "BaseItem"
            }
          ],
          "viewOffset": [
            0,
            0
          ],
          "viewZoom": 1.0
        }
      },
      "type": "SelectionMaster"
    }
  ],
  "viewOffset": [
    0,
    0
  ],
  "viewZoom": 1.0
})golden";

    const char* const masterAddresses = R"golden(Enabled /selectionMaster/5_Sub/enabled
ID /selectionMaster/5_Sub/id
Name /selectionMaster/5_Sub/name
Layer /selectionMaster/5_Sub/layer
Followed Channel /selectionMaster/5_Sub/followedChannel
Master mode /selectionMaster/5_Sub/masterMode
is ON /selectionMaster/5_Sub/isON
Start /selectionMaster/5_Sub/start
Stop /selectionMaster/5_Sub/stop
Auto Start / Stop /selectionMaster/5_Sub/autoStart_Stop
Size /selectionMaster/5_Sub/size
Enabled /selectionMaster/5_Sub/selections/selection/enabled
ID /selectionMaster/5_Sub/selections/selection/id
Thru /selectionMaster/5_Sub/selections/selection/thru
Last ID /selectionMaster/5_Sub/selections/selection/lastID)golden";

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
        static void expectForm (const char* expectedForm, const char* expectedAddresses)
        {
            EXPECT_EQ (savedForm<Manager>(), String (expectedForm));
            EXPECT_EQ (addresses<Manager>(), String (expectedAddresses));

            auto* manager = Manager::getInstance();
            manager->clear();
            manager->loadJSONData (JSON::parse (String (expectedForm)));
            EXPECT_EQ (savedForm<Manager>(), String (expectedForm)) << "reloaded";
            EXPECT_EQ (addresses<Manager>(), String (expectedAddresses)) << "reloaded";
        }
    };
}

// The forms and addresses each kind has always written, every parameter set.
TEST_F (RunningSourceSavedFormTest, EachKindWritesItsFormAndAddressesAndReadsThemBack)
{
    fill();
    expectForm<MapperManager> (mapperForm, mapperAddresses);
    expectForm<TrackerManager> (trackerForm, trackerAddresses);
    expectForm<SelectionMasterManager> (masterForm, masterAddresses);
}

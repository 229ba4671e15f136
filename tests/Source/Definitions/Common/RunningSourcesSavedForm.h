/*
 * Holds three pairs of text constants, for an effect, a carousel and a stamp: the JSON of a list
 * with one such item, and the full control addresses below that item. Both halves of a pair
 * describe the same item, so its ID and name appear in each: 9 and "Chase" in the JSON become the
 * segment 9_Chase in the addresses. The JSON holds fewer controls than the address list.
 * Everything between the raw string marks counts, indentation and line breaks included, and no
 * text begins or ends with a line break. The constants are inline, so several sources can include
 * the header.
 */
#pragma once

// The saved form and the control addresses, in order, of the running sources
// that RunningSourcesSavedFormTest fills, as projects and remote controls know
// them: the code the kinds share may change, these bytes may not.

namespace lumivar::test::savedform
{
// Effect 9, "Chase", with two rows. The item stores 15 parameters, each under an address relative
// to its owner, such as "/size". Each curve's two keys are written twice, once as containers "key"
// and "key1" and once under "items", so a change to how a key is saved touches both copies. The
// fractions used, such as 0.75 or 2.5, are exact in binary; a float 0.1 widened to double would
// print with extra digits. Whole-valued floats keep their ".0" (30.0), while integers have none
// (9).
inline const char* effectJSON = R"golden({
  "items": [
    {
      "parameters": [
        {
          "value": 9,
          "hexMode": false,
          "controlAddress": "/id"
        },
        {
          "value": "Chase",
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
          "value": 0.75,
          "controlAddress": "/size"
        },
        {
          "value": 0.5,
          "controlAddress": "/flash"
        },
        {
          "value": 30.0,
          "controlAddress": "/speed"
        },
        {
          "value": true,
          "controlAddress": "/noLoop"
        },
        {
          "value": 1.5,
          "controlAddress": "/fadeIn"
        },
        {
          "value": 2.5,
          "controlAddress": "/fadeOut"
        },
        {
          "value": 4.0,
          "controlAddress": "/beatByCycles"
        },
        {
          "value": "",
          "controlAddress": "/clockInterface",
          "enabled": true
        },
        {
          "value": 3,
          "hexMode": false,
          "controlAddress": "/soloPool"
        },
        {
          "value": 0.5,
          "controlAddress": "/sizeMultiplier"
        },
        {
          "value": 2.0,
          "controlAddress": "/speedMultiplier"
        }
      ],
      "niceName": "9 - Chase",
      "containers": {
        "speedMultiplicators": {
          "items": [
            {
              "parameters": [
                {
                  "value": "",
                  "controlAddress": "/multiplicator"
                }
              ],
              "niceName": "Multiplicator",
              "editorIsCollapsed": true,
              "type": "MultiplicatorLink"
            }
          ],
          "viewOffset": [
            0,
            0
          ],
          "viewZoom": 1.0
        },
        "sizeMultiplicators": {
          "items": [
            {
              "parameters": [
                {
                  "value": "",
                  "controlAddress": "/multiplicator"
                }
              ],
              "niceName": "Multiplicator",
              "editorIsCollapsed": true,
              "type": "MultiplicatorLink"
            }
          ],
          "viewOffset": [
            0,
            0
          ],
          "viewZoom": 1.0
        },
        "curves": {
          "items": [
            {
              "niceName": "EffectRow",
              "containers": {
                "curve": {
                  "containers": {
                    "curve": {
                      "parameters": [
                        {
                          "value": 1.0,
                          "controlAddress": "/length"
                        }
                      ],
                      "containers": {
                        "key": {
                          "parameters": [
                            {
                              "value": 0.0,
                              "controlAddress": "/position"
                            },
                            {
                              "value": 0.0,
                              "controlAddress": "/value"
                            },
                            {
                              "value": "Linear",
                              "controlAddress": "/easingType"
                            }
                          ],
                          "niceName": "Key",
                          "containers": {
                            "easing": {
                            }
                          },
                          "type": "Key"
                        },
                        "key1": {
                          "parameters": [
                            {
                              "value": 1.0,
                              "controlAddress": "/position"
                            },
                            {
                              "value": 1.0,
                              "controlAddress": "/value"
                            },
                            {
                              "value": "Bezier",
                              "controlAddress": "/easingType"
                            }
                          ],
                          "niceName": "Key 1",
                          "containers": {
                            "easing": {
                            }
                          },
                          "type": "Key"
                        }
                      },
                      "items": [
                        {
                          "parameters": [
                            {
                              "value": 0.0,
                              "controlAddress": "/position"
                            },
                            {
                              "value": 0.0,
                              "controlAddress": "/value"
                            },
                            {
                              "value": "Linear",
                              "controlAddress": "/easingType"
                            }
                          ],
                          "niceName": "Key",
                          "containers": {
                            "easing": {
                            }
                          },
                          "type": "Key"
                        },
                        {
                          "parameters": [
                            {
                              "value": 1.0,
                              "controlAddress": "/position"
                            },
                            {
                              "value": 1.0,
                              "controlAddress": "/value"
                            },
                            {
                              "value": "Bezier",
                              "controlAddress": "/easingType"
                            }
                          ],
                          "niceName": "Key 1",
                          "containers": {
                            "easing": {
                            }
                          },
                          "type": "Key"
                        }
                      ],
                      "viewOffset": [
                        0,
                        0
                      ],
                      "viewZoom": 1.0
                    }
                  }
                },
                "selections": {
                  "items": [
                    {
                      "parameters": [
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
                "parameters": {
                  "items": [
                    {
                      "parameters": [
                        {
                          "value": "",
                          "controlAddress": "/channelType"
                        }
                      ],
                      "niceName": "Param",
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
            },
            {
              "niceName": "EffectRow 1",
              "containers": {
                "curve": {
                  "containers": {
                    "curve": {
                      "parameters": [
                        {
                          "value": 1.0,
                          "controlAddress": "/length"
                        }
                      ],
                      "containers": {
                        "key": {
                          "parameters": [
                            {
                              "value": 0.0,
                              "controlAddress": "/position"
                            },
                            {
                              "value": 0.0,
                              "controlAddress": "/value"
                            },
                            {
                              "value": "Linear",
                              "controlAddress": "/easingType"
                            }
                          ],
                          "niceName": "Key",
                          "containers": {
                            "easing": {
                            }
                          },
                          "type": "Key"
                        },
                        "key1": {
                          "parameters": [
                            {
                              "value": 1.0,
                              "controlAddress": "/position"
                            },
                            {
                              "value": 1.0,
                              "controlAddress": "/value"
                            },
                            {
                              "value": "Bezier",
                              "controlAddress": "/easingType"
                            }
                          ],
                          "niceName": "Key 1",
                          "containers": {
                            "easing": {
                            }
                          },
                          "type": "Key"
                        }
                      },
                      "items": [
                        {
                          "parameters": [
                            {
                              "value": 0.0,
                              "controlAddress": "/position"
                            },
                            {
                              "value": 0.0,
                              "controlAddress": "/value"
                            },
                            {
                              "value": "Linear",
                              "controlAddress": "/easingType"
                            }
                          ],
                          "niceName": "Key",
                          "containers": {
                            "easing": {
                            }
                          },
                          "type": "Key"
                        },
                        {
                          "parameters": [
                            {
                              "value": 1.0,
                              "controlAddress": "/position"
                            },
                            {
                              "value": 1.0,
                              "controlAddress": "/value"
                            },
                            {
                              "value": "Bezier",
                              "controlAddress": "/easingType"
                            }
                          ],
                          "niceName": "Key 1",
                          "containers": {
                            "easing": {
                            }
                          },
                          "type": "Key"
                        }
                      ],
                      "viewOffset": [
                        0,
                        0
                      ],
                      "viewZoom": 1.0
                    }
                  }
                },
                "selections": {
                  "items": [
                    {
                      "parameters": [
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
                "parameters": {
                  "items": [
                    {
                      "parameters": [
                        {
                          "value": "",
                          "controlAddress": "/channelType"
                        }
                      ],
                      "niceName": "Param",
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
      "type": "Effect"
    }
  ],
  "viewOffset": [
    0,
    0
  ],
  "viewZoom": 1.0
})golden";

// Lists 21 addresses for the effect itself: the 15 stored ones plus enabled, isON, start, stop,
// currentPosition and tapTempo. Its containers follow in the order the JSON has them. Names lose
// their spaces and start in lower case, so "EffectRow 1" becomes effectRow1 and "Key 1" becomes
// key1. A key appears once here, although the JSON writes it twice. The easing anchors are listed
// only under key1, whose easing is "Bezier"; the "Linear" key has none, so another easing type
// would change the list. The doubled curve/curve is a container inside a container of the same
// name.
inline const char* effectAddresses = R"golden(/effect/9_Chase/enabled
/effect/9_Chase/id
/effect/9_Chase/name
/effect/9_Chase/layer
/effect/9_Chase/isON
/effect/9_Chase/start
/effect/9_Chase/stop
/effect/9_Chase/currentPosition
/effect/9_Chase/autoStart_Stop
/effect/9_Chase/size
/effect/9_Chase/flash
/effect/9_Chase/speed
/effect/9_Chase/noLoop
/effect/9_Chase/fadeIn
/effect/9_Chase/fadeOut
/effect/9_Chase/beatByCycles
/effect/9_Chase/tapTempo
/effect/9_Chase/clockInterface
/effect/9_Chase/soloPool
/effect/9_Chase/sizeMultiplier
/effect/9_Chase/speedMultiplier
/effect/9_Chase/speedMultiplicators/multiplicator/enabled
/effect/9_Chase/speedMultiplicators/multiplicator/multiplicator
/effect/9_Chase/sizeMultiplicators/multiplicator/enabled
/effect/9_Chase/sizeMultiplicators/multiplicator/multiplicator
/effect/9_Chase/curves/effectRow/enabled
/effect/9_Chase/curves/effectRow/curve/speed
/effect/9_Chase/curves/effectRow/curve/direction
/effect/9_Chase/curves/effectRow/curve/curveType
/effect/9_Chase/curves/effectRow/curve/curvePresetID
/effect/9_Chase/curves/effectRow/curve/chaserFade
/effect/9_Chase/curves/effectRow/curve/chaserBuddying
/effect/9_Chase/curves/effectRow/curve/curveOrigin
/effect/9_Chase/curves/effectRow/curve/curve/length
/effect/9_Chase/curves/effectRow/curve/curve/position
/effect/9_Chase/curves/effectRow/curve/curve/value
/effect/9_Chase/curves/effectRow/curve/curve/viewValueRange
/effect/9_Chase/curves/effectRow/curve/curve/range
/effect/9_Chase/curves/effectRow/curve/curve/rangeRemapMode
/effect/9_Chase/curves/effectRow/curve/curve/key/position
/effect/9_Chase/curves/effectRow/curve/curve/key/value
/effect/9_Chase/curves/effectRow/curve/curve/key/easingType
/effect/9_Chase/curves/effectRow/curve/curve/key1/position
/effect/9_Chase/curves/effectRow/curve/curve/key1/value
/effect/9_Chase/curves/effectRow/curve/curve/key1/easingType
/effect/9_Chase/curves/effectRow/curve/curve/key1/easing/anchor1
/effect/9_Chase/curves/effectRow/curve/curve/key1/easing/anchor2
/effect/9_Chase/curves/effectRow/selections/selection/enabled
/effect/9_Chase/curves/effectRow/selections/selection/id
/effect/9_Chase/curves/effectRow/parameters/param/enabled
/effect/9_Chase/curves/effectRow/parameters/param/channelType
/effect/9_Chase/curves/effectRow/parameters/param/effectMode
/effect/9_Chase/curves/effectRow/parameters/param/size
/effect/9_Chase/curves/effectRow/parameters/param/baseValue
/effect/9_Chase/curves/effectRow/parameters/param/firstElementPosition
/effect/9_Chase/curves/effectRow/parameters/param/elementsSpread
/effect/9_Chase/curves/effectRow/parameters/param/buddying
/effect/9_Chase/curves/effectRow/parameters/param/blocks
/effect/9_Chase/curves/effectRow/parameters/param/wings
/effect/9_Chase/curves/effectRow/parameters/param/invertWingsSelection
/effect/9_Chase/curves/effectRow/parameters/param/invertWingsValue
/effect/9_Chase/curves/effectRow/parameters/param/disableWingsCenteredSoloValue
/effect/9_Chase/curves/effectRow/parameters/param/speedShift
/effect/9_Chase/curves/effectRow/parameters/param/randomizeSpeedShift
/effect/9_Chase/curves/effectRow/parameters/param/randomizeOffsets
/effect/9_Chase/curves/effectRow1/enabled
/effect/9_Chase/curves/effectRow1/curve/speed
/effect/9_Chase/curves/effectRow1/curve/direction
/effect/9_Chase/curves/effectRow1/curve/curveType
/effect/9_Chase/curves/effectRow1/curve/curvePresetID
/effect/9_Chase/curves/effectRow1/curve/chaserFade
/effect/9_Chase/curves/effectRow1/curve/chaserBuddying
/effect/9_Chase/curves/effectRow1/curve/curveOrigin
/effect/9_Chase/curves/effectRow1/curve/curve/length
/effect/9_Chase/curves/effectRow1/curve/curve/position
/effect/9_Chase/curves/effectRow1/curve/curve/value
/effect/9_Chase/curves/effectRow1/curve/curve/viewValueRange
/effect/9_Chase/curves/effectRow1/curve/curve/range
/effect/9_Chase/curves/effectRow1/curve/curve/rangeRemapMode
/effect/9_Chase/curves/effectRow1/curve/curve/key/position
/effect/9_Chase/curves/effectRow1/curve/curve/key/value
/effect/9_Chase/curves/effectRow1/curve/curve/key/easingType
/effect/9_Chase/curves/effectRow1/curve/curve/key1/position
/effect/9_Chase/curves/effectRow1/curve/curve/key1/value
/effect/9_Chase/curves/effectRow1/curve/curve/key1/easingType
/effect/9_Chase/curves/effectRow1/curve/curve/key1/easing/anchor1
/effect/9_Chase/curves/effectRow1/curve/curve/key1/easing/anchor2
/effect/9_Chase/curves/effectRow1/selections/selection/enabled
/effect/9_Chase/curves/effectRow1/selections/selection/id
/effect/9_Chase/curves/effectRow1/parameters/param/enabled
/effect/9_Chase/curves/effectRow1/parameters/param/channelType
/effect/9_Chase/curves/effectRow1/parameters/param/effectMode
/effect/9_Chase/curves/effectRow1/parameters/param/size
/effect/9_Chase/curves/effectRow1/parameters/param/baseValue
/effect/9_Chase/curves/effectRow1/parameters/param/firstElementPosition
/effect/9_Chase/curves/effectRow1/parameters/param/elementsSpread
/effect/9_Chase/curves/effectRow1/parameters/param/buddying
/effect/9_Chase/curves/effectRow1/parameters/param/blocks
/effect/9_Chase/curves/effectRow1/parameters/param/wings
/effect/9_Chase/curves/effectRow1/parameters/param/invertWingsSelection
/effect/9_Chase/curves/effectRow1/parameters/param/invertWingsValue
/effect/9_Chase/curves/effectRow1/parameters/param/disableWingsCenteredSoloValue
/effect/9_Chase/curves/effectRow1/parameters/param/speedShift
/effect/9_Chase/curves/effectRow1/parameters/param/randomizeSpeedShift
/effect/9_Chase/curves/effectRow1/parameters/param/randomizeOffsets)golden";

// Carousel 11, "Wheel", with two rows of one step each. It stores 14 parameters, the effect's set
// without noLoop, with values that differ from the effect's in most places, so a mix-up of the two
// kinds would show. Nesting goes one level deeper than in the effect: a row holds selections and
// steps, and a step holds its own automation curve and its command values. The automation's keys
// are again written both as containers and as items. A step's duration and fade are absent from
// the JSON and appear only among the addresses.
inline const char* carouselJSON = R"golden({
  "items": [
    {
      "parameters": [
        {
          "value": 11,
          "hexMode": false,
          "controlAddress": "/id"
        },
        {
          "value": "Wheel",
          "controlAddress": "/name"
        },
        {
          "value": 4,
          "hexMode": false,
          "controlAddress": "/layer"
        },
        {
          "value": false,
          "controlAddress": "/autoStart_Stop"
        },
        {
          "value": 0.25,
          "controlAddress": "/size"
        },
        {
          "value": 0.75,
          "controlAddress": "/flash"
        },
        {
          "value": 12.0,
          "controlAddress": "/speed"
        },
        {
          "value": 0.25,
          "controlAddress": "/fadeIn"
        },
        {
          "value": 3.0,
          "controlAddress": "/fadeOut"
        },
        {
          "value": 2.0,
          "controlAddress": "/beatByCycles"
        },
        {
          "value": "",
          "controlAddress": "/clockInterface",
          "enabled": true
        },
        {
          "value": 3,
          "hexMode": false,
          "controlAddress": "/soloPool"
        },
        {
          "value": 1.5,
          "controlAddress": "/sizeMultiplier"
        },
        {
          "value": 0.5,
          "controlAddress": "/speedMultiplier"
        }
      ],
      "niceName": "11 - Wheel",
      "containers": {
        "speedMultiplicators": {
          "items": [
            {
              "parameters": [
                {
                  "value": "",
                  "controlAddress": "/multiplicator"
                }
              ],
              "niceName": "Multiplicator",
              "editorIsCollapsed": true,
              "type": "MultiplicatorLink"
            }
          ],
          "viewOffset": [
            0,
            0
          ],
          "viewZoom": 1.0
        },
        "sizeMultiplicators": {
          "items": [
            {
              "parameters": [
                {
                  "value": "",
                  "controlAddress": "/multiplicator"
                }
              ],
              "niceName": "Multiplicator",
              "editorIsCollapsed": true,
              "type": "MultiplicatorLink"
            }
          ],
          "viewOffset": [
            0,
            0
          ],
          "viewZoom": 1.0
        },
        "rows": {
          "items": [
            {
              "niceName": "CarouselRow",
              "containers": {
                "selections": {
                  "items": [
                    {
                      "parameters": [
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
                      "niceName": "CarouselStep",
                      "containers": {
                        "automation": {
                          "parameters": [
                            {
                              "value": 1.0,
                              "controlAddress": "/length"
                            }
                          ],
                          "containers": {
                            "key": {
                              "parameters": [
                                {
                                  "value": 0.0,
                                  "controlAddress": "/position"
                                },
                                {
                                  "value": 0.0,
                                  "controlAddress": "/value"
                                },
                                {
                                  "value": "Linear",
                                  "controlAddress": "/easingType"
                                }
                              ],
                              "niceName": "Key",
                              "containers": {
                                "easing": {
                                }
                              },
                              "type": "Key"
                            },
                            "key1": {
                              "parameters": [
                                {
                                  "value": 1.0,
                                  "controlAddress": "/position"
                                },
                                {
                                  "value": 1.0,
                                  "controlAddress": "/value"
                                },
                                {
                                  "value": "Bezier",
                                  "controlAddress": "/easingType"
                                }
                              ],
                              "niceName": "Key 1",
                              "containers": {
                                "easing": {
                                }
                              },
                              "type": "Key"
                            }
                          },
                          "items": [
                            {
                              "parameters": [
                                {
                                  "value": 0.0,
                                  "controlAddress": "/position"
                                },
                                {
                                  "value": 0.0,
                                  "controlAddress": "/value"
                                },
                                {
                                  "value": "Linear",
                                  "controlAddress": "/easingType"
                                }
                              ],
                              "niceName": "Key",
                              "containers": {
                                "easing": {
                                }
                              },
                              "type": "Key"
                            },
                            {
                              "parameters": [
                                {
                                  "value": 1.0,
                                  "controlAddress": "/position"
                                },
                                {
                                  "value": 1.0,
                                  "controlAddress": "/value"
                                },
                                {
                                  "value": "Bezier",
                                  "controlAddress": "/easingType"
                                }
                              ],
                              "niceName": "Key 1",
                              "containers": {
                                "easing": {
                                }
                              },
                              "type": "Key"
                            }
                          ],
                          "viewOffset": [
                            0,
                            0
                          ],
                          "viewZoom": 1.0
                        },
                        "commandValue": {
                          "items": [
                            {
                              "parameters": [
                                {
                                  "value": "",
                                  "controlAddress": "/channelType"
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
            },
            {
              "niceName": "CarouselRow 1",
              "containers": {
                "selections": {
                  "items": [
                    {
                      "parameters": [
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
                      "niceName": "CarouselStep",
                      "containers": {
                        "automation": {
                          "parameters": [
                            {
                              "value": 1.0,
                              "controlAddress": "/length"
                            }
                          ],
                          "containers": {
                            "key": {
                              "parameters": [
                                {
                                  "value": 0.0,
                                  "controlAddress": "/position"
                                },
                                {
                                  "value": 0.0,
                                  "controlAddress": "/value"
                                },
                                {
                                  "value": "Linear",
                                  "controlAddress": "/easingType"
                                }
                              ],
                              "niceName": "Key",
                              "containers": {
                                "easing": {
                                }
                              },
                              "type": "Key"
                            },
                            "key1": {
                              "parameters": [
                                {
                                  "value": 1.0,
                                  "controlAddress": "/position"
                                },
                                {
                                  "value": 1.0,
                                  "controlAddress": "/value"
                                },
                                {
                                  "value": "Bezier",
                                  "controlAddress": "/easingType"
                                }
                              ],
                              "niceName": "Key 1",
                              "containers": {
                                "easing": {
                                }
                              },
                              "type": "Key"
                            }
                          },
                          "items": [
                            {
                              "parameters": [
                                {
                                  "value": 0.0,
                                  "controlAddress": "/position"
                                },
                                {
                                  "value": 0.0,
                                  "controlAddress": "/value"
                                },
                                {
                                  "value": "Linear",
                                  "controlAddress": "/easingType"
                                }
                              ],
                              "niceName": "Key",
                              "containers": {
                                "easing": {
                                }
                              },
                              "type": "Key"
                            },
                            {
                              "parameters": [
                                {
                                  "value": 1.0,
                                  "controlAddress": "/position"
                                },
                                {
                                  "value": 1.0,
                                  "controlAddress": "/value"
                                },
                                {
                                  "value": "Bezier",
                                  "controlAddress": "/easingType"
                                }
                              ],
                              "niceName": "Key 1",
                              "containers": {
                                "easing": {
                                }
                              },
                              "type": "Key"
                            }
                          ],
                          "viewOffset": [
                            0,
                            0
                          ],
                          "viewZoom": 1.0
                        },
                        "commandValue": {
                          "items": [
                            {
                              "parameters": [
                                {
                                  "value": "",
                                  "controlAddress": "/channelType"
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
      "type": "Carousel"
    }
  ],
  "viewOffset": [
    0,
    0
  ],
  "viewZoom": 1.0
})golden";

// The carousel's own 20 addresses are its 14 stored ones and the same six unsaved controls as the
// effect's. The spread settings, from firstElementPosition to randomizeOffsets, sit directly on
// the row, while the effect has them on each of a row's parameters. Numbers are given per parent:
// the second row is carouselRow1, but its only step is again carouselStep. In
// commandValue/value/value the first segment is the list, the second its item and the third the
// item's control. A row's own controls come before its selections, and those before its steps.
inline const char* carouselAddresses = R"golden(/carousel/11_Wheel/enabled
/carousel/11_Wheel/id
/carousel/11_Wheel/name
/carousel/11_Wheel/layer
/carousel/11_Wheel/isON
/carousel/11_Wheel/start
/carousel/11_Wheel/stop
/carousel/11_Wheel/currentPosition
/carousel/11_Wheel/autoStart_Stop
/carousel/11_Wheel/size
/carousel/11_Wheel/flash
/carousel/11_Wheel/speed
/carousel/11_Wheel/fadeIn
/carousel/11_Wheel/fadeOut
/carousel/11_Wheel/beatByCycles
/carousel/11_Wheel/tapTempo
/carousel/11_Wheel/clockInterface
/carousel/11_Wheel/soloPool
/carousel/11_Wheel/sizeMultiplier
/carousel/11_Wheel/speedMultiplier
/carousel/11_Wheel/speedMultiplicators/multiplicator/enabled
/carousel/11_Wheel/speedMultiplicators/multiplicator/multiplicator
/carousel/11_Wheel/sizeMultiplicators/multiplicator/enabled
/carousel/11_Wheel/sizeMultiplicators/multiplicator/multiplicator
/carousel/11_Wheel/rows/carouselRow/enabled
/carousel/11_Wheel/rows/carouselRow/firstElementPosition
/carousel/11_Wheel/rows/carouselRow/elementsSpread
/carousel/11_Wheel/rows/carouselRow/buddying
/carousel/11_Wheel/rows/carouselRow/blocks
/carousel/11_Wheel/rows/carouselRow/wings
/carousel/11_Wheel/rows/carouselRow/invertWingsSelection
/carousel/11_Wheel/rows/carouselRow/speedShift
/carousel/11_Wheel/rows/carouselRow/randomizeSpeedShift
/carousel/11_Wheel/rows/carouselRow/randomizeOffsets
/carousel/11_Wheel/rows/carouselRow/selections/selection/enabled
/carousel/11_Wheel/rows/carouselRow/selections/selection/id
/carousel/11_Wheel/rows/carouselRow/steps/carouselStep/enabled
/carousel/11_Wheel/rows/carouselRow/steps/carouselStep/stepDuration
/carousel/11_Wheel/rows/carouselRow/steps/carouselStep/fade
/carousel/11_Wheel/rows/carouselRow/steps/carouselStep/automation/length
/carousel/11_Wheel/rows/carouselRow/steps/carouselStep/automation/position
/carousel/11_Wheel/rows/carouselRow/steps/carouselStep/automation/value
/carousel/11_Wheel/rows/carouselRow/steps/carouselStep/automation/viewValueRange
/carousel/11_Wheel/rows/carouselRow/steps/carouselStep/automation/range
/carousel/11_Wheel/rows/carouselRow/steps/carouselStep/automation/rangeRemapMode
/carousel/11_Wheel/rows/carouselRow/steps/carouselStep/automation/key/position
/carousel/11_Wheel/rows/carouselRow/steps/carouselStep/automation/key/value
/carousel/11_Wheel/rows/carouselRow/steps/carouselStep/automation/key/easingType
/carousel/11_Wheel/rows/carouselRow/steps/carouselStep/automation/key1/position
/carousel/11_Wheel/rows/carouselRow/steps/carouselStep/automation/key1/value
/carousel/11_Wheel/rows/carouselRow/steps/carouselStep/automation/key1/easingType
/carousel/11_Wheel/rows/carouselRow/steps/carouselStep/automation/key1/easing/anchor1
/carousel/11_Wheel/rows/carouselRow/steps/carouselStep/automation/key1/easing/anchor2
/carousel/11_Wheel/rows/carouselRow/steps/carouselStep/commandValue/value/enabled
/carousel/11_Wheel/rows/carouselRow/steps/carouselStep/commandValue/value/channelType
/carousel/11_Wheel/rows/carouselRow/steps/carouselStep/commandValue/value/value
/carousel/11_Wheel/rows/carouselRow1/enabled
/carousel/11_Wheel/rows/carouselRow1/firstElementPosition
/carousel/11_Wheel/rows/carouselRow1/elementsSpread
/carousel/11_Wheel/rows/carouselRow1/buddying
/carousel/11_Wheel/rows/carouselRow1/blocks
/carousel/11_Wheel/rows/carouselRow1/wings
/carousel/11_Wheel/rows/carouselRow1/invertWingsSelection
/carousel/11_Wheel/rows/carouselRow1/speedShift
/carousel/11_Wheel/rows/carouselRow1/randomizeSpeedShift
/carousel/11_Wheel/rows/carouselRow1/randomizeOffsets
/carousel/11_Wheel/rows/carouselRow1/selections/selection/enabled
/carousel/11_Wheel/rows/carouselRow1/selections/selection/id
/carousel/11_Wheel/rows/carouselRow1/steps/carouselStep/enabled
/carousel/11_Wheel/rows/carouselRow1/steps/carouselStep/stepDuration
/carousel/11_Wheel/rows/carouselRow1/steps/carouselStep/fade
/carousel/11_Wheel/rows/carouselRow1/steps/carouselStep/automation/length
/carousel/11_Wheel/rows/carouselRow1/steps/carouselStep/automation/position
/carousel/11_Wheel/rows/carouselRow1/steps/carouselStep/automation/value
/carousel/11_Wheel/rows/carouselRow1/steps/carouselStep/automation/viewValueRange
/carousel/11_Wheel/rows/carouselRow1/steps/carouselStep/automation/range
/carousel/11_Wheel/rows/carouselRow1/steps/carouselStep/automation/rangeRemapMode
/carousel/11_Wheel/rows/carouselRow1/steps/carouselStep/automation/key/position
/carousel/11_Wheel/rows/carouselRow1/steps/carouselStep/automation/key/value
/carousel/11_Wheel/rows/carouselRow1/steps/carouselStep/automation/key/easingType
/carousel/11_Wheel/rows/carouselRow1/steps/carouselStep/automation/key1/position
/carousel/11_Wheel/rows/carouselRow1/steps/carouselStep/automation/key1/value
/carousel/11_Wheel/rows/carouselRow1/steps/carouselStep/automation/key1/easingType
/carousel/11_Wheel/rows/carouselRow1/steps/carouselStep/automation/key1/easing/anchor1
/carousel/11_Wheel/rows/carouselRow1/steps/carouselStep/automation/key1/easing/anchor2
/carousel/11_Wheel/rows/carouselRow1/steps/carouselStep/commandValue/value/enabled
/carousel/11_Wheel/rows/carouselRow1/steps/carouselStep/commandValue/value/channelType
/carousel/11_Wheel/rows/carouselRow1/steps/carouselStep/commandValue/value/value)golden";

// Stamp 10, named "Stamp", the shortest of the three. It stores 12 parameters, among them two
// points written as arrays of two numbers: videoPosition is 0.5, -1.0 and videoSize is 4.0, 2.0.
// The order within a point matters, and the differing numbers make a swap visible. There is no
// speed, beat or clock parameter and there are no multiplicator lists. Selections and pixel
// mappings hang directly on the item, with no rows between. The mapping carries its own type,
// "StampMapping", where the selection beside it has the general "BaseItem".
inline const char* stampJSON = R"golden({
  "items": [
    {
      "parameters": [
        {
          "value": 10,
          "hexMode": false,
          "controlAddress": "/id"
        },
        {
          "value": "Stamp",
          "controlAddress": "/name"
        },
        {
          "value": 3,
          "hexMode": false,
          "controlAddress": "/layer"
        },
        {
          "value": 1,
          "hexMode": false,
          "controlAddress": "/layoutID"
        },
        {
          "value": [
            0.5,
            -1.0
          ],
          "controlAddress": "/videoPosition"
        },
        {
          "value": [
            4.0,
            2.0
          ],
          "controlAddress": "/videoSize"
        },
        {
          "value": false,
          "controlAddress": "/autoStart_Stop"
        },
        {
          "value": 0.5,
          "controlAddress": "/size"
        },
        {
          "value": 0.125,
          "controlAddress": "/flash"
        },
        {
          "value": 0.5,
          "controlAddress": "/fadeIn"
        },
        {
          "value": 1.25,
          "controlAddress": "/fadeOut"
        },
        {
          "value": 2,
          "hexMode": false,
          "controlAddress": "/soloPool"
        }
      ],
      "niceName": "10 - Stamp",
      "containers": {
        "selections": {
          "items": [
            {
              "parameters": [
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
        "pixelMappings": {
          "items": [
            {
              "parameters": [
                {
                  "value": "",
                  "controlAddress": "/channelType"
                }
              ],
              "niceName": "StampMapping",
              "type": "StampMapping"
            }
          ],
          "viewOffset": [
            0,
            0
          ],
          "viewZoom": 1.0
        }
      },
      "type": "Stamp"
    }
  ],
  "viewOffset": [
    0,
    0
  ],
  "viewZoom": 1.0
})golden";

// The stamp's own 17 addresses are the 12 stored ones plus enabled, ndiSource, isON, start and
// stop. With no cycle to run through, it has neither currentPosition nor tapTempo. ndiSource
// stands between layer and layoutID here and has no entry in the JSON above, so the place of a
// control in this list cannot be read off the saved form. A mapping's path joins two different
// names, the list's pixelMappings and the item's stampMapping; renaming either one would break the
// addresses that remote controls use.
inline const char* stampAddresses = R"golden(/stamp/10_Stamp/enabled
/stamp/10_Stamp/id
/stamp/10_Stamp/name
/stamp/10_Stamp/layer
/stamp/10_Stamp/ndiSource
/stamp/10_Stamp/layoutID
/stamp/10_Stamp/videoPosition
/stamp/10_Stamp/videoSize
/stamp/10_Stamp/isON
/stamp/10_Stamp/start
/stamp/10_Stamp/stop
/stamp/10_Stamp/autoStart_Stop
/stamp/10_Stamp/size
/stamp/10_Stamp/flash
/stamp/10_Stamp/fadeIn
/stamp/10_Stamp/fadeOut
/stamp/10_Stamp/soloPool
/stamp/10_Stamp/selections/selection/enabled
/stamp/10_Stamp/selections/selection/id
/stamp/10_Stamp/pixelMappings/stampMapping/enabled
/stamp/10_Stamp/pixelMappings/stampMapping/pixelValue
/stamp/10_Stamp/pixelMappings/stampMapping/channelType
/stamp/10_Stamp/pixelMappings/stampMapping/stampMode
/stamp/10_Stamp/pixelMappings/stampMapping/baseValue
/stamp/10_Stamp/pixelMappings/stampMapping/inputRange
/stamp/10_Stamp/pixelMappings/stampMapping/outputRange)golden";

}

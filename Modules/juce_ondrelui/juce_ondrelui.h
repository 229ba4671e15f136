/*******************************************************************************
 BEGIN_JUCE_MODULE_DECLARATION

  ID:                 juce_ondrelui
  vendor:             lumivar
  version:            1.0.0
  name:               Ondrel application framework
  description:        Object tree, parameters, managers, undo, project document,
                      panels, inspector, scripting, dashboards and remote control.
  license:            GPL
  minimumCppStandard: 17

  dependencies:       juce_core juce_events juce_data_structures juce_graphics juce_gui_basics juce_gui_extra juce_opengl juce_osc juce_audio_basics juce_audio_devices

 END_JUCE_MODULE_DECLARATION
*******************************************************************************/

#pragma once
#define JUCE_ONDRELUI_H_INCLUDED

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>
#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_gui_extra/juce_gui_extra.h>
#include <juce_osc/juce_osc.h>

// Headers in dependency order.
#include "helpers/StringHelpers.h"
#include "app/QuitSignalWatcher.h"
#include "app/OndrelApplication.h"

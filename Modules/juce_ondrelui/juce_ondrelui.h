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
#include <juce_opengl/juce_opengl.h>
#include <juce_osc/juce_osc.h>

// Headers in dependency order.
#include "helpers/StringHelpers.h"
#include "helpers/MessageThreadCall.h"
#include "helpers/SafeJSON.h"
#include "helpers/SafeListenerList.h"
#include "helpers/OSCQueryHelpers.h"
#include "helpers/RegexHelpers.h"
#include "helpers/PerlinNoise.h"
#include "automation/BezierCurve.h"
#include "automation/CurveFitting.h"
#include "helpers/NetworkInterfaces.h"
#include "app/QuitSignalWatcher.h"
#include "app/CrashSignalHandler.h"
#include "app/InstanceChannel.h"
#include "app/AutostartEntry.h"
#include "controllable/QueuedNotifier.h"
#include "controllable/ListenerPair.h"
#include "engine/OnceSingletonHolder.h"
#include "logger/LogElement.h"
#include "logger/CustomLogger.h"
#include "inspectable/WarningTarget.h"
#include "inspectable/Inspectable.h"
#include "inspectable/InspectableSelectionManager.h"
#include "script/ScriptTarget.h"
#include "dashboard/DashboardItemTarget.h"
#include "controllable/Controllable.h"
#include "controllable/parameter/ParameterListener.h"
#include "controllable/parameter/Parameter.h"
#include "controllable/parameter/BoolParameter.h"
#include "controllable/parameter/ParameterValueHelpers.h"
#include "controllable/parameter/FloatParameter.h"
#include "controllable/parameter/IntParameter.h"
#include "controllable/parameter/ColorParameter.h"
#include "controllable/parameter/Point2DParameter.h"
#include "controllable/parameter/Point3DParameter.h"
#include "controllable/parameter/EnumParameter.h"
#include "controllable/parameter/StringParameter.h"
#include "controllable/parameter/NetworkInterfaceParameter.h"
#include "controllable/parameter/Trigger.h"
#include "controllable/ContainerAsyncEvent.h"
#include "controllable/ControllableContainerListener.h"
#include "controllable/ControllableContainer.h"
#include "controllable/EnablingControllableContainer.h"
#include "controllable/ControllableDefinition.h"
#include "controllable/ControllableFactory.h"
#include "engine/VersionRecord.h"
#include "engine/ProgressTask.h"
#include "engine/ProgressNotifier.h"
#include "engine/ProjectFileWriter.h"
#include "dashboard/DashboardManager.h"
#include "parrot/ParrotManager.h"
#include "ui/shapeshifter/ShapeShifterManager.h"
#include "ui/UITimerTarget.h"
#include "ui/OndrelUITimers.h"
#include "updater/WebServiceRequests.h"
#include "engine/UndoMaster.h"
#include "engine/EngineListener.h"
#include "engine/Engine.h"
#include "warning/WarningReporter.h"
#include "controllable/parameter/FileParameter.h"
#include "controllable/parameter/FileCheckTimer.h"
#include "controllable/parameter/TargetParameter.h"
#include "manager/BaseItemListener.h"
#include "manager/BaseItem.h"
#include "controllable/ControllableComparator.h"
#include "controllable/ui/ContainerChooserPopupMenu.h"
#include "controllable/ui/ControllableChooserPopupMenu.h"
#include "remotecontrol/OSCRemoteControl.h"
#include "app/KeyMappingsContainer.h"
#include "app/GlobalSettings.h"
#include "app/ProjectSettings.h"
#include "app/AppUpdater.h"
#include "app/CrashDumpUploader.h"
#include "app/OndrelApplication.h"
#include "manager/BaseManagerListener.h"
#include "manager/FactoryDefinition.h"
#include "manager/Factory.h"
#include "manager/BaseManagerCore.h"
#include "manager/BaseManager.h"
#include "manager/BaseManagerActions.h"
#include "automation/easing/Easing.h"
#include "automation/easing/LinearEasing.h"
#include "automation/easing/CubicEasing.h"
#include "automation/easing/HoldEasing.h"
#include "automation/easing/SineEasing.h"
#include "automation/easing/ElasticEasing.h"
#include "automation/easing/BounceEasing.h"
#include "automation/easing/StepEasing.h"
#include "automation/easing/NoiseEasing.h"
#include "automation/easing/PerlinEasing.h"
#include "automation/AutomationKey.h"
#include "automation/ParameterAutomation.h"
#include "automation/PastedKeyPlacement.h"
#include "automation/Automation.h"
#include "automation/curves/GradientColor.h"
#include "automation/curves/GradientColorManager.h"
#include "automation/ParameterNumberAutomation.h"
#include "automation/ParameterColorAutomation.h"

#include "juce_ondrelui.h"

#if JUCE_LINUX && defined (__GLIBC__)
 #include <malloc.h>
#endif
#include "detective/Detective.h"
#include "parrot/ParrotManager.h"
#include "dashboard/DashboardManager.h"

#include "engine/VersionRecord.cpp"
#include "engine/ProgressTask.cpp"
#include "engine/ProgressNotifier.cpp"
#include "engine/ProjectFileWriter.cpp"
#include "engine/UndoMaster.cpp"
#include "engine/ProjectTextMaker.cpp"
#include "engine/ProjectTextWriter.cpp"
#include "engine/Engine.cpp"

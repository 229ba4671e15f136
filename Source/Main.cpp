/*
 * Generates the program's entry point, which creates and runs LumivarApplication.
 */
#include "LumivarApplication.h"

START_JUCE_APPLICATION (LumivarApplication)

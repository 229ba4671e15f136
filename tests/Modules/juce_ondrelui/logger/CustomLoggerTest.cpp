#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include "helpers/ObjectModelFixtures.h"

using namespace juce;

TEST (CustomLogger, LevelMarksAndSourceNames)
{
    lumivar::test::LogCapture logs;
    LOG ("Started " << 3);
    LOGWARNING ("Careful");
    NLOGERROR ("ArtNet", "Received packet is not valid ArtNet");

    EXPECT_EQ (lumivar::test::joined (logs.getLines()), "CustomLoggerTest::Started 3 | CustomLoggerTest::!!Careful | ArtNet::!!!Received packet is not valid ArtNet");
    EXPECT_EQ (CustomLogger::sourceNameFromPath ("C:\\src\\Parameter.cpp"), "Parameter");
    EXPECT_EQ (CustomLogger::sourceNameFromPath ("/a/b/Makefile"), "Makefile");
}

#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>

#include "../../../helpers/ObjectModelFixtures.h"

using namespace juce;
using lumivar::test::LogCapture;
using lumivar::test::ScopedMainEngine;

TEST (CrashDumpUploader, ReportsNeverCarryTheDashboardPassword)
{
    ScopedMainEngine root;
    auto* ps = ProjectSettings::getInstance();
    ASSERT_NE (ps, nullptr);
    ps->password->setValue ("s3cret");
    ps->serverPort->setValue (1234);

    var project (new DynamicObject());
    project.getDynamicObject()->setProperty ("projectSettings", ps->getJSONData());
    ASSERT_TRUE (JSON::toString (project).contains ("s3cret"));

    const var cleaned = CrashDumpUploader::withoutSecrets (project);
    EXPECT_FALSE (JSON::toString (cleaned).contains ("s3cret")) << JSON::toString (cleaned);
    EXPECT_TRUE (JSON::toString (cleaned).contains ("1234"));
    EXPECT_TRUE (JSON::toString (project).contains ("s3cret"));   // the caller's data is left alone
    ProjectSettings::deleteInstance();
}

TEST (CrashDumpUploader, UploadNeedsConsentAndHttps)
{
    ScopedMainEngine root;
    LogCapture log;
    auto* gs = GlobalSettings::getInstance();
    auto* uploader = CrashDumpUploader::getInstance();
    ASSERT_NE (gs, nullptr);
    ASSERT_NE (uploader, nullptr);

    EXPECT_FALSE (gs->autoSendCrashLog->boolValue());   // off until the user opts in
    uploader->remoteURL = URL ("https://127.0.0.1:1/crash");
    EXPECT_FALSE (uploader->uploadCrash ({}, {}));
    EXPECT_TRUE (log.getLines().isEmpty()) << lumivar::test::joined (log.getLines());

    gs->autoSendCrashLog->setValue (true);
    uploader->remoteURL = URL ("http://127.0.0.1:1/crash");
    EXPECT_FALSE (uploader->uploadCrash ({}, {}));
    EXPECT_TRUE (log.anyLineContains ("only sent over https")) << lumivar::test::joined (log.getLines());

    uploader->remoteURL = URL();
    EXPECT_FALSE (uploader->uploadCrash ({}, {}));
    EXPECT_TRUE (log.anyLineContains ("Crash dump upload url has not been assigned"));

    EXPECT_TRUE (CrashDumpUploader::isAllowedReportAddress (URL ("https://example.org/x")));
    EXPECT_FALSE (CrashDumpUploader::isAllowedReportAddress (URL ("ftp://example.org/x")));
    CrashDumpUploader::deleteInstance();
    GlobalSettings::deleteInstance();
}

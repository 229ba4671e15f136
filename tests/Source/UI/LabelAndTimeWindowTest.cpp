#include "Source/LVEngineFixture.h"
#include "UI/LabelAndTimeWindow.h"
#include "Definitions/Cue/Cue.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistManager.h"

using namespace juce;
using namespace lumivar::test;

// A field is an absolute expression, or with a leading operator (or empty)
// an edit of the value; what does not parse or is not finite changes nothing.
TEST (LabelAndTimeWindow, EvaluateTimeField)
{
    struct Row { const char* text; float value; float expected; };
    const std::vector<Row> rows {
        { "+0.5", 2, 2.5f }, { "-0.5", 2, 1.5f }, { "*2", 1.5f, 3 }, { "/2", 3, 1.5f },
        { "2*3", 9, 6 }, { "2+1*3", 0, 5 }, { "3", 1, 3 }, { "", 4.25f, 4.25f },
        { "1+", 7, 7 }, { "5/0", 7, 7 }, { "/0", 7, 7 }, { "..", 7, 7 },
    };
    for (auto& r : rows)
    {
        SCOPED_TRACE (r.text);
        float v = r.value;
        EXPECT_TRUE (LabelAndTimeWindow::evaluateTimeField (r.text, v));
        EXPECT_FLOAT_EQ (v, r.expected);
    }
}

TEST (LabelAndTimeWindow, LayoutAt400By300)
{
    LabelAndTimeWindow w;
    w.setSize (400, 300);
    EXPECT_EQ (w.nameEditor.getBounds(), Rectangle<int> (57, 35, 285, 25));
    EXPECT_EQ (w.applyButton.getBounds(), Rectangle<int> (57, 260, 95, 25));
    EXPECT_EQ (w.cancelButton.getBounds(), Rectangle<int> (247, 260, 95, 25));
    EXPECT_EQ (w.delayHtpUp.getBounds(), Rectangle<int> (105, 110, 95, 25));
    EXPECT_EQ (w.fadeLtp.getBounds(), Rectangle<int> (295, 135, 95, 25));
    EXPECT_EQ (w.followBox.getBounds(), Rectangle<int> (57, 210, 142, 25));
    EXPECT_EQ (w.followTimeEditor.getBounds(), Rectangle<int> (200, 210, 142, 25));
    EXPECT_EQ (w.newNameLabel.getText(), "New name");
    EXPECT_EQ (w.followBox.getNumItems(), 4);
    EXPECT_EQ (w.followBox.getItemText (3), "Immediate");

    // The time fields take only digits and operators; the name takes anything.
    w.delayHtpUp.insertTextAtCaret ("1a+b2");
    EXPECT_EQ (w.delayHtpUp.getText(), "1+2");
    w.nameEditor.insertTextAtCaret ("Act 1");
    EXPECT_EQ (w.nameEditor.getText(), "Act 1");
}

namespace
{
    struct LabelAndTimeCues : public ConsoleEngineTest
    {
        void SetUp() override
        {
            ConsoleEngineTest::SetUp();
            auto* cl = CuelistManager::getInstance()->addItem (nullptr, var(), false);
            while (cl->cues.items.size() < 3)
                cl->cues.addItem (nullptr, var(), false);
            for (int i = 0; i < 3; ++i)
            {
                auto* cue = cl->cues.items[i];
                cue->setNiceName ("Cue " + String (i + 1));
                cue->htpInDelay->setValue (i + 1);
                cue->autoFollow->setValueWithData (i == 0 ? "auto" : "none");
                cues.add (cue);
            }
        }

        void TearDown() override
        {
            engine.selectedCues.clear();
            CuelistManager::getInstance()->clear();
            ConsoleEngineTest::TearDown();
        }

        Array<Cue*> cues;
        LabelAndTimeWindow window;
    };
}

TEST_F (LabelAndTimeCues, ApplyRenamesAndRetimesEverySelectedCue)
{
    engine.selectedCues = cues;
    window.nameEditor.setText ("Intro");
    window.delayHtpUp.setText ("+0.5");
    window.fadeLtp.setText (" 2*3 ");
    window.followTimeEditor.setText ("1+");
    window.followBox.setSelectedId (4, dontSendNotification);
    window.applyToSelectedCues();

    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (cues[i]->niceName, "Intro " + String (i + 1));
        EXPECT_FLOAT_EQ (cues[i]->htpInDelay->floatValue(), (float) i + 1.5f);
        EXPECT_FLOAT_EQ (cues[i]->ltpFade->floatValue(), 6.0f);
        EXPECT_FLOAT_EQ (cues[i]->autoFollowTiming->floatValue(), 0.0f) << "did not parse";
        EXPECT_EQ (cues[i]->autoFollow->getValueDataAsString(), "immediate");
    }

    // One cue keeps the name as typed; spaces alone, "5/0" and "Keep actual mode" change nothing.
    engine.selectedCues = { cues[1] };
    window.nameEditor.setText ("Intro ");
    window.delayHtpUp.setText ("*2");
    window.fadeLtp.setText ("5/0");
    window.followTimeEditor.setText ("");
    window.followBox.setSelectedId (1, dontSendNotification);
    window.applyToSelectedCues();
    EXPECT_EQ (cues[1]->niceName, "Intro ");
    EXPECT_FLOAT_EQ (cues[1]->htpInDelay->floatValue(), 5.0f);
    EXPECT_FLOAT_EQ (cues[1]->ltpFade->floatValue(), 6.0f);
    EXPECT_EQ (cues[1]->autoFollow->getValueDataAsString(), "immediate");
    window.nameEditor.setText ("   ");
    window.applyToSelectedCues();
    EXPECT_EQ (cues[1]->niceName, "Intro ");
    EXPECT_EQ (cues[0]->niceName, "Intro 1");

    // With no cue selected nothing changes.
    engine.selectedCues.clear();
    window.nameEditor.setText ("Other");
    window.applyToSelectedCues();
    EXPECT_EQ (cues[2]->niceName, "Intro 3");
}

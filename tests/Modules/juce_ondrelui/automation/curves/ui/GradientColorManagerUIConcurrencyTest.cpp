/*
 * Exercises the gradient's UI against two background threads: the worker that computes the bar's
 * picture, and the play thread of a colour animation. The first test destroys bars with and
 * without waiting for their picture, then stops a worker explicitly and looks at what it leaves.
 * The second opens and closes editors while the animation plays, then leaves automation mode with
 * an editor still open, which a listener has to drop in time.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/automation/curves/ui/GradientColorManagerEditor.h>
#include "helpers/MessageLoop.h"
#include "helpers/ObjectModelFixtures.h"
#include "helpers/WidgetCleanup.h"

using namespace juce;
using lumivar::test::pumpUntil;

TEST (GradientColorManagerUIConcurrency, ClosingWhilePicturesAreComputedStopsTheWorker)
{
    lumivar::test::WidgetCleanup cleanup;
    lumivar::test::ScopedMainEngine engine;
    GradientColorManager gradient (10.0f, true);
    for (int i = 1; i < 40; ++i)
        gradient.addColorAt ((float) i / 4.0f, Colour::fromHSV ((float) i / 40.0f, 1.0f, 1.0f, 1.0f));

    // Keys change on the message thread while the worker reads them.
    for (int round = 0; round < 20; ++round)
    {
        auto bar = std::make_unique<GradientColorManagerUI> (&gradient);
        bar->setSize (4000, 20);
        gradient.items[round % gradient.items.size()]->colorParameter->setColor (Colour::fromHSV ((float) round / 20.0f, 0.5f, 1.0f, 1.0f));
        // Even rounds wait for a finished picture; odd rounds destroy the bar at once, when its
        // worker may still be busy with a picture 4000 pixels wide.
        if (round % 2 == 0)
            pumpUntil ([&] { return ! bar->isImageDirty(); }, 2000);
        bar.reset();
    }

    GradientColorManagerUI bar (&gradient);
    bar.setSize (100, 20);
    ASSERT_TRUE (pumpUntil ([&] { return ! bar.isImageDirty(); }));
    bar.stopWorker();
    EXPECT_FALSE (bar.isThreadRunning());
    // The picture is shared with the worker, so it is read under the lock that guards it, even
    // after the thread has ended.
    const SpinLock::ScopedLockType sl (bar.imageLock);
    EXPECT_EQ (bar.gradientImage.getPixelAt (50, 0).getAlpha(), 0) << "the ended worker leaves a cleared picture";
}

TEST (GradientColorManagerUIConcurrency, EditorOfAPlayingAnimationOpensAndClosesWhileItPlays)
{
    lumivar::test::WidgetCleanup cleanup;
    lumivar::test::ScopedMainEngine engine;
    ColorParameter colour ("Tint", "");
    colour.setControlMode (Parameter::AUTOMATION);
    auto* animation = dynamic_cast<ParameterColorAutomation*> (colour.getAutomation());
    ASSERT_NE (animation, nullptr);
    ASSERT_TRUE (animation->isThreadRunning());

    // The play thread moves "Position" (and the current colour) while editors come and go.
    for (int round = 0; round < 10; ++round)
    {
        std::unique_ptr<InspectableEditor> editor (animation->gradient.getEditor (false));
        ASSERT_NE (dynamic_cast<GradientColorManagerEditor*> (editor.get()), nullptr);
        editor->setSize (300 + round, 60);
        pumpUntil ([&] { return ! static_cast<GradientColorManagerEditor*> (editor.get())->gradientUI.isImageDirty(); }, 2000);
    }

    // Leaving animation mode: the listener that drops the editor runs while the gradient still lives.
    struct EditorOwner : public ParameterListener
    {
        std::unique_ptr<InspectableEditor> editor;
        WeakReference<Inspectable> gradient;
        bool gradientAliveWhenTold = false;

        // Called on leaving automation: the editor was made for the gradient, so it is dropped
        // here, before the gradient goes with the animation.
        void onParameterControlModeChanged (Parameter*) override
        {
            gradientAliveWhenTold = gradient != nullptr;
            editor.reset();
        }
    } owner;

    owner.gradient = &animation->gradient;
    owner.editor.reset (animation->gradient.getEditor (false));
    owner.editor->setSize (400, 60);
    colour.addParameterListener (&owner);
    colour.setControlMode (Parameter::MANUAL);
    colour.removeParameterListener (&owner);

    EXPECT_TRUE (owner.gradientAliveWhenTold);
    EXPECT_EQ (owner.editor, nullptr);
    EXPECT_EQ (colour.getAutomation(), nullptr);
    // The weak reference turns null once the gradient is destroyed, which shows that it went with
    // the animation.
    EXPECT_EQ (owner.gradient, nullptr);
}

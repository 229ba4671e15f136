/*
 * Checks when removing an item asks first, what the question says and what the answer does. The
 * fixture swaps the real dialog for an asker that records questions and keeps their answer
 * callbacks, so a test decides when, and whether, a reply is given. It also saves the global
 * setting before each test and puts it back afterwards.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/manager/ui/ItemRemovalConfirmation.h>
#include "helpers/ObjectModelFixtures.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
/** The setting on or off for one test, and the questions asked meanwhile,
    each kept with its answer for the test to give. */
struct ItemRemovalConfirmationTest : public ::testing::Test
{
    ScopedMainEngine env;
    Array<ItemRemovalConfirmation::Question> asked;
    std::vector<std::function<void (bool)>> answers;
    bool wasAsking = false;

    void SetUp() override
    {
        auto* gs = GlobalSettings::getInstance();
        ASSERT_NE (gs, nullptr);
        // The setting is global and would leak into other tests, so its value is kept for
        // TearDown().
        wasAsking = gs->askBeforeRemovingItems->boolValue();
        // Nothing is answered here. A removal stays pending until the test calls the stored
        // callback, which has the same index as its question.
        ItemRemovalConfirmation::setAsker ([this] (const ItemRemovalConfirmation::Question& q, std::function<void (bool)> a)
        {
            asked.add (q);
            answers.push_back (std::move (a));
        });
    }

    void TearDown() override
    {
        // The recording asker holds a pointer to this fixture, so it must be replaced before the
        // fixture is destroyed.
        ItemRemovalConfirmation::setAsker ({});
        // Settings that no longer exist are not created again just to be restored.
        if (auto* gs = GlobalSettings::getInstanceWithoutCreating())
            gs->askBeforeRemovingItems->setValue (wasAsking);
    }

    void setAsking (bool on)    { GlobalSettings::getInstance()->askBeforeRemovingItems->setValue (on); }
};

TEST_F (ItemRemovalConfirmationTest, AsksOnlyWhenTheSettingAndTheItemBothWantIt)
{
    struct Case { bool setting, itemConfirms, asks; };
    // All four combinations of the two flags: a single false one is enough to remove at once.
    for (auto c : { Case { false, true, false }, Case { true, false, false }, Case { true, true, true }, Case { false, false, false } })
    {
        asked.clear();
        answers.clear();
        setAsking (c.setting);
        BaseItem item ("Spot 1");
        item.confirmBeforeRemove = c.itemConfirms;

        int removed = 0;
        ItemRemovalConfirmation::confirmThenRemove (&item, [&removed] (BaseItem&) { ++removed; });

        EXPECT_EQ (asked.size(), c.asks ? 1 : 0) << c.setting << c.itemConfirms;
        // With a question open the count must still be 0, as no answer has been given.
        EXPECT_EQ (removed, c.asks ? 0 : 1) << c.setting << c.itemConfirms;
    }
}

TEST_F (ItemRemovalConfirmationTest, TheQuestionNamesTheItemAndTheAnswerDecides)
{
    setAsking (true);
    BaseItem item ("Spot 1");
    Array<BaseItem*> removed;
    auto remove = [&removed] (BaseItem& i) { removed.add (&i); };

    ItemRemovalConfirmation::confirmThenRemove (&item, remove);
    // Two questions about the same item stay independent: the refusal of the first must not affect
    // the consent to the second.
    ItemRemovalConfirmation::confirmThenRemove (&item, remove);
    ASSERT_EQ (asked.size(), 2);
    EXPECT_EQ (asked[0].title, "Delete Spot 1");
    EXPECT_EQ (asked[0].message, "Are you sure you want to delete this ?");
    EXPECT_EQ (asked[0].confirmText, "Delete");
    EXPECT_EQ (asked[0].cancelText, "Cancel");

    answers[0] (false);
    EXPECT_TRUE (removed.isEmpty());
    answers[1] (true);
    // The callback receives the very item that was asked about. It only records it, so the item on
    // the stack stays valid.
    EXPECT_EQ (removed, Array<BaseItem*> { &item });
}

TEST_F (ItemRemovalConfirmationTest, AnItemDeletedWhileAskedIsLeftAlone)
{
    setAsking (true);
    auto item = std::make_unique<BaseItem> ("Spot 1");
    int removed = 0;
    ItemRemovalConfirmation::confirmThenRemove (item.get(), [&removed] (BaseItem&) { ++removed; });
    ASSERT_EQ (answers.size(), 1u);

    // The item goes away between the question and the answer. The pending removal has to notice
    // this, because calling back with the old pointer would touch freed memory.
    item.reset();
    answers[0] (true);
    EXPECT_EQ (removed, 0);
}
} // namespace

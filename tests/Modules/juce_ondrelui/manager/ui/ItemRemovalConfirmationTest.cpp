#include <gtest/gtest.h>
#include <juce_ondrelui/manager/ui/ItemRemovalConfirmation.h>
#include "helpers/ObjectModelFixtures.h"
#include "RemovalQuestions.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
struct ItemRemovalConfirmationTest : public ::testing::Test
{
    ScopedMainEngine env;
    RemovalQuestions questions;
    Array<ItemRemovalConfirmation::Question>& asked = questions.asked;
    std::vector<std::function<void (bool)>>& answers = questions.answers;

    void setAsking (bool on)    { questions.setAsking (on); }
};

TEST_F (ItemRemovalConfirmationTest, AsksOnlyWhenTheSettingAndTheItemBothWantIt)
{
    struct Case { bool setting, itemConfirms, asks; };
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
    ItemRemovalConfirmation::confirmThenRemove (&item, remove);
    ASSERT_EQ (asked.size(), 2);
    EXPECT_EQ (asked[0].title, "Delete Spot 1");
    EXPECT_EQ (asked[0].message, "Are you sure you want to delete this ?");
    EXPECT_EQ (asked[0].confirmText, "Delete");
    EXPECT_EQ (asked[0].cancelText, "Cancel");

    answers[0] (false);
    EXPECT_TRUE (removed.isEmpty());
    answers[1] (true);
    EXPECT_EQ (removed, Array<BaseItem*> { &item });
}

TEST_F (ItemRemovalConfirmationTest, AnItemDeletedWhileAskedIsLeftAlone)
{
    setAsking (true);
    auto item = std::make_unique<BaseItem> ("Spot 1");
    int removed = 0;
    ItemRemovalConfirmation::confirmThenRemove (item.get(), [&removed] (BaseItem&) { ++removed; });
    ASSERT_EQ (answers.size(), 1u);

    item.reset();
    answers[0] (true);
    EXPECT_EQ (removed, 0);
}
} // namespace

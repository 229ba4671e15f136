#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include "helpers/MessageLoop.h"

#include <memory>

using namespace juce;
using namespace lumivar::test;

// Headless: the questions are modal components never shown, answered by
// ending their modal state as their buttons do.

namespace
{
    /** A question as an alert asks it: modal, its answer's work in the
        callback it was opened with. */
    struct TypedTextQuestion : public Component
    {
        void ask (std::function<void (int)> answerWork)
        {
            enterModalState (false, ModalCallbackFunction::create (std::move (answerWork)), false);
        }
    };

    /** A field whose commit asks a question once, as a taken address does;
        with a follow-up, the answer's work asks a second one. What the
        answers made outlives the field, for a callback that comes late. */
    struct TypedTextFieldThatAsks : public TypedField
    {
        TypedTextQuestion question, followUp;
        std::shared_ptr<int> answered = std::make_shared<int> (0);   // 1, then 2 after the follow-up
        bool asked = false, followUpAfterTheAnswer = false;

        void commitTypedText() override
        {
            if (std::exchange (asked, true))
                return;
            Component::SafePointer<TypedTextQuestion> next (followUpAfterTheAnswer ? &followUp : nullptr);
            question.ask ([answered = answered, next] (int)
            {
                *answered = 1;
                if (next != nullptr)
                    next->ask ([answered] (int) { *answered = 2; });
            });
        }
    };

    void closeTypedTextQuestions()
    {
        if (auto* modals = ModalComponentManager::getInstanceWithoutCreating())
            modals->cancelAllModalComponents();
        drainMessages();
    }
}

// One question at a time: what follows a commit (a save, a quit's own
// question) waits for the question the commit asked and for the next one its
// answer asks, and finds what the answers made. A commit that asks nothing
// goes on at once.
TEST (TypedText, WhatFollowsACommitWaitsForTheQuestionsItAskedAndFindsTheirAnswers)
{
    for (bool followUp : { false, true })
    {
        SCOPED_TRACE (followUp ? "an answer that asks again" : "one question");
        TypedTextFieldThatAsks field;
        field.followUpAfterTheAnswer = followUp;

        auto answeredWhenItWentOn = std::make_shared<int> (-1);
        TypedText::commitThen ([answeredWhenItWentOn, answered = field.answered] { *answeredWhenItWentOn = *answered; });
        ASSERT_TRUE (field.question.isCurrentlyModal());
        drainMessages();
        EXPECT_EQ (*answeredWhenItWentOn, -1) << "went on before the answer";

        field.question.exitModalState (1);
        if (followUp)
        {
            EXPECT_TRUE (pumpUntil ([&] { return field.followUp.isCurrentlyModal(); }));
            drainMessages();
            EXPECT_EQ (*answeredWhenItWentOn, -1) << "went on before the second answer";
            field.followUp.exitModalState (1);
        }
        EXPECT_TRUE (pumpUntil ([&] { return *answeredWhenItWentOn != -1; }));
        EXPECT_EQ (*answeredWhenItWentOn, followUp ? 2 : 1);

        // Asked nothing this time: at once.
        bool wentOn = false;
        TypedText::commitThen ([&] { wentOn = true; });
        EXPECT_TRUE (wentOn);
        closeTypedTextQuestions();
    }
}

namespace juce
{

namespace
{
    std::atomic<bool> checkingTexts { false };
    std::atomic<int> textDisagreements { 0 };
}

ProjectTextMaker::ProjectTextMaker (Engine& e) : engine (e)
{
}

void ProjectTextMaker::setChecking (bool shouldCheck) noexcept   { checkingTexts = shouldCheck; }
bool ProjectTextMaker::isChecking() noexcept                     { return checkingTexts.load(); }
int ProjectTextMaker::getCheckDisagreements() noexcept           { return textDisagreements.load(); }

String ProjectTextMaker::makePlain (Engine& e)
{
    // Written as it is made, as a save is: never the whole tree at once.
    const ControllableContainer::ScopedStreamedSave streamed;
    MemoryOutputStream text;
    JSON::writeToStream (text, e.getJSONData(), true, SavedText::decimals);
    return text.toUTF8();
}

void ProjectTextMaker::checkNow()
{
    if (! isChecking() || checkedTooLarge || engine.isLoadingFile || engine.isClearing || ! MessageManager::existsAndIsCurrentThread())
        return;
    makeNow();
}

void ProjectTextMaker::compareWithPlain (const SavedText& text, uint32 countBefore)
{
    if (text.getSize() > checkedSizeLimit)
    {
        checkedTooLarge = true;
        return;
    }
    checkedTooLarge = false;

    const String made = text.toString(), plain = makePlain (engine);
    // Another thread changed the project meanwhile: the two are of two moments.
    if (made == plain || ControllableContainer::getSavedFormChangeCount() != countBefore)
        return;

    ++textDisagreements;
    int at = 0;
    while (at < made.length() && at < plain.length() && made[at] == plain[at])
        ++at;
    std::fprintf (stderr, "The project's saved text differs from the plain save's at %d:\n  made:  ...%s...\n  plain: ...%s...\n", at,
                  made.substring (jmax (0, at - 160), at + 160).toRawUTF8(), plain.substring (jmax (0, at - 160), at + 160).toRawUTF8());
}

ProjectTextMaker::~ProjectTextMaker()
{
    stopTimer();
}

void ProjectTextMaker::request (Callback done)
{
    waiting.push_back (std::move (done));
    if (! isTimerRunning())
        startTimer (stepPauseMs);
}

void ProjectTextMaker::cancelRequests()
{
    waiting.clear();
    stopTimer();
}

ProjectTextMaker::Made ProjectTextMaker::makeNow()
{
    return makeStep (0.0);
}

ProjectTextMaker::Made ProjectTextMaker::makeStep (double budgetMs)
{
    // The count first, then what other threads set is marked
    // (getProjectFormStamp): a set is listed before it is counted, so one
    // counted by now is marked now and is in the text. One made meanwhile by
    // another thread makes the text look older than it is, never newer.
    const uint32 count = ControllableContainer::getSavedFormChangeCount();
    const uint32 projectStamp = engine.getProjectFormStamp();

    if (! roundOpen)
    {
        // Never 0, which stands for no round.
        round = round + 1 == 0 ? 1 : round + 1;
        roundOpen = true;
        stepsOfText = 0;
        lastStepMadeNothingNew = false;
    }
    ++stepsOfText;

    SavedTextAssembly assembly (budgetMs, round, lastStepMadeNothingNew);
    SavedTextBuilder out (assembly);
    {
        const ControllableContainer::ScopedStreamedSave streamed;
        JSON::writeToStream (out, engine.getJSONData(), true, SavedText::decimals);
    }

    if (! assembly.isComplete())
    {
        lastStepMadeNothingNew = assembly.getNumMade() == 0;
        return {};
    }

    roundOpen = false;
    Made made { out.finish(), count, projectStamp };
    if (isChecking())
        compareWithPlain (*made.text, count);
    return made;
}

void ProjectTextMaker::timerCallback()
{
    if (waiting.empty())
    {
        stopTimer();
        return;
    }

    if (engine.isLoadingFile || engine.isClearing)
    {
        if (getTimerInterval() != waitingPauseMs)
            startTimer (waitingPauseMs);
        return;
    }
    if (getTimerInterval() != stepPauseMs)
        startTimer (stepPauseMs);

    auto made = makeStep (stepBudgetMs);
    if (made.text == nullptr)
        return;

    stopTimer();
    // A callback may ask again: it waits for the next text.
    auto answered = std::exchange (waiting, {});
    for (auto& done : answered)
        done (made);
}

} // namespace juce

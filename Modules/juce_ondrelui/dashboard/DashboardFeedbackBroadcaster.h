#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

namespace juce
{

/** What every dashboard item and item list reports to the dashboard that
    holds it: small JSON objects for web clients, item-level ("feedback") or
    dashboard-level ("dashboardFeedback").

    Calls run on the thread that made the change (the message thread, the
    Brain, a receiver, a script) and hold no lock while a listener runs: the
    list is a SafeListenerList, so a listener removed on another thread is not
    called once its removal has returned. */
class DashboardFeedbackBroadcaster
{
public:
    DashboardFeedbackBroadcaster() = default;
    virtual ~DashboardFeedbackBroadcaster();

    class FeedbackListener
    {
    public:
        virtual ~FeedbackListener() = default;
        virtual void parameterFeedback (var data) = 0;
        virtual void dashboardFeedback (var data) = 0;
    };

    /** Null is ignored; a listener is added once. */
    void addDashboardFeedbackListener (FeedbackListener* l);
    /** Nothing once the broadcaster is being destroyed. */
    void removeDashboardFeedbackListener (FeedbackListener* l);

    /** The "uiFeedback" object of a parameter: "feedbackType", "controlAddress"
        (relative to the dashboard manager), "type", "value" (an enum's key; a
        disabled one gives "" for an enum, null otherwise) and "enabled" when
        the user may disable it. Kinds add their own keys. */
    virtual var getFeedbackData (Parameter* p);

    /** getFeedbackData of p, as item-level feedback; nothing for null. */
    void notifyParameterFeedback (Parameter* p);
    void notifyDataFeedback (var data);
    void notifyDashboardFeedback (var data);

    bool isBroadcasterBeingDestroyed() const noexcept     { return broadcasterBeingDestroyed.load(); }

protected:
    /** The first step of a broadcaster's destruction, called by the derived
        destructor before any of its parts go: no listener is called after it. */
    void stopBroadcasting();

private:
    std::atomic<bool> broadcasterBeingDestroyed { false };
    SafeListenerList<FeedbackListener, true> feedbackListeners;

    JUCE_DECLARE_NON_COPYABLE (DashboardFeedbackBroadcaster)
};

} // namespace juce

/*
 * Moves OSC messages between the network and the console. An arriving message goes from
 * processMessage to the mappings, then to the script queues and, if switched on, to the command
 * queue. Outgoing messages pass through sendOSC, either straight to a host or into the outputs'
 * queues; console reports enter through feedback, which may end in sendOSC too. While a file
 * loads, port changes wait until afterLoad binds with the final values. The removing flag is
 * raised before teardown and turns messages away in both directions.
 */
#include "OSCInterface.h"
#include "OSCInputEditor.h"
#include "OSCScriptFunctions.h"
#include "UserInputManager.h"

using namespace juce;

namespace
{
    // Without an engine this and engineIsClearing both answer false, so an interface made on its
    // own sets itself up at once.
    bool engineIsLoading()
    {
        return Engine::mainEngine != nullptr && Engine::mainEngine->isLoadingFile;
    }

    bool engineIsClearing()
    {
        return Engine::mainEngine != nullptr && Engine::mainEngine->isClearing;
    }
}

OSCInterface::OSCInterface()
    : Interface ("OSC"),
      announcer (std::make_unique<ZeroconfAnnouncer> ("OSCZeroconf", "_osc._udp", "Carrowind - "))
{
    useInternalMappings = addBoolParameter ("Internal mappings", "parse ondrel and lumivar mappings", false);
    sendInternalFeedbacks = addBoolParameter ("Internal feedbacks", "send all internal feedbacks to outputs", false);

    localPort = static_cast<IntParameter*> (receiveCC.addControllable (
        new IntParameter ("Local Port", "Local Port to bind to receive OSC Messages", 13000, 1024, 65535)));
    addChildContainer (&receiveCC, false);
    receiveCC.customEditorMaker = [] (bool isRoot, Array<ControllableContainer*> edited) -> InspectableEditor*
    {
        Array<EnablingControllableContainer*> list;
        for (auto* c : edited)
            if (auto* e = dynamic_cast<EnablingControllableContainer*> (c))
                list.add (e);
        // Containers of another type were dropped above; if none is left, no editor is made.
        return list.isEmpty() ? nullptr : new OSCInputEditor (list, isRoot);
    };
    // A port it cannot bind shows on the interface's row, not only beside the field.
    showWarningInUI = true;

    outputManager = std::make_unique<BaseManager<OSCOutput>> ("OSC Outputs");
    outputManager->itemTypeName = "OSCOutput";
    outputManager->setCanBeDisabled (true);
    outputManager->addManagerListener (this);
    addChildContainer (outputManager.get(), false);

    addChildContainer (&mappingManager, false);
    addChildContainer (&feedbackManager, false);

    receiver.onMessage = [this] (const OSCMessageData& m) { processMessage (m); };
    receiver.onFormatError = [this] (const MemoryBlock& bytes, const String& why) { formatErrors.report (bytes.getData(), bytes.getSize(), why); };

    OSCScriptFunctions::addTo (*this);
    commandQueue.setReceiverName ("the OSC interface \"" + niceName + "\"");

    // Outside a file load a new interface starts with one output, on port 13001, and binds at
    // once. During a load, binding is left to afterLoad.
    if (! engineIsLoading())
    {
        if (auto* first = outputManager->addItem (nullptr, var(), false))
            first->remotePort->setValue (13001);

        setupReceiver();
    }
}

OSCInterface::~OSCInterface()
{
    // Nothing may arrive while the lists go.
    removing = true;
    // The receiver's callbacks capture this interface and reach the mapping list, so reception
    // ends before any list is detached.
    receiver.disconnect();
    announcer.reset();
    outputManager->removeManagerListener (this);
    removeChildContainer (&feedbackManager);
    removeChildContainer (&mappingManager);
    removeChildContainer (outputManager.get());
    removeChildContainer (&receiveCC);
}

void OSCInterface::prepareForRemoval()
{
    removing = true;
    receiver.disconnect();
    // With removing already set, this request withdraws the announcement instead of renewing it.
    setupZeroconf();
    Interface::prepareForRemoval();
}

void OSCInterface::setupReceiver()
{
    // The old connection goes first in every case: switching the input off frees the port, and a
    // failed bind does not leave the previous port receiving.
    receiver.disconnect();

    if (! receiveCC.enabled->boolValue())
    {
        setPortWarning ({});
        if (! engineIsLoading())
            setupZeroconf();   // withdrawn while the input is off
        return;
    }

    const int port = localPort->intValue();

    if (receiver.connect (port))
    {
        NLOG (niceName, "Now receiving on port : " << port);
        if (! engineIsLoading())
            setupZeroconf();

        auto ips = OSCHelpers::getLocalIPs();
        if (! ips.contains ("127.0.0.1"))
            ips.add ("127.0.0.1");
        ips.sort (false);

        String line ("Local IPs:");
        for (auto& ip : ips)
            line << "\n > " << ip;
        NLOG (niceName, line);

        setPortWarning ({});
    }
    else
    {
        const String message = "Error binding port " + String (port);
        NLOGERROR (niceName, message);
        setPortWarning (message);
    }
}

void OSCInterface::setPortWarning (const String& message)
{
    // A repeated failure on the same port, or a success with no warning standing, ends here, so
    // the row is told only when the text changes.
    if (localPort->getWarningText() == message)
        return;
    // Kept on the port alone (one entry in "Warnings"); the interface's text
    // for "*" includes its members', and its row is told.
    if (message.isEmpty())
        localPort->clearWarningText();
    else
        localPort->setWarningText (message, {}, false);
    notifyWarningChanged();
}

void OSCInterface::setupZeroconf()
{
    // The announcer is null once the destructor has reset it. While the engine clears, no request
    // goes out, not even a withdrawal.
    if (announcer != nullptr && ! engineIsClearing())
        announcer->request (niceName, localPort->intValue(), receiveCC.enabled->boolValue() && ! removing, getLogName());
}

void OSCInterface::onRenamed()
{
    Interface::onRenamed();
    commandQueue.setReceiverName ("the OSC interface \"" + niceName + "\"");
    if (! engineIsLoading() && ! engineIsClearing())
        setupZeroconf();
}

void OSCInterface::setupSenders()
{
    outputManager->forEachItem ([] (OSCOutput* o) { o->setupSender(); });
}

void OSCInterface::applyOutputsEnabled()
{
    // The list's switch is laid over each output's own "Enabled" and leaves that value alone, so
    // switching the list back on restores the earlier mix of enabled and disabled outputs.
    const bool on = outputManager->enabled->boolValue();
    outputManager->forEachItem ([on] (OSCOutput* o) { o->setForceDisabled (! on); });
}

void OSCInterface::processMessage (const OSCMessageData& message)
{
    if (removing || ! enabled->boolValue())
        return;

    if (logIncomingData->boolValue())
    {
        String line = message.address + " :";
        for (auto& a : message.args)
            line << " " << OSCHelpers::getStringArg (a);
        NLOG (getLogName(), line);
    }

    // Mappings see every message, whatever the other switches say.
    mappingManager.processMessage (message);

    // Scripts run on their expressions' threads; here they are only queued.
    postToScriptCallbacks (message);

    // The console's own commands run on the message thread, after the
    // mappings, through a bounded queue as the remote control's do: a flood
    // neither grows memory nor holds the message thread.
    if (useInternalMappings->boolValue())
        commandQueue.post ([message]
        {
            // The lambda holds its own copy of the message and runs later on another thread, so
            // loading and clearing are tested when it runs, not when it is queued.
            if (engineIsLoading() || engineIsClearing())
                return;
            // If no manager exists the command is dropped; a network message does not bring one
            // into being.
            if (auto* input = UserInputManager::getInstanceWithoutCreating())
                input->processMessage (message, {});
        }, UserInputManager::weighMessage (message));
}

void OSCInterface::sendOSC (const OSCMessageData& message, const String& host, int port)
{
    // The outputs' switch silences the direct sends below as well, though they use none of the
    // outputs.
    if (removing || ! enabled->boolValue() || ! outputManager->enabled->boolValue())
        return;

    if (logOutgoingData->boolValue())
    {
        NLOG (getLogName(), "Send OSC : " << message.address);
        for (auto& a : message.args)
            NLOG ("OSCInterface", OSCHelpers::getStringArg (a));
    }

    // Both parts are needed: a host with port 0, or a port with an empty host, falls through to
    // the outputs.
    if (host.isNotEmpty() && port > 0)
    {
        const ScopedLock sl (directSendLock);
        // Connecting and sending are one step under the lock. Otherwise another thread could point
        // the shared sender elsewhere between the two, and this message would go to the wrong
        // target.
        if (directSender.connect (host, port))
            directSender.send (message);
        return;
    }

    // Under the items lock: an output removed meanwhile waits, one removed
    // before is no longer listed. Each output only queues.
    const ScopedLock sl (outputManager->items.getLock());
    for (auto* o : outputManager->items)
        o->sendOSC (message);
}

void OSCInterface::feedback (const String& address, const var& value, const String& origin)
{
    // "Feedbacks" get repeated values too; the comparison with the last value applies only to the
    // internal message below.
    feedbackManager.processFeedback (address, value, origin);

    if (! sendInternalFeedbacks->boolValue())
        return;

    // Texts get an address of their own, and so their own entry in the map of last values. For
    // "/cue", the text "Intro" goes to "/cue/name" and the number 3 to "/cue", so alternating the
    // two does not make either look changed.
    const String target = value.isString() ? address + "/name" : address;

    {
        const ScopedLock sl (lastFeedbackLock);
        auto& last = lastFeedbackValues[target];
        if (last == value)   // void is never sent: it equals a fresh entry
            return;
        last = value;
    }

    // The block above has released lastFeedbackLock by now. sendOSC takes other locks, so calling
    // it inside the block would end that lock's role as a leaf.
    OSCMessageData m (target);
    m.add (OSCHelpers::oscArgumentFromVar (value, 2));
    sendOSC (m);
}

bool OSCInterface::addScriptCallback (const String& pattern, const String& name, ScriptCallbackQueue::Ptr queue)
{
    const ScriptCallback c { pattern, name, queue };
    {
        const ScopedLock sl (scriptCallbacksLock);
        // Equality covers pattern and name but not the queue, so a repeated registration finds its
        // pair whichever expression made it. A given queue then replaces the old one, and the
        // latest expression gets the calls; a null queue leaves the binding as it is.
        const int index = scriptCallbacks.indexOf (c);
        if (index >= 0)
        {
            if (queue != nullptr)
                scriptCallbacks.getReference (index).queue = queue;
            return false;
        }
        scriptCallbacks.add (c);
    }
    // The pairs are saved; a script registers them on its own thread.
    noteSavedFormChangedOnAnyThread();
    return true;
}

void OSCInterface::postToScriptCallbacks (const OSCMessageData& message)
{
    const ScopedLock sl (scriptCallbacksLock);
    if (scriptCallbacks.isEmpty())
        return;

    // Filled at the first match and reused for later ones, so a message that no script wants costs
    // no conversion. Being no array yet marks it as unfilled; a message without arguments still
    // gives an empty array.
    var values;
    for (auto& c : scriptCallbacks)
    {
        // An unbound pair is passed over but stays in the list, so it is still saved and can be
        // bound again.
        if (c.queue == nullptr || ! OSCPatternMatcher::matches (c.pattern, message.address))
            continue;

        if (! values.isArray())
        {
            values = Array<var>();
            for (auto& a : message.args)
                values.append (OSCHelpers::argumentToVar (a));
        }

        // Each call gets its own copy: a callback that changes its array
        // must not change what the next one sees.
        if (! c.queue->post ({ c.name, { message.address, values.clone() }, c.pattern + " " + c.name, getLogName() }))
            c.queue = nullptr;   // its expression was deleted or took another text
    }
}

// Hands out a copy, so the caller can walk it without the lock while other threads register.
Array<OSCInterface::ScriptCallback> OSCInterface::getScriptCallbacks() const
{
    const ScopedLock sl (scriptCallbacksLock);
    return scriptCallbacks;
}

var OSCInterface::getJSONData (bool includeNonOverriden)
{
    var data = Interface::getJSONData (includeNonOverriden);
    const auto callbacks = getScriptCallbacks();
    // With no pairs the property is left out; loading treats a missing property as an empty list.
    if (callbacks.isEmpty() || data.getDynamicObject() == nullptr)
        return data;

    Array<var> list;
    for (auto& c : callbacks)
    {
        auto* entry = new DynamicObject();
        entry->setProperty ("pattern", c.pattern);
        entry->setProperty ("callback", c.name);
        list.add (var (entry));
    }
    data.getDynamicObject()->setProperty ("scriptCallbacks", list);
    return data;
}

void OSCInterface::loadJSONDataInternal (var data)
{
    Interface::loadJSONDataInternal (data);

    // A saved pair is checked as "register" checks it: a hand-edited file
    // brings in nothing the function would refuse.
    // A pair that stays keeps its binding to a live expression.
    const ScopedLock sl (scriptCallbacksLock);
    // Copied before the clear so that the queues can be looked up by pair. A pair that the data
    // does not contain is dropped together with its binding.
    const auto previous = scriptCallbacks;
    scriptCallbacks.clear();
    if (auto* list = data.getProperty ("scriptCallbacks", var()).getArray())
        for (auto& entry : *list)
        {
            ScriptCallback c { entry.getProperty ("pattern", "").toString(), entry.getProperty ("callback", "").toString(), nullptr };
            if (const int kept = previous.indexOf (c); kept >= 0)
                c.queue = previous.getReference (kept).queue;
            // A pair listed twice in the data is taken once, without a warning.
            if (OSCScriptFunctions::describeAddressError (c.pattern, true).isEmpty() && OSCScriptFunctions::isValidCallbackName (c.name))
                scriptCallbacks.addIfNotAlreadyThere (c);
            else
                NLOGWARNING (getLogName(), "Ignoring the saved script callback " << c.name << " for " << c.pattern);
        }
}

void OSCInterface::itemWasAdded (OSCOutput* output)
{
    output->warningResolveInspectable = this;
}

void OSCInterface::onDescendantControllableChangedInternal (ControllableContainer* cc, Controllable* c)
{
    if (cc == outputManager.get() && c == outputManager->enabled)
    {
        applyOutputsEnabled();
    }
    else if (cc == &receiveCC && c == receiveCC.enabled)
    {
        localPort->setEnabled (receiveCC.enabled->boolValue());
        // During a load the port would be rebound for each value that comes in; afterLoad does it
        // once.
        if (! isCurrentlyLoadingData)
            setupReceiver();
    }
    else if (c == localPort)
    {
        if (! isCurrentlyLoadingData)
            setupReceiver();
    }
}

void OSCInterface::afterLoad()
{
    Interface::afterLoad();
    // The list's switch comes before setupSenders, so that outputs under a disabled list see their
    // flag and start no thread. setupSenders is still needed: outputs skip their own setup while
    // the engine loads, and applying an unchanged switch does nothing. setupZeroconf is called on
    // its own because setupReceiver leaves it out during an engine load.
    applyOutputsEnabled();
    setupSenders();
    setupReceiver();
    setupZeroconf();
}

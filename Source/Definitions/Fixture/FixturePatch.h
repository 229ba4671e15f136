#pragma once

#include "Definitions/Common/ConsoleItem.h"
#include "FixturePatchCorrectionManager.h"

class Fixture;
class DMXInterface;
class FixtureType;
class ChannelType;

/** Places its fixture on one DMX interface at one start address. Its
    "enabled" switch is its patched state: the address check takes the
    footprint in the interface's address tables (or refuses it when another
    patch holds part of it) and the release gives it back, sending 0 to each
    address.

    Threads: the tables are written only on the message thread. A check or
    release asked for on another thread (remote control, scripts) is posted
    there; the destructor of a patch off the message thread releases under the
    message-manager lock. The output reads "enabled", "Interface", "Address"
    and the corrections from the engine thread. */
class FixturePatch : public ConsoleItem
{
public:
    explicit FixturePatch (juce::var params = juce::var());
    ~FixturePatch() override;

    static const ConsoleItemKind kind;

    /** The addresses held on "CurrentInterface", in the order taken. */
    juce::Array<int> patchedAddresses;

    juce::TargetParameter* targetInterface = nullptr;
    juce::TargetParameter* currentInterface = nullptr;
    juce::IntParameter* address = nullptr;

    FixturePatchCorrectionManager corrections;

    /** The "enabled" state the patch last acted on. The check and the
        release switch "enabled" themselves; a switch they made is recorded
        here first, so its notice (delivered at once, or once more after the
        running notice when they run inside one) starts nothing again. */
    bool handledEnabledState = true;

    //==============================================================================
    void checkPatchAddress();
    void unpatch();

    /** The "ID" of the owning fixture; 0 when the patch is in no list. */
    int getFixtureId();
    Fixture* getFixture();

    /** The addresses of the footprint of a type, 0 when it has no channel;
        types (when given) receives the channel type of each address. */
    static int computeFootprint (FixtureType* type, juce::Array<ChannelType*>* types = nullptr);

    //==============================================================================
    // Output side (engine thread).
    /** The DMX interface the output sends to: the one the last successful
        check patched on, null once released. A patch sends only where it
        holds its addresses, so a loaded or edited patch whose check is
        refused never writes over the holder's bytes. A copy kept by the
        message thread, so reading it never races a change of the target; the
        interface may be in its destructor by the time the caller uses it:
        send through DMXInterface::sendDMXValueIfAlive. */
    DMXInterface* getOutputInterface() const noexcept     { return outputInterface.load(); }

    void onOwnParameterChangedInternal (juce::Parameter* p) override;

    /** The answer "Overwrite" to a refused check: the holders are switched
        off (each gives back its whole footprint), then this patch on, which
        checks again. Holders deleted meanwhile are skipped. */
    void overwriteHolders (const juce::Array<juce::WeakReference<juce::Inspectable>>& holders);

private:
    /** Shows or logs the Overwrite/Cancel question for a refused check. */
    void refuseOverlap (const juce::Array<FixturePatch*>& holders, const juce::Array<int>& holderIds);

    void checkPatchAddressOnMessageThread();
    void unpatchOnMessageThread();
    void setEnabledFromPatch (bool value);

    std::atomic<DMXInterface*> outputInterface { nullptr };
    /** The start address of the last successful check, 0 once released. */
    int patchedStart = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FixturePatch)
};

#include <unordered_set>

namespace juce
{

namespace
{
    /** A saved form still to look at, with the name its list would log under
        and the live container it would load into, when known. */
    struct PendingForm
    {
        enum class Kind { container, controllable };

        const var* form;
        String name;
        ControllableContainer* live;
        Kind kind;
    };

    /** The forms a controllable's saved form hands to containers: a
        parameter's automation and its reference target. */
    void addControllableParts (DynamicObject& form, const PendingForm& from, std::vector<PendingForm>& pending)
    {
        static const Identifier automationKey ("paramAutomation"), referenceKey ("reference");
        if (const auto* automation = form.getProperties().getVarPointer (automationKey))
            pending.push_back ({ automation, automation->getProperty ("niceName", from.name + " automation").toString(),
                                 nullptr, PendingForm::Kind::container });
        if (const auto* reference = form.getProperties().getVarPointer (referenceKey))
            pending.push_back ({ reference, from.name, nullptr, PendingForm::Kind::controllable });
    }

    /** A container's form: its own "items" now, the rest later, in the order
        its load reads them: the items' forms, its parameters, the children
        under "containers" (by the name the load finds them under) and the
        forms kept under keys of their own (a group's "itemManager"); never
        custom data, whose keys mean nothing to a list. False when "items" is
        not in its saved form (logged). */
    bool addContainerParts (DynamicObject& form, const PendingForm& from, std::vector<PendingForm>& pending)
    {
        std::vector<PendingForm> parts;

        const var items = form.getProperty ("items");
        if (const auto why = BaseManagerCore::whyNotASavedList (items); why.isNotEmpty())
        {
            NLOGWARNING (from.name, why);
            return false;
        }
        if (auto* list = items.getArray())
            for (auto& entry : *list)
                parts.push_back ({ &entry, entry.getProperty ("niceName", from.name).toString(), nullptr, PendingForm::Kind::container });

        for (auto& member : form.getProperties())
        {
            const auto key = member.name.toString();
            if (key == "items" || key == "customData")
                continue;

            if (key == "parameters")
            {
                if (auto* entries = member.value.getArray())
                    for (auto& entry : *entries)
                        parts.push_back ({ &entry, from.name, nullptr, PendingForm::Kind::controllable });
                continue;
            }

            if (key == "containers")
            {
                if (auto* children = member.value.getDynamicObject())
                    for (auto& child : children->getProperties())
                    {
                        auto* found = from.live != nullptr ? from.live->getControllableContainerByName (child.name.toString(), false, true) : nullptr;
                        const auto childName = found != nullptr ? found->niceName
                                                                : child.value.getProperty ("niceName", child.name.toString()).toString();
                        parts.push_back ({ &child.value, childName, found, PendingForm::Kind::container });
                    }
                continue;
            }

            parts.push_back ({ &member.value, key, nullptr, PendingForm::Kind::container });
        }

        // Last pushed, first looked at: the first part in reading order is
        // the first refused.
        pending.insert (pending.end(), parts.rbegin(), parts.rend());
        return true;
    }

    /** Walks the forms without recursion; a part that more than one place
        holds is looked at once. (Data whose parts repeat without end was
        refused before: SafeJSON::Shape.) */
    bool holdsOnlySavedLists (PendingForm start)
    {
        std::vector<PendingForm> pending { std::move (start) };
        std::unordered_set<const DynamicObject*> seen;

        while (! pending.empty())
        {
            const auto next = std::move (pending.back());
            pending.pop_back();

            auto* form = next.form->getDynamicObject();
            if (form == nullptr || (form->getReferenceCount() > 1 && ! seen.insert (form).second))
                continue;

            if (next.kind == PendingForm::Kind::controllable)
                addControllableParts (*form, next, pending);
            else if (! addContainerParts (*form, next, pending))
                return false;
        }
        return true;
    }

    Result listsInSavedForm (PendingForm start)
    {
        return holdsOnlySavedLists (std::move (start)) ? Result::ok() : Result::fail (LoadCheck::listNotInSavedForm);
    }
}

Result LoadCheck::intoContainer (ControllableContainer& target, const var& data)
{
    if (const auto r = SavedDepth::checkLoad (target, data); r.failed())
        return r;
    return listsInSavedForm ({ &data, target.niceName, &target, PendingForm::Kind::container });
}

Result LoadCheck::intoControllable (Controllable& target, const var& data)
{
    if (const auto r = SavedDepth::checkLoad (target, data); r.failed())
        return r;
    return listsInSavedForm ({ &data, target.niceName, nullptr, PendingForm::Kind::controllable });
}

Result LoadCheck::asNewItem (BaseManagerCore& list, const var& itemData)
{
    const auto shape = SafeJSON::shapeOf (itemData);
    if (shape.holdsItself)
        return Result::fail (SavedDepth::holdsItself);
    if (shape.repeatsItsPartsTooOften())
        return Result::fail (SafeJSON::repeatsItsParts);
    // An item of a list whose place is not known is taken to be at the top,
    // as a load is: making it walks its data recursively all the same.
    if (const auto r = SavedDepth::check (jmax (SavedDepth::levelOf (list), 1) + 2, jmax (1, shape.depth)); r.failed())
        return r;
    return listsInSavedForm ({ &itemData, itemData.getProperty ("niceName", list.niceName).toString(), nullptr, PendingForm::Kind::container });
}

Result LoadCheck::asNewItems (BaseManagerCore& list, const var& entries)
{
    if (const auto why = BaseManagerCore::whyNotASavedList (entries); why.isNotEmpty())
    {
        NLOGWARNING (list.niceName, why);
        return Result::fail (listNotInSavedForm);
    }

    if (auto* array = entries.getArray())
        for (auto& entry : *array)
            if (const auto r = asNewItem (list, entry); r.failed())
                return r;
    return Result::ok();
}

} // namespace juce

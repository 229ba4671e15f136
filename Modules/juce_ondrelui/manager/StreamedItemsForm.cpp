namespace juce
{

namespace
{
    const Identifier& streamedItemsKey()
    {
        static const Identifier key ("items");
        return key;
    }

    /** JUCE's JSON writer indents each level by this many spaces. */
    constexpr int streamedFormIndentStep = 2;

    void writeStreamedFormValue (OutputStream& out, const var& value, int indentLevel, bool allOnOneLine, int decimals);

    /** Writes a list as JUCE's JSON writer writes an array at that indent;
        writeNext writes the next element, after calling the separator it is
        given, and answers false once there is none left. */
    void writeStreamedFormList (OutputStream& out, int indentLevel, bool allOnOneLine,
                                const std::function<bool (const std::function<void()>& separator)>& writeNext)
    {
        out << '[';
        bool any = false;
        const std::function<void()> separator = [&]
        {
            if (any)
                out << (allOnOneLine ? ", " : ",");
            if (! allOnOneLine)
            {
                out << newLine;
                out.writeRepeatedByte (' ', (size_t) (indentLevel + streamedFormIndentStep));
            }
            any = true;
        };
        while (writeNext (separator))
        {
        }
        if (any && ! allOnOneLine)
        {
            out << newLine;
            out.writeRepeatedByte (' ', (size_t) indentLevel);
        }
        out << ']';
    }

    /** Any value as JUCE's JSON writer writes it at that indent: objects
        write themselves (a streamed form among them), the rest needs none. */
    void writeStreamedFormValue (OutputStream& out, const var& value, int indentLevel, bool allOnOneLine, int decimals)
    {
        if (auto* object = value.getDynamicObject())
        {
            object->writeAsJSON (out, indentLevel, allOnOneLine, decimals);
        }
        else if (auto* list = value.getArray())
        {
            int index = 0;
            writeStreamedFormList (out, indentLevel, allOnOneLine, [&] (const std::function<void()>& separator)
            {
                if (index >= list->size())
                    return false;
                separator();
                writeStreamedFormValue (out, list->getReference (index++), indentLevel + streamedFormIndentStep, allOnOneLine, decimals);
                return true;
            });
        }
        else
        {
            JSON::writeToStream (out, value, allOnOneLine, decimals);
        }
    }
}

StreamedItemsForm::StreamedItemsForm (const NamedValueSet& listKeys, BaseManagerCore& manager, bool nonOverriden)
    : list (&manager), includeNonOverriden (nonOverriden)
{
    getProperties() = listKeys;
    setProperty (streamedItemsKey(), var());
}

void StreamedItemsForm::writeAsJSON (OutputStream& out, int indentLevel, bool allOnOneLine, int decimals)
{
    // As DynamicObject writes itself, but for the items.
    const auto& keys = getProperties();
    const int memberIndent = indentLevel + streamedFormIndentStep;
    out << '{';
    if (! allOnOneLine)
        out << newLine;

    for (int i = 0; i < keys.size(); ++i)
    {
        if (! allOnOneLine)
            out.writeRepeatedByte (' ', (size_t) memberIndent);

        const auto& name = keys.getName (i);
        out << '"' << JSON::escapeString (name.toString()) << "\": ";
        if (name == streamedItemsKey())
            writeItems (out, memberIndent, allOnOneLine, decimals);
        else
            writeStreamedFormValue (out, keys.getValueAt (i), memberIndent, allOnOneLine, decimals);

        if (i < keys.size() - 1)
            out << (allOnOneLine ? ", " : ",");
        if (! allOnOneLine)
            out << newLine;
    }

    if (! allOnOneLine)
        out.writeRepeatedByte (' ', (size_t) indentLevel);
    out << '}';
}

void StreamedItemsForm::writeItems (OutputStream& out, int indentLevel, bool allOnOneLine, int decimals)
{
    // Each item's form is made as it is reached and let go once written;
    // into a saved text, the text an item keeps is held instead.
    auto* manager = dynamic_cast<BaseManagerCore*> (list.get());
    auto* shared = allOnOneLine && decimals == SavedText::decimals && ! includeNonOverriden
                       ? dynamic_cast<SavedTextBuilder*> (&out) : nullptr;
    int index = 0;
    writeStreamedFormList (out, indentLevel, allOnOneLine, [&] (const std::function<void()>& separator)
    {
        if (manager == nullptr)
            return false;
        if (shared != nullptr)
            return manager->holdNextSavedItemText (index, *shared, separator);

        var element;
        if (! manager->getNextSavedItemForm (index, includeNonOverriden, element))
            return false;
        separator();
        writeStreamedFormValue (out, element, indentLevel + streamedFormIndentStep, allOnOneLine, decimals);
        return true;
    });
}

var StreamedItemsForm::getItemForms() const
{
    // Data that is kept is made whole, items of items too.
    const ControllableContainer::ScopedStreamedSave whole (false);
    Array<var> forms;
    if (auto* manager = dynamic_cast<BaseManagerCore*> (list.get()))
    {
        int index = 0;
        for (var form; manager->getNextSavedItemForm (index, includeNonOverriden, form);)
            forms.add (form);
    }
    return forms;
}

DynamicObject::Ptr StreamedItemsForm::clone()
{
    DynamicObject::Ptr copy (new DynamicObject());
    for (auto& p : getProperties())
        copy->setProperty (p.name, p.name == streamedItemsKey() ? getItemForms() : p.value);
    copy->cloneAllProperties();
    return copy;
}

} // namespace juce

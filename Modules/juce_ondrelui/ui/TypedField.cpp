namespace juce
{

namespace
{
    Array<TypedField*>& liveTypedFields()
    {
        static Array<TypedField*> fields;
        return fields;
    }
}

TypedField::TypedField()
{
    liveTypedFields().add (this);
}

TypedField::~TypedField()
{
    liveTypedFields().removeFirstMatchingValue (this);
}

void TypedField::commitAll()
{
    // A commit may delete fields (an Inspector built again) or make new ones,
    // which hold nothing typed yet: each is taken only while it still lives.
    const auto fields = liveTypedFields();
    for (auto* field : fields)
        if (liveTypedFields().contains (field))
            field->commitTypedText();
}

} // namespace juce

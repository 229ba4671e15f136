/*
 * Names the list "Records" and turns off selection on adding.
 */
namespace juce
{

ParrotRecordManager::ParrotRecordManager() : BaseManager<ParrotRecord> ("Records")
{
    selectItemOnAdd = false;
}

ParrotRecordManager::~ParrotRecordManager() = default;

} // namespace juce

#pragma once

namespace juce
{

/** One notice of the update check. */
struct AppUpdateEvent
{
    enum Type { UPDATE_AVAILABLE, DOWNLOAD_STARTED, DOWNLOAD_PROGRESS, DOWNLOAD_ERROR, DOWNLOAD_FINISHED };

    AppUpdateEvent (Type t, const File& f = {}) : type (t), file (f) {}

    int type;
    File file;
    String version;
    bool beta = false;
    String title, message, changelog;
};

/** Asks the maker's update service whether a newer version exists on the
    user's channel, announces it and downloads it on request. The addresses
    are settings: while either is empty the check is off and logs nothing. */
class AppUpdater : public Thread,
                   public URL::DownloadTaskListener
{
public:
    AppUpdater();
    ~AppUpdater() override;

    LUMIVAR_DECLARE_SINGLETON (AppUpdater)

    using UpdateNotifier = QueuedNotifier<AppUpdateEvent, CriticalSection>;
    using AsyncUpdateListener = UpdateNotifier::Listener;

    String updateURL, downloadURLBase, filePrefix;
    File updateTempFolder;
    var updateData;
    String channel;
    Value updateAvailable;
    String extension = "zip", downloadFileName;
    /** The running version the news is compared with; the application's by default. */
    String currentVersion;

    std::unique_ptr<FloatParameter> progression;

    void setURLs (const String& versionInfoURL, const String& downloadFolderURL, const String& prefix);
    bool hasAddresses() const   { return updateURL.isNotEmpty() && downloadURLBase.isNotEmpty(); }

    void checkForUpdates (bool resetSkipVersion);
    bool checkForUpdate();
    void run() override;
    void downloadUpdate();

    static void setSkipVersion (const String& version);
    static String getSkipVersion();
    String getDownloadFileName (const String& version, const String& ext) const;

    void addAsyncUpdateListener (AsyncUpdateListener* l)     { notifier.addListener (l); }
    void removeAsyncUpdateListener (AsyncUpdateListener* l)  { notifier.removeListener (l); }

    void progress (URL::DownloadTask* task, int64 downloaded, int64 total) override;
    void finished (URL::DownloadTask* task, bool success) override;

    /** Whether a downloaded file may be unpacked or run. Nothing here can
        prove who published it, so every download is refused after its
        size check; the user gets the website to fetch it from. */
    virtual bool verifyDownload (const File& file, String& error);

    static constexpr int64 minimumDownloadSize = 1000000;

private:
    File getDownloadTarget() const;

    UpdateNotifier notifier { 30 };
    std::unique_ptr<URL::DownloadTask> downloadTask;
    File downloadTarget;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppUpdater)
};

} // namespace juce

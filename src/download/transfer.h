#pragma once
// Fetching one file over HTTP or HTTPS into a local file (libcurl), and a
// worker thread that runs such fetches off the user-interface thread.
//
// A transfer reports progress through a TTransferProgress that another
// thread may read at any time and may ask to stop; a stop takes effect at
// once, also while the server sends nothing. Its result carries the error
// kind and either a ready text or a language key that the caller looks up
// (the worker never touches the language store).
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace px {

// Error kinds of the download routines.
inline constexpr int32_t dkNone = 0;
inline constexpr int32_t dkUnpack = 2;     // archive unreadable, empty, or entry not extractable
inline constexpr int32_t dkLocalFile = 3;  // a local file cannot be created or written
inline constexpr int32_t dkNetwork = 4;    // network, TLS or server failure

struct TDownloadResult {
    bool Ok = false;
    int32_t ErrorKind = dkNone;
    // When ErrorKey is set, the text to show is the language text of section
    // "Download" under that key, formatted with ErrorArg; otherwise it is
    // ErrorText. Both empty: nothing to show (a stop, for instance).
    std::string ErrorText;
    std::string ErrorKey;
    std::string ErrorArg;
    bool bStopped = false;
    int32_t HttpStatus = 0;  // the last status line's code, 0 when none came
    std::string SavedPath;   // a fetched jigsaw: the file it was saved as
};

// Looks up a language text by section and key.
using TTextLookup = std::function<std::string(std::string_view section, std::string_view key)>;

// The text a message box shows for a failed result ("" when none).
std::string DownloadErrorText(const TDownloadResult& result, const TTextLookup& lookup);

// Progress of one transfer, written by the transferring thread and read by
// any other. RequestStop may be called from any thread.
class TTransferProgress {
public:
    struct TSnapshot {
        bool Connected = false;  // between connecting and the end of the transfer
        int64_t Pos = 0;         // bytes received of the current response
        int64_t Max = 0;         // bytes expected; 0 while unknown
    };

    TSnapshot Get() const { return {connected_.load(), pos_.load(), max_.load()}; }
    void RequestStop();
    void ClearStop() { stop_.store(false); }
    bool StopRequested() const { return stop_.load(); }

    // For the transferring side.
    void SetConnected(bool connected) { connected_.store(connected); }
    void SetWork(int64_t pos, int64_t max) {
        pos_.store(pos);
        max_.store(max);
    }
    // The transfer registers how to wake it from a wait, so that a stop
    // needs no timeout to be noticed.
    void SetWaker(std::function<void()> waker);

private:
    std::atomic<bool> stop_{false};
    std::atomic<bool> connected_{false};
    std::atomic<int64_t> pos_{0};
    std::atomic<int64_t> max_{0};
    std::mutex wakerMutex_;
    std::function<void()> waker_;
};

inline constexpr int64_t DefaultMaxTransferBytes = 512ll * 1024 * 1024;

struct TTransferRequest {
    std::string Url;
    std::string File;  // created anew; removed again when the transfer fails
    // iSecureMethodInd of the settings: 3 to 6 are TLS 1.0 to 1.3 as the
    // lowest version allowed; 0 to 2 (SSL versions no longer offered) and
    // anything else act as 5, TLS 1.2.
    int32_t SecureMethodInd = 5;
    // Certificates trusted besides the system's store (tests use it for
    // their own server); empty for none.
    std::string ExtraCaFile;
    int32_t ConnectTimeoutMs = 5000;
    // A server may send anything: a reply larger than this fails (kind 4)
    // rather than filling the disk or, for a catalogue, the memory.
    int64_t MaxBytes = DefaultMaxTransferBytes;
    // Called on the transferring thread when the connection is made and
    // whenever more bytes have arrived (a dialog may instead read the
    // progress record on a timer).
    std::function<void(const TTransferProgress::TSnapshot&)> OnProgress;
};

// The lowest TLS version allowed for a method index, as 10..13 for TLS 1.0
// to 1.3.
int32_t MinTlsVersion(int32_t secureMethodInd);

// Fetches the URL into the file on the calling thread. Fails with kind 3
// when the file cannot be created or written; kind 4 for network, TLS and
// HTTP errors and for an HTML page served in place of the file (a page
// whose title's code is 404 counts as "not found"). A stop request ends it
// with bStopped and no text. On any failure the file is removed.
TDownloadResult DownloadFile(const TTransferRequest& request, TTransferProgress& progress);

// The code an HTML page's title begins with: the text before the title's
// first blank, trimmed of blanks and control characters, as a whole number
// ("404 Not Found" gives 404); -1 when that is no number or the title has
// no blank. `title` gets the upper-cased title text, "" without one.
int32_t ReadHtmlTitle(const std::string& path, std::string& title);

// Runs one job at a time on its own thread. The UI thread starts a job,
// reads Progress() on a timer, may Stop() it, and takes the result once
// Finished(). Destroying the worker stops and joins a running job.
class TDownloadWorker {
public:
    using TJob = std::function<TDownloadResult(TTransferProgress&)>;

    TDownloadWorker() = default;
    ~TDownloadWorker();
    TDownloadWorker(const TDownloadWorker&) = delete;
    TDownloadWorker& operator=(const TDownloadWorker&) = delete;

    // False while a job is running or its result has not been taken. Start
    // clears an earlier stop request: a batch of jobs keeps its own stop
    // flag and looks at it before starting the next.
    bool Start(TJob job);
    bool Busy() const { return running_.load(); }
    bool Finished() const { return finished_.load(); }
    TTransferProgress& Progress() { return progress_; }
    void Stop() { progress_.RequestStop(); }
    // The result of a finished job (and the worker is free again); nullopt
    // while running or idle.
    std::optional<TDownloadResult> TakeResult();
    // Waits for the running job and returns its result; nullopt when idle.
    std::optional<TDownloadResult> Wait();

private:
    TTransferProgress progress_;
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::atomic<bool> finished_{false};
    TDownloadResult result_;
};

}  // namespace px

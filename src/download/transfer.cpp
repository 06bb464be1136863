/*
 * Downloads one URL into a local file through libcurl and sums up the outcome in a
 * TDownloadResult. DownloadFile points every callback at one TTransferState: OnHeader keeps the
 * last status line, OnBody writes or refuses the body, and OnConnected and OnProgress feed a
 * TTransferProgress that can also ask for a stop. Perform drives the transfer through a multi
 * handle and installs a waker, so RequestStop from another thread interrupts the poll at once.
 * Afterwards the outcome is sorted into one failure in a fixed order of precedence, and the file
 * is deleted unless the result is Ok. TDownloadWorker runs one such job on its own thread,
 * coordinated by its running_ and finished_ flags.
 */
#include "download/transfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/textfmt.h"
#include "imaging/helpers.h"
#include "download/catalogue.h"
#include "engine/textscan.h"

namespace px {
namespace {

// curl_global_init must run before any handle exists; call_once makes workers that start downloads
// at the same moment still run it exactly once.
void EnsureCurlReady() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Goes through MinTlsVersion, so index 4 gives 11 and then TLSv1_1, and any index other than 3, 4
// or 6 ends at TLSv1_2; curl takes this as the lowest version it will accept.
long CurlTlsVersion(int32_t secureMethodInd) {
    switch (MinTlsVersion(secureMethodInd)) {
        case 10: return CURL_SSLVERSION_TLSv1_0;
        case 11: return CURL_SSLVERSION_TLSv1_1;
        case 13: return CURL_SSLVERSION_TLSv1_3;
        default: return CURL_SSLVERSION_TLSv1_2;
    }
}

// Compares byte by byte after tolower; a string shorter than the prefix is false.
bool StartsWithIgnoreCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// Shared by every callback of one transfer through their user pointers and lives on DownloadFile's
// stack while Perform runs. A MaxBytes of zero or below means no limit; Written counts only the
// body bytes that were accepted.
struct TTransferState {
    CURL* Easy = nullptr;
    std::FILE* File = nullptr;
    TTransferProgress* Progress = nullptr;
    const std::function<void(const TTransferProgress::TSnapshot&)>* OnProgress = nullptr;
    std::string StatusLine;  // of the last response
    int64_t MaxBytes = 0;
    int64_t Written = 0;
    bool WriteFailed = false;
    bool TooLarge = false;
    bool ErrorReply = false;
    int WriteErrno = 0;
};

// The body of an error reply is not the file asked for: it is dropped, and
// the status line becomes the message.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    // The response code is that of the reply now arriving, which tells a redirect from the final
    // reply. Returning fewer bytes than n makes curl end the transfer with a write error; the
    // flags set here tell DownloadFile which cause it was.
    auto* st = static_cast<TTransferState*>(user);
    long status = 0;
    curl_easy_getinfo(st->Easy, CURLINFO_RESPONSE_CODE, &status);
    const size_t n = size * count;
    // An error reply is not read further: its status says all. A
    // redirect's own body is dropped; only the final reply is the file.
    if (status >= 400) {
        st->ErrorReply = true;
        return 0;
    }
    if (status >= 300) return n;
    // With MaxBytes 1000, Written 900 and a piece of 200, 1100 exceeds 1000, so TooLarge is set
    // and nothing of the piece is written.
    if (st->MaxBytes > 0 && st->Written + static_cast<int64_t>(n) > st->MaxBytes) {
        st->TooLarge = true;
        return 0;
    }
    st->Written += static_cast<int64_t>(n);
    if (std::fwrite(data, 1, n, st->File) != n) {
        st->WriteFailed = true;
        // errno is saved at once, before later calls can overwrite it, for the message strerror
        // builds.
        st->WriteErrno = errno;
        return 0;
    }
    return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* st = static_cast<TTransferState*>(user);
    const size_t n = size * count;
    std::string_view line(data, n);
    // Every reply in a redirect chain starts with its own HTTP/ line, so the line kept at the end
    // is the final reply's, without its CR and LF.
    if (StartsWithIgnoreCase(line, "HTTP/")) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
        st->StatusLine.assign(line);
    }
    return n;
}

void Report(const TTransferState& st) {
    // Calls only when both the pointer and the function it points to are set, passing a fresh
    // snapshot.
    if (st.OnProgress && *st.OnProgress) (*st.OnProgress)(st.Progress->Get());
}

int OnConnected(void* user, char*, char*, int, int) {
    auto* st = static_cast<TTransferState*>(user);
    // curl calls this once the connection is up and just before the request goes out; returning OK
    // lets the request go ahead.
    st->Progress->SetConnected(true);
    Report(*st);
    return CURL_PREREQFUNC_OK;
}

int OnProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t) {
    auto* st = static_cast<TTransferState*>(user);
    const TTransferProgress::TSnapshot before = st->Progress->Get();
    st->Progress->SetWork(static_cast<int64_t>(dlNow), static_cast<int64_t>(dlTotal));
    // curl calls this often even when nothing has moved, so the callback is told only of a changed
    // position or total. A nonzero return makes curl abort with CURLE_ABORTED_BY_CALLBACK.
    if (before.Pos != dlNow || before.Max != dlTotal) Report(*st);
    return st->Progress->StopRequested() ? 1 : 0;
}

struct TCurlEasy {
    CURL* Easy = curl_easy_init();
    CURLM* Multi = curl_multi_init();
    bool Added = false;
    ~TCurlEasy() {
        // The easy handle leaves the multi handle before either is cleaned up. Either init may
        // have returned null, and DownloadFile checks this before use.
        if (Added) curl_multi_remove_handle(Multi, Easy);
        if (Easy) curl_easy_cleanup(Easy);
        if (Multi) curl_multi_cleanup(Multi);
    }
};

TDownloadResult Failure(int32_t kind, std::string text) {
    TDownloadResult r;
    r.ErrorKind = kind;
    r.ErrorText = std::move(text);
    return r;
}

// The key and argument let DownloadErrorText show a translated message; ErrorText is the fallback
// when none is found.
TDownloadResult NotFound(const std::string& url) {
    TDownloadResult r;
    r.ErrorKind = dkNetwork;
    r.ErrorKey = "MS_FileNotFound";
    r.ErrorArg = url;
    r.ErrorText = "File not found: " + url;
    return r;
}

// Runs the transfer through a multi handle so that a stop request can wake
// the wait at once. Returns the transfer's own result code.
CURLcode Perform(TCurlEasy& curl, TTransferProgress& progress) {
    if (curl_multi_add_handle(curl.Multi, curl.Easy) != CURLM_OK) return CURLE_FAILED_INIT;
    curl.Added = true;
    CURLM* multi = curl.Multi;
    // The waker captures the raw multi handle; it is cleared again before returning, so a later
    // RequestStop never wakes a handle that TCurlEasy has already freed.
    progress.SetWaker([multi] { curl_multi_wakeup(multi); });
    CURLcode result = CURLE_OK;
    for (;;) {
        int running = 0;
        if (curl_multi_perform(curl.Multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        if (running == 0) {
            int left = 0;
            CURLMsg* msg = nullptr;
            // Stays at CURLE_FAILED_INIT if no DONE message is found for the handle.
            result = CURLE_FAILED_INIT;
            while ((msg = curl_multi_info_read(curl.Multi, &left)))
                if (msg->msg == CURLMSG_DONE) result = msg->data.result;
            break;
        }
        // Checked on every round, so a stop takes effect even while curl is not calling the
        // progress callback.
        if (progress.StopRequested()) {
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        // Sleeps until there is socket activity, a curl_multi_wakeup, or at most 1000 ms.
        curl_multi_poll(curl.Multi, nullptr, 0, 1000, nullptr);
    }
    progress.SetWaker(nullptr);
    return result;
}

}  // namespace

std::string DownloadErrorText(const TDownloadResult& result, const TTextLookup& lookup) {
    // Looks the key up in the Download section and fills in ErrorArg; an empty key, no lookup, or
    // an empty translation falls back to ErrorText.
    if (!result.ErrorKey.empty() && lookup) {
        const std::string text = lookup("Download", result.ErrorKey);
        if (!text.empty()) return FormatText(text, {result.ErrorArg});
    }
    return result.ErrorText;
}

void TTransferProgress::RequestStop() {
    // The flag is set before the waker runs, so the woken Perform loop already sees the stop; the
    // mutex keeps SetWaker from replacing the waker during the call.
    stop_.store(true);
    std::lock_guard<std::mutex> lock(wakerMutex_);
    if (waker_) waker_();
}

void TTransferProgress::SetWaker(std::function<void()> waker) {
    std::lock_guard<std::mutex> lock(wakerMutex_);
    waker_ = std::move(waker);
}

// The result is what CurlTlsVersion maps to a curl minimum: 10 to TLSv1_0, 11 to TLSv1_1, 13 to
// TLSv1_3, and everything else to 12.
int32_t MinTlsVersion(int32_t secureMethodInd) {
    switch (secureMethodInd) {
        case 3: return 10;
        case 4: return 11;
        case 6: return 13;
        default: return 12;
    }
}

int32_t ReadHtmlTitle(const std::string& path, std::string& title) {
    title.clear();
    // An error page is small; its head is all that is looked at.
    constexpr size_t kMaxRead = 64 * 1024;
    std::unique_ptr<std::ifstream> in = OpenFileForRead(path, false);
    if (!in) return -1;
    std::string text(kMaxRead, '\0');
    in->read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(std::max<std::streamsize>(in->gcount(), 0)));
    // The page is taken as Windows-1252 text: one byte a letter, so the
    // upper-cased title can be shown as it stands, accents included.
    for (char& c : text) c = Cp1252Upper(c);
    const size_t open = text.find("<TITLE>");
    if (open == std::string::npos) return -1;
    // Seven is the length of "<TITLE>". For example "<title>404 Not Found</title>" yields the
    // title "404 NOT FOUND", a blank at 3 and the code 404; "Forbidden" yields -1 with the title
    // kept.
    const size_t from = open + 7;
    const size_t close = text.find("</TITLE>", from);
    if (close == std::string::npos) return -1;
    title = Cp1252ToUtf8(std::string_view(text).substr(from, close - from));

    // A code is what comes before the first blank ("404 Not Found"),
    // trimmed. A title without a blank is shown as a text, even a number.
    const size_t blank = title.find(' ');
    if (blank == std::string::npos) return -1;
    const std::optional<int32_t> code = ParseWholeNumber(TrimBlanks(std::string_view(title).substr(0, blank)));
    return code ? *code : -1;
}

TDownloadResult DownloadFile(const TTransferRequest& request, TTransferProgress& progress) {
    EnsureCurlReady();
    // Clears the counters of any earlier transfer before the stop check, so a stopped request also
    // reports no work.
    progress.SetWork(0, 0);
    if (progress.StopRequested()) {
        TDownloadResult r;
        r.bStopped = true;
        return r;
    }

    std::error_code ec;
    // Any older file is removed first, so a failed download leaves no stale file behind.
    std::filesystem::remove(request.File, ec);
    TTransferState st;
    st.Progress = &progress;
    st.MaxBytes = request.MaxBytes;
    st.OnProgress = &request.OnProgress;
    st.File = std::fopen(request.File.c_str(), "wb");
    if (!st.File) return Failure(dkLocalFile, "Failed create file " + request.File + "!");

    TCurlEasy curl;
    if (!curl.Easy || !curl.Multi) {
        std::fclose(st.File);
        std::filesystem::remove(request.File, ec);
        return Failure(dkNetwork, "The network library could not be started.");
    }
    st.Easy = curl.Easy;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const bool secure = StartsWithIgnoreCase(request.Url, "https://");
    CURL* h = curl.Easy;
    curl_easy_setopt(h, CURLOPT_URL, request.Url.c_str());
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    // This runs on worker threads, where curl's use of signals for timeouts is not allowed.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    // A secure request is never redirected to a plain one.
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.ConnectTimeoutMs));
    curl_easy_setopt(h, CURLOPT_USERAGENT, "Parvex");
    // Lets curl refuse a reply whose announced length is too large; OnBody's own check covers
    // replies that announce none.
    if (request.MaxBytes > 0) curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.MaxBytes));
    curl_easy_setopt(h, CURLOPT_SSLVERSION, CurlTlsVersion(request.SecureMethodInd));
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!request.ExtraCaFile.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, request.ExtraCaFile.c_str());
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &st);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &st);
    curl_easy_setopt(h, CURLOPT_PREREQFUNCTION, OnConnected);
    curl_easy_setopt(h, CURLOPT_PREREQDATA, &st);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &st);

    const CURLcode code = Perform(curl, progress);
    progress.SetConnected(false);
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    // A failing fclose counts as a write error only when the transfer itself succeeded.
    const bool closed = std::fclose(st.File) == 0;

    TDownloadResult r;
    r.HttpStatus = static_cast<int32_t>(status);
    // The branches go from most to least telling: a stop, then an HTTP error status, a size limit,
    // local writing, name lookup, other curl errors, an unfollowed 3xx, and finally an HTML page
    // in place of the file.
    if (progress.StopRequested() || code == CURLE_ABORTED_BY_CALLBACK) {
        r.bStopped = true;
    } else if (status >= 400 && (code == CURLE_OK || st.ErrorReply || code == CURLE_FILESIZE_EXCEEDED)) {
        if (status == 404)
            r = NotFound(request.Url);
        else
            r = Failure(dkNetwork, st.StatusLine.empty() ? "HTTP error " + std::to_string(status) : st.StatusLine);
    } else if (st.TooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        r = Failure(dkNetwork, "The reply from " + request.Url + " is larger than " +
                                   std::to_string(request.MaxBytes) + " bytes.");
    } else if (st.WriteFailed || (code == CURLE_OK && !closed)) {
        r = Failure(dkLocalFile, "Cannot write file \"" + request.File + "\". " +
                                     std::strerror(st.WriteErrno ? st.WriteErrno : EIO));
    } else if (code == CURLE_COULDNT_RESOLVE_HOST) {
        r.ErrorKind = dkNetwork;
        r.ErrorKey = "MS_CantConnectWithHost";
        r.ErrorText = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
    } else if (code != CURLE_OK) {
        r = Failure(dkNetwork, errorBuffer[0] ? errorBuffer : curl_easy_strerror(code));
    } else if (status >= 300) {
        r = Failure(dkNetwork, st.StatusLine.empty() ? "HTTP error " + std::to_string(status) : st.StatusLine);
    } else if (IsHtmlFile(request.File)) {
        // The server answered with a page in place of the file.
        std::string title;
        if (ReadHtmlTitle(request.File, title) == 404)
            r = NotFound(request.Url);
        else
            r = Failure(dkNetwork, title);
    } else {
        r.Ok = true;
    }
    // Set again because NotFound and Failure build a fresh result without the status.
    r.HttpStatus = static_cast<int32_t>(status);
    if (!r.Ok) std::filesystem::remove(request.File, ec);
    return r;
}

// ---- Worker --------------------------------------------------------------

TDownloadWorker::~TDownloadWorker() {
    // Stops and joins, so the job's thread never outlives progress_ or result_.
    progress_.RequestStop();
    if (thread_.joinable()) thread_.join();
}

bool TDownloadWorker::Start(TJob job) {
    // Refuses while a job runs or while its result still waits for TakeResult; a finished thread
    // is joined before a new one is started.
    if (running_.load() || finished_.load()) return false;
    if (thread_.joinable()) thread_.join();
    progress_.ClearStop();
    progress_.SetWork(0, 0);
    running_.store(true);
    // result_ is written before finished_ is set, so a reader that sees finished_ true finds the
    // result complete.
    thread_ = std::thread([this, job = std::move(job)] {
        TDownloadResult r = job(progress_);
        result_ = std::move(r);
        finished_.store(true);
        running_.store(false);
    });
    return true;
}

// Joins the thread so it has fully ended, then clears finished_ so that Start is allowed again.
std::optional<TDownloadResult> TDownloadWorker::TakeResult() {
    if (!finished_.load()) return std::nullopt;
    if (thread_.joinable()) thread_.join();
    finished_.store(false);
    return std::move(result_);
}

// Blocks until the running job ends; nullopt when nothing was started or the result was already
// taken.
std::optional<TDownloadResult> TDownloadWorker::Wait() {
    if (!running_.load() && !finished_.load()) return std::nullopt;
    if (thread_.joinable()) thread_.join();
    return TakeResult();
}

}  // namespace px

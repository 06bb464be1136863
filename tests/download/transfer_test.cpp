/*
 * Exercises DownloadFile against the Python test server on loopback: whole files with progress
 * reports, redirects, failures read from the status or from an error page's title, a byte cap,
 * dropped and refused connections, and a file that cannot be created. TDownloadWorker is checked
 * for taking one job at a time, stopping, and being destroyed mid-transfer. ReadHtmlTitle and
 * MinTlsVersion get table tests, and the Secure suite runs HTTPS servers with certificates it
 * makes. Each suite shares its folder or server through static pointers set up once, while each
 * Transfer test gets its own download folder.
 */
#include "download/transfer.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "download/temp_dir.h"
#include "download/test_server.h"

namespace px {
namespace {

namespace fs = std::filesystem;

// One plain server for the suite; each test has its own download folder.
class Transfer : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root_ = new test::TTempDir;
        test::WriteFile(root_->File("plain.bin"), std::string(300000, 'x'));
        // The pages are numbered in this order, so page0 to page4 carry these five titles; the
        // tests below name them by those numbers.
        for (const char* title : {"404 Not Found", "\t404 Not Found", "404", " 404 Not Found", "Service Unavailable"}) {
            const std::string name = "page" + std::to_string(pages_++) + ".html";
            test::WriteFile(root_->File(name),
                            std::string("<!DOCTYPE html><html><head><title>") + title + "</title></head></html>");
        }
        // Running() is false when python3 could not be spawned or no port was read; SetUp asserts
        // it for every test.
        server_ = new test::TTestServer(root_->Path().string());
    }
    static void TearDownTestSuite() {
        // The server goes first so its process is stopped before its folder is removed.
        delete server_;
        delete root_;
    }
    void SetUp() override { ASSERT_TRUE(server_->Running()); }

    std::string Url(const std::string& path) const { return "http://" + server_->Host() + "/" + path; }
    // Downloads into this test's own folder; progress_ stays readable afterwards.
    TDownloadResult Get(const std::string& path, const std::string& file = "got.bin") {
        TTransferRequest r;
        r.Url = Url(path);
        r.File = dir_.File(file);
        return DownloadFile(r, progress_);
    }

    static inline test::TTempDir* root_ = nullptr;
    static inline test::TTestServer* server_ = nullptr;
    static inline int pages_ = 0;
    // A fresh folder for each test, so a check that got.bin is absent starts clean.
    test::TTempDir dir_;
    TTransferProgress progress_;
};

TEST_F(Transfer, FileArrivesWhole) {
    std::vector<TTransferProgress::TSnapshot> reports;
    TTransferRequest req;
    req.Url = Url("plain.bin");
    req.File = dir_.File("got.bin");
    req.OnProgress = [&](const TTransferProgress::TSnapshot& s) { reports.push_back(s); };
    const TDownloadResult r = DownloadFile(req, progress_);
    ASSERT_TRUE(r.Ok) << r.ErrorText;
    EXPECT_EQ(r.HttpStatus, 200);
    EXPECT_EQ(test::ReadFile(dir_.File("got.bin")), std::string(300000, 'x'));
    const TTransferProgress::TSnapshot s = progress_.Get();
    EXPECT_EQ(s.Pos, 300000);
    EXPECT_EQ(s.Max, 300000);
    // Connected is cleared once the transfer is over, though Pos and Max keep the final count.
    EXPECT_FALSE(s.Connected);

    // Reported from connecting to the last byte, never going back.
    ASSERT_FALSE(reports.empty());
    EXPECT_TRUE(reports.front().Connected);
    EXPECT_EQ(reports.back().Pos, 300000);
    for (size_t i = 1; i < reports.size(); ++i) EXPECT_GE(reports[i].Pos, reports[i - 1].Pos);
}

TEST_F(Transfer, RedirectIsFollowed) {
    const TDownloadResult r = Get("redirect/plain.bin");
    ASSERT_TRUE(r.Ok) << r.ErrorText;
    EXPECT_EQ(fs::file_size(dir_.File("got.bin")), 300000u);
}

TEST_F(Transfer, NotFoundByStatusAndByPage) {
    // Only this key has a template; its %s is filled with the URL, as the expected text shows.
    const TTextLookup lookup = [](std::string_view section, std::string_view key) -> std::string {
        return section == "Download" && key == "MS_FileNotFound" ? "Nothing at %s." : "";
    };
    // One case by status and two by page title; page1's leading tab still counts as not found
    // because the title is trimmed before its number is read.
    const std::string cases[] = {"missing.pz4", "page0.html", "page1.html"};
    for (const std::string& path : cases) {
        const TDownloadResult r = Get(path);
        EXPECT_FALSE(r.Ok) << path;
        EXPECT_EQ(r.ErrorKind, dkNetwork) << path;
        EXPECT_EQ(r.ErrorKey, "MS_FileNotFound") << path;
        EXPECT_EQ(DownloadErrorText(r, lookup), "Nothing at " + Url(path) + ".") << path;
        EXPECT_FALSE(fs::exists(dir_.File("got.bin"))) << path;
    }
}

TEST_F(Transfer, OtherServerFailuresGiveTheirText) {
    // A page whose title holds no code shows its title, a bare "404" too.
    const std::pair<const char*, const char*> pages[] = {
        {"page2.html", "404"}, {"page3.html", " 404 NOT FOUND"}, {"page4.html", "SERVICE UNAVAILABLE"}};
    TDownloadResult r;
    for (const auto& [page, text] : pages) {
        r = Get(page);
        EXPECT_FALSE(r.Ok) << page;
        EXPECT_EQ(r.ErrorKind, dkNetwork) << page;
        EXPECT_TRUE(r.ErrorKey.empty()) << page;
        EXPECT_EQ(r.ErrorText, text) << page;
    }

    r = Get("status/503");
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.ErrorKind, dkNetwork);
    EXPECT_EQ(r.HttpStatus, 503);
    EXPECT_NE(r.ErrorText.find("503"), std::string::npos) << r.ErrorText;
    EXPECT_TRUE(r.ErrorKey.empty());
    EXPECT_FALSE(fs::exists(dir_.File("got.bin")));

    // A redirect that leads nowhere is no file either.
    r = Get("status/302");
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.ErrorKind, dkNetwork);
    EXPECT_FALSE(fs::exists(dir_.File("got.bin")));
}

TEST_F(Transfer, ReplyLargerThanAllowedFails) {
    TTransferRequest req;
    req.Url = Url("plain.bin");
    req.File = dir_.File("got.bin");
    // One byte under the file's size fails, while 300000 exactly passes below: the cap is
    // inclusive.
    req.MaxBytes = 299999;
    const TDownloadResult r = DownloadFile(req, progress_);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.ErrorKind, dkNetwork);
    EXPECT_NE(r.ErrorText.find("larger than 299999"), std::string::npos) << r.ErrorText;
    EXPECT_FALSE(fs::exists(req.File));
    req.MaxBytes = 300000;
    EXPECT_TRUE(DownloadFile(req, progress_).Ok);

    // A long error page is still the error it names.
    req.Url = Url("status/404/500000");
    // MaxBytes is still 300000 here, below the page's size, and the 404 is still recognised.
    const TDownloadResult page = DownloadFile(req, progress_);
    EXPECT_EQ(page.ErrorKey, "MS_FileNotFound");
}

TEST_F(Transfer, DroppedConnectionFailsAndLeavesNoFile) {
    const TDownloadResult r = Get("drop/100000");
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.ErrorKind, dkNetwork);
    EXPECT_FALSE(r.ErrorText.empty());
    EXPECT_FALSE(fs::exists(dir_.File("got.bin")));
}

TEST_F(Transfer, RefusedConnection) {
    // A port that was free a moment ago: nothing listens there.
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // sin_port is zero from the brace initialisation, so bind takes any free port and getsockname
    // reads which.
    ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    socklen_t len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    close(s);
    TTransferRequest req;
    req.Url = "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/x";
    req.File = dir_.File("got.bin");
    const TDownloadResult r = DownloadFile(req, progress_);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.ErrorKind, dkNetwork);
    EXPECT_FALSE(r.ErrorText.empty());
}

TEST_F(Transfer, FileThatCannotBeCreated) {
    const TDownloadResult r = Get("plain.bin", "no-such-folder/got.bin");
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.ErrorKind, dkLocalFile);
    // A local failure is told apart from network ones by kind and gives this exact message.
    EXPECT_EQ(r.ErrorText, "Failed create file " + dir_.File("no-such-folder/got.bin") + "!");
}

// A stop ends a transfer at once, even while the server sends nothing.
TEST_F(Transfer, StopOnWorkerWhileServerStalls) {
    TDownloadWorker worker;
    TTransferRequest req;
    req.Url = Url("stall/5000");
    req.File = dir_.File("got.bin");
    ASSERT_TRUE(worker.Start([req](TTransferProgress& p) { return DownloadFile(req, p); }));
    // A second job is refused while the first runs.
    EXPECT_FALSE(worker.Start([](TTransferProgress&) { return TDownloadResult{}; }));
    while (worker.Progress().Get().Pos < 5000) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(worker.Progress().Get().Connected);
    // Max above 5000 shows the transfer is unfinished when Stop comes.
    EXPECT_GT(worker.Progress().Get().Max, 5000);
    worker.Stop();
    const std::optional<TDownloadResult> r = worker.Wait();
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->Ok);
    EXPECT_TRUE(r->bStopped);
    // A stopped result has no text even with no lookup at all.
    EXPECT_TRUE(DownloadErrorText(*r, nullptr).empty());
    EXPECT_FALSE(fs::exists(req.File));
    EXPECT_FALSE(worker.Busy());

    // The worker takes the next job.
    req.Url = Url("plain.bin");
    // The same worker accepts the next job once Wait has returned.
    ASSERT_TRUE(worker.Start([req](TTransferProgress& p) { return DownloadFile(req, p); }));
    const std::optional<TDownloadResult> next = worker.Wait();
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->Ok) << next->ErrorText;
}

// Leaving the block destroys the worker while the server stalls; the destructor has to end the
// transfer, and the partial file must be gone.
TEST_F(Transfer, WorkerDestroyedDuringTransferStopsIt) {
    TTransferRequest req;
    req.Url = Url("stall/100");
    req.File = dir_.File("got.bin");
    {
        TDownloadWorker worker;
        ASSERT_TRUE(worker.Start([req](TTransferProgress& p) { return DownloadFile(req, p); }));
        while (worker.Progress().Get().Pos < 100) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(fs::exists(req.File));
}

TEST(HtmlTitle, CodeBeforeTheFirstBlank) {
    test::TTempDir dir;
    struct Case {
        const char* page;
        int32_t code;
        const char* title;
    };
    const Case cases[] = {
        {"<html><title>404 Not Found</title>", 404, "404 NOT FOUND"},
        {"<html><title>500 Oops</title>", 500, "500 OOPS"},
        {"<html><title>404 </title>", 404, "404 "},
        // Trimmed of blanks and control characters before the number is read.
        {"<html><title>\t404\r\n Not Found</title>", 404, "\t404\r\n NOT FOUND"},
        // No blank, no code: the title alone is shown.
        {"<html><title>404</title>", -1, "404"},
        {"<html><title>404\tNot Found</title>", -1, "404\tNOT FOUND"},
        // The text before the first blank is empty or no number.
        {"<html><TITLE> 404 Not Found</TITLE>", -1, " 404 NOT FOUND"},
        {"<html><title>404x y</title>", -1, "404X Y"},
        {"<html><title>404x</title>", -1, "404X"},
        {"<html><title></title>", -1, ""},
        {"<html><title>404", -1, ""},
        {"<html>no title", -1, ""},
        // The page is Windows-1252: its letters are upper-cased and shown
        // as UTF-8, never as stray bytes.
        {"<title>d\xE9j\xE0 vu</title>", -1, "D\xC3\x89J\xC3\x80 VU"},
        {"<title>503 \x9Cuvre \xFF \x80 \xF7</title>", 503, "503 \xC5\x92UVRE \xC5\xB8 \xE2\x82\xAC \xC3\xB7"},
    };
    for (const Case& c : cases) {
        test::WriteFile(dir.File("p.html"), c.page);
        // Preset so each case shows the title being overwritten, even with an empty string when no
        // title is found.
        std::string title = "old";
        EXPECT_EQ(ReadHtmlTitle(dir.File("p.html"), title), c.code) << c.page;
        EXPECT_EQ(title, c.title) << c.page;
    }
}

// Indexes 0 to 2 give the same result as index 5, and 3 to 6 rise one step each; out-of-range
// indexes fall back to that of 5.
TEST(TlsVersion, MethodIndexGivesLowestVersion) {
    const int32_t expected[] = {12, 12, 12, 10, 11, 12, 13};
    for (int32_t i = 0; i < 7; ++i) EXPECT_EQ(MinTlsVersion(i), expected[i]) << i;
    EXPECT_EQ(MinTlsVersion(-1), 12);
    EXPECT_EQ(MinTlsVersion(7), 12);
}

// HTTPS against servers whose certificates the test makes.
class Secure : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new test::TTempDir;
        test::WriteFile(dir_->File("file.bin"), "secret jigsaw bytes");
        // One certificate names the loopback address and the other a different host; certsOk_ is
        // false if the openssl tool fails, and each test asserts it.
        certsOk_ = test::MakeCertificate(dir_->Path().string(), "good", "IP:127.0.0.1") &&
                   test::MakeCertificate(dir_->Path().string(), "other", "DNS:elsewhere.example");
    }
    static void TearDownTestSuite() { delete dir_; }

    // One server per call with the chosen certificate; maxTls caps the version it will speak.
    std::unique_ptr<test::TTestServer> Serve(const std::string& stem, const std::string& maxTls = "") {
        return std::make_unique<test::TTestServer>(
            dir_->Path().string(),
            test::TTestServer::TOptions{dir_->File(stem + ".crt"), dir_->File(stem + ".key"), maxTls});
    }
    // Index 5 is the default; ca is passed as ExtraCaFile, and an empty one adds nothing. Each
    // call uses its own progress.
    TDownloadResult Get(const test::TTestServer& server, const std::string& ca, int32_t method = 5) {
        TTransferRequest r;
        r.Url = "https://" + server.Host() + "/file.bin";
        r.File = dir_->File("got.bin");
        r.ExtraCaFile = ca;
        r.SecureMethodInd = method;
        TTransferProgress p;
        return DownloadFile(r, p);
    }

    static inline test::TTempDir* dir_ = nullptr;
    static inline bool certsOk_ = false;
};

TEST_F(Secure, TrustedCertificateAndHostName) {
    ASSERT_TRUE(certsOk_);
    auto server = Serve("good");
    ASSERT_TRUE(server->Running());
    const TDownloadResult r = Get(*server, dir_->File("good.crt"));
    ASSERT_TRUE(r.Ok) << r.ErrorText;
    EXPECT_EQ(test::ReadFile(dir_->File("got.bin")), "secret jigsaw bytes");
}

TEST_F(Secure, UntrustedCertificateOrWrongHostIsRefused) {
    ASSERT_TRUE(certsOk_);
    auto good = Serve("good");
    auto other = Serve("other");
    ASSERT_TRUE(good->Running() && other->Running());
    // No extra CA, so the self-signed certificate is not trusted.
    const TDownloadResult untrusted = Get(*good, "");
    EXPECT_FALSE(untrusted.Ok);
    EXPECT_EQ(untrusted.ErrorKind, dkNetwork);
    EXPECT_NE(untrusted.ErrorText.find("certificate"), std::string::npos) << untrusted.ErrorText;
    // The certificate is trusted but names another host than 127.0.0.1.
    const TDownloadResult wrongHost = Get(*other, dir_->File("other.crt"));
    EXPECT_FALSE(wrongHost.Ok);
    EXPECT_EQ(wrongHost.ErrorKind, dkNetwork);
    EXPECT_NE(wrongHost.ErrorText.find("host name"), std::string::npos) << wrongHost.ErrorText;
    EXPECT_FALSE(fs::exists(dir_->File("got.bin")));
}

TEST_F(Secure, LowestVersionIsEnforced) {
    ASSERT_TRUE(certsOk_);
    auto server = Serve("good", "1.2");
    ASSERT_TRUE(server->Running());
    EXPECT_TRUE(Get(*server, dir_->File("good.crt"), 5).Ok);
    EXPECT_TRUE(Get(*server, dir_->File("good.crt"), 1).Ok);  // SSL indexes act as TLS 1.2
    // Index 6 asks for a higher lowest version than the 1.2 cap, so the handshake fails.
    const TDownloadResult r = Get(*server, dir_->File("good.crt"), 6);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.ErrorKind, dkNetwork);
}

}  // namespace
}  // namespace px

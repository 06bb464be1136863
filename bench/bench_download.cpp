// Fetching a jigsaw from a local web server on 127.0.0.1: a 5 MB file GET
// into a file on disk, and the whole jigsaw path (a 5 MB stored archive
// fetched, unpacked and saved through a temporary file). A plain copy of
// the same 5 MB file on disk is measured beside them as the reference, and
// the time a stop takes to end a transfer from a silent server.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "download/catalogue.h"
#include "download/fetch.h"
#include "download/rar_writer.h"
#include "download/temp_dir.h"
#include "download/test_server.h"
#include "download/transfer.h"

namespace {

namespace fs = std::filesystem;
constexpr size_t kSize = 5 * 1000 * 1000;

std::vector<uint8_t> Payload() {
    std::vector<uint8_t> d(kSize);
    uint32_t seed = 1;
    for (uint8_t& b : d) {
        seed = seed * 134775813u + 1u;
        b = static_cast<uint8_t>(seed >> 24);
    }
    return d;
}

// One server and its folder for the whole run.
struct Site {
    px::test::TTempDir dir;
    std::unique_ptr<px::test::TTestServer> server;
    Site() {
        fs::create_directories(dir.Path() / "www/parvex/sets");
        fs::create_directories(dir.Path() / "home");
        const std::vector<uint8_t> data = Payload();
        std::ofstream(dir.File("www/file.bin"), std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        px::test::TRarWriter w;
        w.Add({.Name = "big.pz4", .Data = data});
        w.End();
        w.Save(dir.File("www/parvex/sets/big.rar"));
        server = std::make_unique<px::test::TTestServer>(dir.File("www"));
    }
};

Site& TheSite() {
    static Site site;
    return site;
}

void BM_DownloadFile(benchmark::State& state) {
    Site& site = TheSite();
    px::TTransferRequest req;
    req.Url = "http://" + site.server->Host() + "/file.bin";
    req.File = site.dir.File("got.bin");
    for (auto _ : state) {
        px::TTransferProgress progress;
        const px::TDownloadResult r = px::DownloadFile(req, progress);
        if (!r.Ok) state.SkipWithError(r.ErrorText.c_str());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}
BENCHMARK(BM_DownloadFile)->Name("BM_DownloadFile/5MB")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DownloadJigsaw(benchmark::State& state) {
    Site& site = TheSite();
    px::TDownloadSetup setup;
    setup.Host = site.server->Host();
    px::TDownloadEntry e;
    e.SetName = "Big";
    e.JigPath = "sets/";
    e.JigName = "big.rar";
    for (auto _ : state) {
        px::TTransferProgress progress;
        px::TUnpackedJigsaw jigsaw;
        px::TDownloadResult r =
            px::DownloadJigsaw(setup, e, site.dir.File("home"), site.dir.File("tempdn.dat"), progress, jigsaw);
        if (r.Ok) r = px::SaveJigsaw(jigsaw, e);
        if (!r.Ok) state.SkipWithError(r.ErrorText.c_str());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}
BENCHMARK(BM_DownloadJigsaw)->Name("BM_DownloadJigsaw/5MB")->Unit(benchmark::kMillisecond)->UseRealTime();

// How long a stop takes to end a transfer whose server has gone quiet: the
// time from the stop request to the worker's result.
void BM_StopStalledTransfer(benchmark::State& state) {
    Site& site = TheSite();
    px::TTransferRequest req;
    req.Url = "http://" + site.server->Host() + "/stall/1000";
    req.File = site.dir.File("stalled.bin");
    for (auto _ : state) {
        state.PauseTiming();
        px::TDownloadWorker worker;
        worker.Start([req](px::TTransferProgress& p) { return px::DownloadFile(req, p); });
        while (worker.Progress().Get().Pos < 1000) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        state.ResumeTiming();
        worker.Stop();
        const std::optional<px::TDownloadResult> r = worker.Wait();
        if (!r || !r->bStopped) state.SkipWithError("the transfer did not stop");
    }
}
BENCHMARK(BM_StopStalledTransfer)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_CopyFile(benchmark::State& state) {
    Site& site = TheSite();
    for (auto _ : state) {
        fs::copy_file(site.dir.File("www/file.bin"), site.dir.File("copy.bin"), fs::copy_options::overwrite_existing);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}
BENCHMARK(BM_CopyFile)->Name("BM_CopyFile/5MB")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// The largest catalogue a server may send, of short lines in one set,
// fetched and parsed as the download dialog does; the counter gives what
// the kept entries hold (the dialog's tree adds a node per entry).
void BM_LoadContents(benchmark::State& state) {
    Site& site = TheSite();
    std::string text = "<set>\n<set_name> S\n<files>\n";
    for (size_t n = 0; text.size() + 64 < static_cast<size_t>(px::MaxCatalogueBytes); ++n)
        text += "t" + std::to_string(n) + " 9 j" + std::to_string(n) + " 9\n";
    std::ofstream(site.dir.File("www/parvex/jigsaws-ver2.txt"), std::ios::binary) << text;
    px::TDownloadSetup setup;
    setup.Host = site.server->Host();
    size_t listed = 0, kept = 0;
    for (auto _ : state) {
        px::TTransferProgress progress;
        std::vector<px::TDownloadEntry> entries;
        const px::TDownloadResult r = px::LoadContents(setup, site.dir.File("catalogue.txt"),
                                                       site.dir.File("home") + "/", progress, entries, &listed);
        if (!r.Ok) state.SkipWithError("catalogue not fetched");
        kept = entries.size();
    }
    state.counters["listed"] = static_cast<double>(listed);
    state.counters["kept"] = static_cast<double>(kept);
    state.counters["kept_MiB"] = static_cast<double>(kept * sizeof(px::TDownloadEntry)) / (1024.0 * 1024.0);
}
BENCHMARK(BM_LoadContents)->Name("BM_LoadContents/16MiB")->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();

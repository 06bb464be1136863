// The system report on a machine made of fixture files.
#include "game/report.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>

#include "field/command_fixture.h"
#include "imaging/helpers.h"
#include "support/tempdir.h"

namespace px {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps each "\n" as written, so the parsers see exactly the fixture text; parent
// folders are made first and an existing file is overwritten.
void Put(const fs::path& root, const std::string& relative, const std::string& text) {
    const fs::path p = root / relative;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// A machine: an OS, a maker, an Intel processor (two of them listed),
// 16 GB of memory with 4 GB free, 2 GB of swap with 1 GB free, and the
// program on a file system mounted at a folder with a blank in its name.
void MakeMachine(const fs::path& root) {
    // Per the expected lines, ProductName comes from PRETTY_NAME with its escaped quotes undone,
    // CompositionEditionID from ID, DisplayVersion from the single-quoted VERSION and CurrentBuild
    // from VERSION_ID; the comment line and NAME do not show.
    Put(root, "etc/os-release",
        "# a comment\nNAME=\"Test OS\"\nPRETTY_NAME=\"Test OS 12 \\\"Kit\\\"\"\nID=testos\n"
        "VERSION='12 (kit)'\nVERSION_ID=\"12\"\n");
    // The expected lines take CurrentBuildNumber from this text whole, with major 6 and minor 1
    // split off its front.
    Put(root, "proc/sys/kernel/osrelease", "6.1.0-27-amd64\n");
    Put(root, "sys/class/dmi/id/product_name", "Box 3000\n");
    Put(root, "sys/class/dmi/id/sys_vendor", "Acme Ltd\n");
    // The "%d" is not a format and is written as it stands; the block is listed twice, yet the
    // report is expected to name only CentralProcessor0, with an Identifier built from family 6,
    // model 158 and stepping 10.
    const std::string cpu =
        "processor\t: %d\nvendor_id\t: GenuineIntel\ncpu family\t: 6\nmodel\t\t: 158\n"
        "model name\t: Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz\nstepping\t: 10\n\n";
    Put(root, "proc/cpuinfo", cpu + cpu);
    // With kB divided by 1024: MemTotal 16777216 gives 16384 Mb and MemAvailable 4194304 gives
    // 4096 Mb, so the load is (16384 - 4096) / 16384 = 75%; MemFree is not what the expected lines
    // use. The page file is 16384 + 2048 = 18432 Mb, of which 4096 + 1024 = 5120 Mb is free.
    Put(root, "proc/meminfo",
        "MemTotal:       16777216 kB\nMemFree:         1000000 kB\nMemAvailable:    4194304 kB\n"
        "SwapTotal:       2097152 kB\nSwapFree:        1048576 kB\nHugePages_Total:       0\n");
    // VmSize 1048576 kB is 1024 Mb, so the free address space is 134217728 - 1024 = 134216704 Mb.
    Put(root, "proc/self/status", "Name:\tparvex\nVmSize:\t 1048576 kB\n");
    // "\040" is an escaped blank, so the second entry is "/opt/my games". The exe path "/opt/my
    // games/parvex" must match it and not "/opt/my", which is only a text prefix, or "/". The
    // asked check shows this.
    Put(root, "proc/self/mounts",
        "/dev/sda1 / ext4 rw 0 0\n/dev/sdb1 /opt/my\\040games ext4 rw 0 0\n/dev/sdc1 /opt/my ext4 rw 0 0\n");
}

// Every value here shows up in Tail. Colours print as hex without a prefix. In PlaySettings,
// button 2 is mbMiddle and shift 5 = 1 | 4 is ssShift ssCtrl, then button 0 with shift 0, then
// button 7, which has no name, with shift 64 ssDouble, then bSingleWin 1 and bClickToDrag 0.
TSettings SomeSettings() {
    TSettings s;
    s.Bkg.lBkg = 0xABCDEF;
    s.AutoSave.bEnabled = 0;
    s.AutoSave.iIntervalMin = 15;
    s.bSoundPlay = false;
    s.Opts.EmbossStyle = 3;
    s.Opts.WoodStyle = 1;
    s.Opts.WoodColor = 0x49687A;
    s.bShowJoin = true;
    s.bFullScreen = true;
    s.PlaySettings = {2, 5, 0, 0, 7, 64, 1, 0};
    s.Opts.iStuckKoef = 20;
    s.sCurLang = "deutsch";
    s.bQuickHelp = false;
    s.Opts.sDnSrc = "dl.example.net";
    s.Opts.bUseSecure = 1;
    s.Opts.iSecureMethodInd = 3;
    return s;
}

// Each test gets a fresh temporary folder and fixture machine. settings is a member so that the
// pointer in in.Settings stays valid for the whole test.
class ReportTest : public ::testing::Test {
protected:
    TTempDir dir{"px-report"};
    TReportSources src;
    TSettings settings = SomeSettings();
    TReportInput in;

    void SetUp() override {
        src.Root = dir / "root";
        MakeMachine(src.Root);
        // 1.5 GB and 512 KB free.
        src.FreeSpace = [this](const std::string& path) -> int64_t {
            // Records the path the report asks about, so tests can check which mount point was
            // picked; it stays empty if the function is never called.
            asked = path;
            // 1610612736 bytes is 1536 Mb and 524288 is 0.5 Mb, which the report prints as
            // "1536,500 Mb" when the separator is a comma.
            return 1610612736 + 524288;
        };
        // Gives a date text that depends on no locale, so a test can match its "t" prefix.
        src.FormatDateTime = [](std::time_t t) { return "t" + std::to_string(t); };
        in.DateText = "12.12.2026 17:00:00";
        in.VersionText = "Version 1.0";
        in.ReleaseDateText = "December 12, 2026";
        in.ExePath = "/opt/my games/parvex";
        in.JigsPath = "/home/p/Parvex/Jigsaws/";
        in.SavesPath = "/home/p/Parvex/Saved Games/";
        in.Settings = &settings;
        in.ScreenW = 1920;
        in.ScreenH = 1080;
        in.BitsPerPixel = 32;
    }
    // Filled only through the FreeSpace stub set in SetUp.
    std::string asked;
};

// The lines every report starts with, 13 of them. There is no "Exe date" line because the
// fixture's exe path does not exist on the real disk, so "----------" sits right after the exe
// path at index 10.
std::vector<std::string> Head() {
    return {std::string(40, '='), "Parvex System Report", "", "Date: 12.12.2026 17:00:00", "",
            "------ Program ------", "", "Version 1.0", "December 12, 2026", "Exe path = /opt/my games/parvex",
            "----------", "Jigs Path = /home/p/Parvex/Jigsaws/", "Saved Games Path = /home/p/Parvex/Saved Games/"};
}

// Settings, screen, OS, system and memory sections for the fixture machine. The number lines
// assume ',' as the decimal separator.
std::vector<std::string> Tail() {
    return {
        "", "------ Options ------", "",
        "lBkg = ABCDEF",
        "----------", "AutoSave", "AutoSave_bEnabled = 0", "AutoSave_iIntervalMin = 15",
        "----------", "Sound", "CB_SoundPlay = 0",
        "----------", "Visual", "EmbossStyle = 3", "WoodStyle = 1", "WoodColor = 49687A", "CB_VisualShowJoin = 1",
        "FullScreen = 1",
        "----------", "Play",
        "RotCW_Button = mbMiddle", "RotCW_Shift =  ssShift ssCtrl",
        "RotCCW_Button = mbLeft", "RotCCW_Shift = ",
        "MoveOW_Button = ", "MoveOW_Shift =  ssDouble",
        "bSingleWin = 1", "bClickToDrag = 0", "iStuckKoef = 20",
        "----------", "Language", "sCurLang = deutsch", "ShowQuickHelp = 0",
        "----------", "Download", "sDnSrc = dl.example.net", "bUseSecure = 1", "iSecureMethodInd = 3",
        "", "------ Screen ------", "",
        "ScreenW = 1920, ScreenH = 1080", "BitsPerPixel = 32", "Planes = 1",
        "", "------ OS ------", "",
        "ProductName = Test OS 12 \"Kit\"", "EditionID = ", "CompositionEditionID = testos",
        "DisplayVersion = 12 (kit)", "CurrentBuild = 12", "CurrentBuildNumber = 6.1.0-27-amd64",
        "CurrentMajorVersionNumber = 6", "CurrentMinorVersionNumber = 1",
        "", "------ System ------", "",
        "SystemProductName = Box 3000", "SystemManufacturer = Acme Ltd",
#if defined(__x86_64__)
        "CPU = 8664",
#elif defined(__i386__)
        "CPU = 586",
#else
        "CPU = 0",
#endif
        "CentralProcessor0",
        "Identifier = Intel64 Family 6 Model 158 Stepping 10",
        "ProcessorNameString = Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz",
        "", "------ Memory ------", "",
        // 12 of 16 GB in use; the page file is memory and swap together;
        // the address space is 2^47 bytes less the program's 1 GB.
        "Memory Load = 75%",
        "Total Physical = 16384,000 Mb", "Avail Physical = 4096,000 Mb",
        "Total Virtual  = 134217728,000 Mb", "Avail Virtual  = 134216704,000 Mb",
        "Total PageFile = 18432,000 Mb", "Avail PageFile = 5120,000 Mb",
        "\"/opt/my games\" drive free space = 1536,500 Mb",
        "", std::string(40, '=')};
}

// No game is set, so no Jigsaw section appears between Head and Tail.
TEST_F(ReportTest, WithoutAGameEverySectionButTheJigsawsIsWrittenInOrder) {
    in.DecimalSeparator = ',';
    std::vector<std::string> want = Head();
    const std::vector<std::string> tail = Tail();
    want.insert(want.end(), tail.begin(), tail.end());
    // The comma set above gives "16384,000"; tests that leave the separator unset get "0.000" and
    // "8192.000", so the default is '.'.
    const std::vector<std::string> got = BuildSystemReport(in, src);
    EXPECT_EQ(got, want);
    EXPECT_EQ(asked, "/opt/my games");
}

// The report is expected to count groups per window, not pieces. Window 0 holds four pieces yet is
// expected to show 2 after pieces 1 and 2 were joined into group 0.
TEST_F(ReportTest, WithAGameTheJigsawSectionFollowsTheProgram) {
    TGameState game;
    testing::MakeLooseGame(game, 8);
    game.JigP.GameSeed = -5;
    game.JigP.ImageW = 640;
    game.JigP.ImageH = 480;
    game.JigP.TilePY = 2;
    game.JigP.TilePX = 4;
    game.JigP.Level = 3;
    game.JigP.SideNum = 2;
    game.Pieces[1].Group = game.Pieces[2].Group = 0;
    // MW_POCKET + n puts a piece in pocket n: two pieces in pocket 1 and one in pocket 3, with
    // pockets 0 and 2 left empty.
    const uint8_t wins[8] = {0, 0, 0, 0, 1, MW_POCKET + 1, MW_POCKET + 1, MW_POCKET + 3};
    for (int i = 0; i < 8; ++i) game.Pieces[static_cast<size_t>(i)].Win = wins[i];
    TFieldWindows windows;
    in.Game = &game;
    in.Windows = &windows;
    // Non-ASCII names are passed as UTF-8 and expected back unchanged.
    in.sJig = "/j/Übung.pvj";
    in.sSolve = "";
    in.sJigName = "Übung";
    in.DecimalSeparator = ',';
    std::vector<std::string> want = Head();
    const std::vector<std::string> jig = {
        "", "------ Jigsaw ------", "",
        "sJig: /j/Übung.pvj", "sSolve: ", "sJigName: Übung",
        "GameSeed = -5", "ImageW = 640, ImageH = 480", "JigsL = 0, JigsT = 0", "MaskS = 40, TileS = 20",
        "TilePX = 4, TilePY = 2", "PicPX = 0, PicPY = 0", "TileNum = 8, TotalTileNum = 8", "Level = 3",
        "Rotate = 0", "BorderStyle = 0", "ShapeStyle = 0", "SpreadOut = 0", "FitToScreen = 0", "SideNum = 2",
        "Jigs in MW_SIDE0 = 2", "Jigs in MW_SIDE1 = 1",
        "Jigs in MW_POCKET0 = 0", "Jigs in MW_POCKET1 = 2", "Jigs in MW_POCKET2 = 0", "Jigs in MW_POCKET3 = 1",
        // Six groups: five joins to go, (8 - 5) / 8 = 37.5 % rounds to even.
        "iUnsolvedNum = 5", "iSolvedPercent = 38"};
    want.insert(want.end(), jig.begin(), jig.end());
    const std::vector<std::string> tail = Tail();
    want.insert(want.end(), tail.begin(), tail.end());
    EXPECT_EQ(BuildSystemReport(in, src), want);
}

// With the whole fixture root gone and no free-space function, texts come out empty and numbers
// come out zero instead of the report failing. The closing rule is still the last line.
TEST_F(ReportTest, MissingSourcesGiveEmptyTextsAndZeros) {
    fs::remove_all(src.Root);
    src.FreeSpace = nullptr;
    in.ExePath = "/usr/games/parvex";
    const std::vector<std::string> got = BuildSystemReport(in, src);
    auto has = [&](const std::string& line) { return std::find(got.begin(), got.end(), line) != got.end(); };
    for (const char* line : {"ProductName = ", "DisplayVersion = ", "CurrentMajorVersionNumber = 0",
                             "SystemProductName = ", "Identifier = ", "ProcessorNameString = ", "Memory Load = 0%",
                             "Total Physical = 0.000 Mb", "Avail PageFile = 0.000 Mb"})
        EXPECT_TRUE(has(line)) << line;
    // Without a mount table there is no drive to name.
    EXPECT_FALSE(
        std::any_of(got.begin(), got.end(), [](const std::string& l) { return l.find("drive") != std::string::npos; }));
    EXPECT_EQ(got.back(), std::string(40, '='));
}

// Only meminfo is removed, so the SysInfo counters take its place. 8 GB total with 6 GB free gives
// a load of (8192 - 6144) / 8192 = 25%, and a page file of 6144 + 0 Mb free because there is no
// swap.
TEST_F(ReportTest, WithoutMeminfoTheKernelCountersAreUsed) {
    fs::remove(src.Root / "proc/meminfo");
    src.SysInfo = [](TSysMemory& m) {
        m.TotalRam = uint64_t{8} << 30;
        m.AvailRam = uint64_t{6} << 30;
        m.TotalSwap = 0;
        m.FreeSwap = 0;
        return true;
    };
    const std::vector<std::string> got = BuildSystemReport(in, src);
    auto has = [&](const std::string& line) { return std::find(got.begin(), got.end(), line) != got.end(); };
    EXPECT_TRUE(has("Memory Load = 25%"));
    EXPECT_TRUE(has("Total Physical = 8192.000 Mb"));
    EXPECT_TRUE(has("Avail PageFile = 6144.000 Mb"));
}

TEST_F(ReportTest, TheProgramsDateIsWrittenWhenTheFileIsThere) {
    const fs::path exe = dir / "parvex";
    // A real file makes the report add a date line after the exe path and shift the separator from
    // index 10 to 11.
    Put(dir.Path(), "parvex", "x");
    const auto when = fs::file_time_type::clock::now();
    fs::last_write_time(exe, when);
    in.ExePath = exe.string();
    const std::vector<std::string> got = BuildSystemReport(in, src);
    ASSERT_GT(got.size(), 10u);
    EXPECT_EQ(got[9], "Exe path = " + exe.string());
    // rfind with position 0 only tests whether the line starts with the prefix; the stubbed
    // FormatDateTime supplies the "t".
    ASSERT_EQ(got[10].rfind("Exe date = t", 0), 0u) << got[10];
    EXPECT_EQ(got[11], "----------");
    // The file lies on "/" of the fixture's mount table.
    EXPECT_EQ(asked, "/");
}

// Each shift bit adds one name with a leading blank: 1 ssShift, 2 ssAlt, 4 ssCtrl, on up to 64
// ssDouble, so 127 names all seven. Bit 128 is ignored, and buttons outside 0 to 2 give an empty
// text.
TEST(ReportTexts, ShiftAndButtonTexts) {
    EXPECT_EQ(ShiftStateText(0), "");
    EXPECT_EQ(ShiftStateText(4), " ssCtrl");
    EXPECT_EQ(ShiftStateText(127), " ssShift ssAlt ssCtrl ssLeft ssRight ssMiddle ssDouble");
    EXPECT_EQ(ShiftStateText(128 | 2), " ssAlt");
    EXPECT_EQ(MouseButtonText(0), "mbLeft");
    EXPECT_EQ(MouseButtonText(1), "mbRight");
    EXPECT_EQ(MouseButtonText(2), "mbMiddle");
    EXPECT_EQ(MouseButtonText(3), "");
}

// Reads the whole file as raw bytes so the test can check the byte order mark and line ends
// exactly.
std::string ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

TEST_F(ReportTest, TheFileIsUtf16WithMarkAndCrLfAndASecondRunReplacesIt) {
    const fs::path out = dir / "docs" / std::string(kReportFileName);
    fs::create_directories(out.parent_path());
    // The longer old report sits under the name the report is written to, so a second write that
    // only overwrote in place would leave its 'x' tail behind and the exact byte match would fail.
    Put(dir.Path(), "docs/px-report.txt", std::string(100000, 'x'));  // a longer old report
    in.sJigName = "Ü";
    ASSERT_EQ(MakeSystemReport(out, in, src), TReportResult::Written);
    in.DateText = "second";
    const std::vector<std::string> second = BuildSystemReport(in, src);
    ASSERT_EQ(MakeSystemReport(out, in, src), TReportResult::Written);

    const std::string bytes = ReadAll(out);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), std::string("\xFF\xFE", 2));
    // Expected bytes are UTF-16 little-endian: the FF FE mark, then each code unit low byte first.
    // Every line ends in CR LF, the last one too, and "Ü" becomes the single unit 0x00DC.
    std::string expected("\xFF\xFE", 2);
    for (const std::string& line : second)
        for (char16_t c : Utf8ToUtf16(line) + u"\r\n") {
            expected += static_cast<char>(c & 0xFF);
            expected += static_cast<char>(c >> 8);
        }
    EXPECT_EQ(bytes, expected);
    // 28 bytes are the 14 characters of "Date: second" plus CR LF, each followed by a zero byte,
    // which shows the second run's text replaced the first.
    EXPECT_NE(bytes.find(std::string("D\0a\0t\0e\0:\0 \0s\0e\0c\0o\0n\0d\0\r\0\n\0", 28)), std::string::npos);
    // Nothing else is left in the folder.
    int files = 0;
    // Counting regular files shows no temporary file is left beside the report.
    for (const auto& e : fs::directory_iterator(out.parent_path())) files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1);
}

// The disk, with a rename that fails.
class TFailingRename : public TSaveFileSystem {
public:
    // Each method forwards to the real disk except Rename, so writing and cleanup run for real and
    // only the final swap fails.
    std::unique_ptr<TSaveFile> OpenForUpdate(const fs::path& p, int& e) override { return disk.OpenForUpdate(p, e); }
    std::unique_ptr<TSaveFile> OpenForRead(const fs::path& p, int& e) override { return disk.OpenForRead(p, e); }
    std::unique_ptr<TSaveFile> CreateTemp(const fs::path& t, fs::path& c, int& e) override {
        return disk.CreateTemp(t, c, e);
    }
    // Any nonzero return is taken as an errno-style failure.
    int Rename(const fs::path&, const fs::path&) override { return EIO; }
    int Remove(const fs::path& p) override { return disk.Remove(p); }
    void SyncFolder(const fs::path& f) override { disk.SyncFolder(f); }
    bool SameFile(const fs::path& a, const fs::path& b) override { return disk.SameFile(a, b); }
    // Set where it is declared, so it is ready before any forwarded call.
    TSaveFileSystem& disk = DiskFileSystem();
};

TEST_F(ReportTest, AFailedWriteKeepsTheOldReportAndANewFolderCannotBeMade) {
    const fs::path out = dir / "px-report.txt";
    Put(dir.Path(), "px-report.txt", "old");
    TFailingRename failing;
    // A failed rename must leave the old report's bytes untouched and remove the temporary file,
    // so one regular file remains.
    EXPECT_EQ(MakeSystemReport(out, in, src, failing), TReportResult::WriteFailed);
    EXPECT_EQ(ReadAll(out), "old");
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir.Path())) files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1);
    // A parent folder that does not exist gives CannotCreate.
    EXPECT_EQ(MakeSystemReport(dir / "no such folder" / "px-report.txt", in, src), TReportResult::CannotCreate);
}

}  // namespace
}  // namespace px

namespace px {
namespace {

// The real sources on this machine give a memory size and a drive.
TEST(ReportOnThisMachine, TheSystemsOwnSourcesAreRead) {
    TReportInput in;
    // The running test binary is a file that surely exists, so the report must give it a date
    // line.
    in.ExePath = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::vector<std::string> got = BuildSystemReport(in, SystemReportSources());
    auto starts = [&](const std::string& prefix) {
        return std::find_if(got.begin(), got.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    };
    ASSERT_NE(starts("Total Physical = "), got.end());
    EXPECT_NE(*starts("Total Physical = "), "Total Physical = 0.000 Mb");
    // A drive line starts with the quoted mount point, and every mount point begins with "/".
    EXPECT_NE(starts("\"/"), got.end());  // the program's file system
    EXPECT_NE(starts("Exe date = "), got.end());
}

}  // namespace
}  // namespace px

// The system report's lines and its file.
#include "game/report.h"

#include <sys/stat.h>

#include <cinttypes>
#include <cstdio>

#include "engine/piecetable.h"
#include "game/report_system.h"
#include "imaging/helpers.h"

namespace px {

namespace {

std::string Dec(int64_t v) { return std::to_string(v); }

std::string Hex(int32_t v) {
    // Sixteen chars hold the widest output: eight hex digits and the terminator.
    char buf[16];
    // The unsigned cast makes negative values print as their 32-bit pattern, e.g. -1 gives
    // "FFFFFFFF". Digits are uppercase, with no prefix and no leading zeros.
    std::snprintf(buf, sizeof buf, "%X", static_cast<uint32_t>(v));
    return buf;
}

// Megabytes with three decimals: (bytes shr 10) / 1024.
std::string Mb(uint64_t bytes, char separator) {
    char buf[64];
    // Bytes below a whole KiB are dropped by the shift. For example, 3670016 bytes >> 10 gives
    // 3584, and 3584 / 1024 prints as "3.500", or "3,500" when separator is ','.
    std::snprintf(buf, sizeof buf, "%0.3f", static_cast<double>(bytes >> 10) / 1024.0);
    std::string s = buf;
    if (const size_t dot = s.find('.'); dot != std::string::npos) s[dot] = separator;
    return s;
}

// Forty '=' characters, used as the report's first and last lines.
const std::string kRule(40, '=');

// Adds a blank line, the heading framed by six dashes (e.g. "------ Jigsaw ------"), then another
// blank line.
void Section(std::vector<std::string>& out, const std::string& name) {
    out.push_back("");
    out.push_back("------ " + name + " ------");
    out.push_back("");
}

void ProgramSection(std::vector<std::string>& out, const TReportInput& in, const TReportSources& src) {
    // No leading blank here, because BuildSystemReport already pushed one after the date line.
    out.push_back("------ Program ------");
    out.push_back("");
    out.push_back(in.VersionText);
    out.push_back(in.ReleaseDateText);
    out.push_back("Exe path = " + in.ExePath);
    struct stat st {};
    // The date line is written only when the path is non-empty, stat succeeds and the target is a
    // regular file. Without a FormatDateTime reader the line is still written, with nothing after
    // "= ".
    if (!in.ExePath.empty() && ::stat(in.ExePath.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        out.push_back("Exe date = " + (src.FormatDateTime ? src.FormatDateTime(st.st_mtime) : std::string()));
    out.push_back("----------");
    out.push_back("Jigs Path = " + in.JigsPath);
    out.push_back("Saved Games Path = " + in.SavesPath);
}

void JigsawSection(std::vector<std::string>& out, const TReportInput& in) {
    // Both in.Game and in.Windows are dereferenced unchecked; BuildSystemReport calls this only
    // when both are non-null.
    TGameState& game = *in.Game;
    const TJigParams& j = game.JigP;
    Section(out, "Jigsaw");
    out.push_back("sJig: " + in.sJig);
    out.push_back("sSolve: " + in.sSolve);
    out.push_back("sJigName: " + in.sJigName);
    out.push_back("GameSeed = " + Dec(j.GameSeed));
    out.push_back("ImageW = " + Dec(j.ImageW) + ", ImageH = " + Dec(j.ImageH));
    out.push_back("JigsL = " + Dec(j.JigsL) + ", JigsT = " + Dec(j.JigsT));
    out.push_back("MaskS = " + Dec(j.MaskS) + ", TileS = " + Dec(j.TileS));
    out.push_back("TilePX = " + Dec(j.TilePX) + ", TilePY = " + Dec(j.TilePY));
    out.push_back("PicPX = " + Dec(j.PicPX) + ", PicPY = " + Dec(j.PicPY));
    out.push_back("TileNum = " + Dec(j.TileNum) + ", TotalTileNum = " + Dec(j.TotalTileNum));
    out.push_back("Level = " + Dec(j.Level));
    out.push_back("Rotate = " + Dec(j.Rotate));
    out.push_back("BorderStyle = " + Dec(j.BorderStyle));
    out.push_back("ShapeStyle = " + Dec(j.ShapeStyle));
    out.push_back("SpreadOut = " + Dec(j.SpreadOut));
    out.push_back("FitToScreen = " + Dec(j.FitToScreen));
    out.push_back("SideNum = " + Dec(j.SideNum));
    const TFieldWindows& wins = *in.Windows;
    out.push_back("Jigs in MW_SIDE0 = " + Dec(CountGroupsInWindow(game, wins.Wins[MW_SIDE0], true)));
    out.push_back("Jigs in MW_SIDE1 = " + Dec(CountGroupsInWindow(game, wins.Wins[MW_SIDE1], true)));
    // Pocket windows sit at consecutive indices from MW_POCKET, and each label carries its
    // zero-based pocket number.
    for (int i = 0; i < kPocketCount; ++i)
        out.push_back("Jigs in MW_POCKET" + Dec(i) + " = " +
                      Dec(CountGroupsInWindow(game, wins.Wins[static_cast<size_t>(MW_POCKET + i)], true)));
    int32_t unsolved = 0, percent = 0;
    // The two counts come back through the reference arguments; the zero starting values are what
    // get written if the call does not set them.
    GetSolveProgress(game, true, unsolved, percent);
    out.push_back("iUnsolvedNum = " + Dec(unsolved));
    out.push_back("iSolvedPercent = " + Dec(percent));
}

void OptionsSection(std::vector<std::string>& out, const TSettings& s) {
    Section(out, "Options");
    out.push_back("lBkg = " + Hex(s.Bkg.lBkg));
    out.push_back("----------");
    out.push_back("AutoSave");
    out.push_back("AutoSave_bEnabled = " + Dec(s.AutoSave.bEnabled));
    out.push_back("AutoSave_iIntervalMin = " + Dec(s.AutoSave.iIntervalMin));
    out.push_back("----------");
    out.push_back("Sound");
    // Flags are written as 1 or 0 rather than true or false.
    out.push_back("CB_SoundPlay = " + Dec(s.bSoundPlay ? 1 : 0));
    out.push_back("----------");
    out.push_back("Visual");
    out.push_back("EmbossStyle = " + Dec(s.Opts.EmbossStyle));
    out.push_back("WoodStyle = " + Dec(s.Opts.WoodStyle));
    out.push_back("WoodColor = " + Hex(s.Opts.WoodColor));
    out.push_back("CB_VisualShowJoin = " + Dec(s.bShowJoin ? 1 : 0));
    out.push_back("FullScreen = " + Dec(s.bFullScreen ? 1 : 0));
    out.push_back("----------");
    out.push_back("Play");
    const TPlaySettings& p = s.PlaySettings;
    out.push_back("RotCW_Button = " + MouseButtonText(p.RotCW_Button));
    out.push_back("RotCW_Shift = " + ShiftStateText(p.RotCW_Shift));
    out.push_back("RotCCW_Button = " + MouseButtonText(p.RotCCW_Button));
    out.push_back("RotCCW_Shift = " + ShiftStateText(p.RotCCW_Shift));
    out.push_back("MoveOW_Button = " + MouseButtonText(p.MoveOW_Button));
    out.push_back("MoveOW_Shift = " + ShiftStateText(p.MoveOW_Shift));
    out.push_back("bSingleWin = " + Dec(p.bSingleWin));
    out.push_back("bClickToDrag = " + Dec(p.bClickToDrag));
    out.push_back("iStuckKoef = " + Dec(s.Opts.iStuckKoef));
    out.push_back("----------");
    out.push_back("Language");
    out.push_back("sCurLang = " + s.sCurLang);
    out.push_back("ShowQuickHelp = " + Dec(s.bQuickHelp ? 1 : 0));
    out.push_back("----------");
    out.push_back("Download");
    out.push_back("sDnSrc = " + s.Opts.sDnSrc);
    out.push_back("bUseSecure = " + Dec(s.Opts.bUseSecure));
    out.push_back("iSecureMethodInd = " + Dec(s.Opts.iSecureMethodInd));
}

// Major and minor of a kernel release such as "6.1.0-27-amd64".
void KernelVersion(const std::string& release, int32_t& major, int32_t& minor) {
    // Zeroing first means a release with only a major number, e.g. "6", gives major 6 and minor 0.
    major = minor = 0;
    // For "6.1.0-27-amd64", sscanf reads 6 and 1 and stops at the second dot. An empty or
    // non-numeric string converts nothing, so both values are reset to 0.
    if (std::sscanf(release.c_str(), "%" SCNd32 ".%" SCNd32, &major, &minor) < 1) major = minor = 0;
}

void SystemSections(std::vector<std::string>& out, const TReportInput& in, const TReportSources& src) {
    Section(out, "Screen");
    out.push_back("ScreenW = " + Dec(in.ScreenW) + ", ScreenH = " + Dec(in.ScreenH));
    out.push_back("BitsPerPixel = " + Dec(in.BitsPerPixel));
    out.push_back("Planes = " + Dec(in.Planes));

    Section(out, "OS");
    auto os = report::ReadOsRelease(src);
    const std::string kernel = report::ReadFirstLine(src, "proc/sys/kernel/osrelease");
    // Uses PRETTY_NAME when os-release has it, else NAME.
    out.push_back("ProductName = " + (os.count("PRETTY_NAME") ? os["PRETTY_NAME"] : os["NAME"]));
    out.push_back("EditionID = " + os["VARIANT_ID"]);
    out.push_back("CompositionEditionID = " + os["ID"]);
    out.push_back("DisplayVersion = " + os["VERSION"]);
    out.push_back("CurrentBuild = " + os["VERSION_ID"]);
    out.push_back("CurrentBuildNumber = " + kernel);
    int32_t major = 0, minor = 0;
    KernelVersion(kernel, major, minor);
    out.push_back("CurrentMajorVersionNumber = " + Dec(major));
    out.push_back("CurrentMinorVersionNumber = " + Dec(minor));
    // There is no system folder to name here; its lines, and the second
    // free-space line below, are written only where there is one.

    Section(out, "System");
    out.push_back("SystemProductName = " + report::ReadFirstLine(src, "sys/class/dmi/id/product_name"));
    out.push_back("SystemManufacturer = " + report::ReadFirstLine(src, "sys/class/dmi/id/sys_vendor"));
    out.push_back("CPU = " + Dec(report::ProcessorType()));
    out.push_back("CentralProcessor0");
    const report::TCpuInfo cpu = report::ReadCpuInfo(src);
    out.push_back("Identifier = " + cpu.Identifier);
    out.push_back("ProcessorNameString = " + cpu.Name);

    Section(out, "Memory");
    const report::TMemoryStatus m = report::ReadMemoryStatus(src);
    // The user's separator is applied only to the memory and free-space figures.
    const char sep = in.DecimalSeparator;
    out.push_back("Memory Load = " + Dec(m.Load) + "%");
    out.push_back("Total Physical = " + Mb(m.TotalPhys, sep) + " Mb");
    out.push_back("Avail Physical = " + Mb(m.AvailPhys, sep) + " Mb");
    out.push_back("Total Virtual  = " + Mb(m.TotalVirtual, sep) + " Mb");
    out.push_back("Avail Virtual  = " + Mb(m.AvailVirtual, sep) + " Mb");
    out.push_back("Total PageFile = " + Mb(m.TotalPageFile, sep) + " Mb");
    out.push_back("Avail PageFile = " + Mb(m.AvailPageFile, sep) + " Mb");
    // The program's "drive" is the file system it lies on.
    const std::string drive = report::MountPointOf(src, in.ExePath);
    // When the program's file system cannot be found, the free-space line is left out.
    if (!drive.empty()) {
        // Without a FreeSpace reader the value is -1. Negative results are clamped to 0 before the
        // unsigned cast, so an unknown size prints as "0.000" instead of a huge number.
        const int64_t free = src.FreeSpace ? src.FreeSpace(drive) : -1;
        out.push_back("\"" + drive + "\" drive free space = " + Mb(free < 0 ? 0 : static_cast<uint64_t>(free), sep) +
                      " Mb");
    }
}

}  // namespace

std::string ShiftStateText(uint8_t shift) {
    // Names are indexed by bit position; each carries its leading space, so they concatenate
    // directly.
    static const char* const kNames[] = {" ssShift", " ssAlt", " ssCtrl", " ssLeft", " ssRight", " ssMiddle", " ssDouble"};
    std::string s;
    // Only bits 0 to 6 are tested, so bit 7 is ignored. For example, shift 5 (bits 0 and 2) gives
    // " ssShift ssCtrl", and 0 gives an empty string.
    for (int bit = 0; bit < 7; ++bit)
        if (shift & (1u << bit)) s += kNames[bit];
    return s;
}

std::string MouseButtonText(uint8_t button) {
    switch (button) {
    case 0: return "mbLeft";
    case 1: return "mbRight";
    case 2: return "mbMiddle";
    default: return {};
    }
}

// Line order: rule, title, blank, date, blank, program section, optional jigsaw section, options,
// screen/OS/system/memory, blank, rule.
std::vector<std::string> BuildSystemReport(const TReportInput& in, const TReportSources& src) {
    std::vector<std::string> out;
    out.push_back(kRule);
    out.push_back(in.ProductName + " System Report");
    out.push_back("");
    out.push_back("Date: " + in.DateText);
    out.push_back("");
    ProgramSection(out, in, src);
    if (in.Game && in.Windows) JigsawSection(out, in);
    // A local default-constructed TSettings stands in when no settings are given; it outlives the
    // OptionsSection call that uses it.
    const TSettings defaults;
    OptionsSection(out, in.Settings ? *in.Settings : defaults);
    SystemSections(out, in, src);
    out.push_back("");
    out.push_back(kRule);
    return out;
}

TReportResult WriteReportFile(const std::filesystem::path& path, const std::vector<std::string>& lines,
                              TSaveFileSystem& fs) {
    // FF FE is the UTF-16 little-endian byte-order mark.
    std::vector<uint8_t> bytes = {0xFF, 0xFE};
    for (const std::string& line : lines) {
        // Each line gets CR LF appended, then every UTF-16 unit is stored low byte first, e.g. 'A'
        // (0x0041) becomes 41 00.
        for (char16_t c : Utf8ToUtf16(line) + u"\r\n") {
            bytes.push_back(static_cast<uint8_t>(c & 0xFF));
            bytes.push_back(static_cast<uint8_t>(c >> 8));
        }
    }
    std::filesystem::path temp;
    int err = 0;
    // CreateTemp names the temporary file in temp; a null result means nothing was created, so
    // there is nothing to clean up.
    std::unique_ptr<TSaveFile> file = fs.CreateTemp(path, temp, err);
    if (!file) return TReportResult::CannotCreate;
    bool ok = file->WriteAt(0, bytes) == 0 && file->Sync() == 0;
    // Close runs even after a failed write or sync, so the file is closed before any Remove. Its
    // failure also fails the report.
    ok = file->Close() == 0 && ok;
    // Releases the file object before the rename and any removal.
    file.reset();
    // The rename runs only after every earlier step succeeded, so path only ever receives a
    // complete file.
    ok = ok && fs.Rename(temp, path) == 0;
    if (!ok) {
        // The temporary file is discarded on failure, leaving any earlier report at path
        // untouched.
        fs.Remove(temp);
        return TReportResult::WriteFailed;
    }
    // Flushes the folder holding the renamed file, using "." for a bare file name. Its result does
    // not change the returned outcome.
    fs.SyncFolder(path.has_parent_path() ? path.parent_path() : std::filesystem::path("."));
    return TReportResult::Written;
}

TReportResult MakeSystemReport(const std::filesystem::path& path, const TReportInput& input,
                               const TReportSources& sources, TSaveFileSystem& fs) {
    // The lines are built in full before any file is created.
    return WriteReportFile(path, BuildSystemReport(input, sources), fs);
}

}  // namespace px

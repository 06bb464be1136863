// Reading the Linux sources of the system report.
#include "game/report_system.h"

#include <sys/statvfs.h>
#include <sys/sysinfo.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <vector>

namespace px::report {

namespace {

namespace fs = std::filesystem;

// Every source is a small text file; anything larger is not what we expect.
constexpr std::streamsize kMaxSourceSize = 1 << 20;

// The relative path is joined onto src.Root with std::filesystem's operator/, so an absolute
// relative path would replace the root entirely; every caller here passes paths without a leading
// slash, such as "proc/meminfo".
fs::path Beneath(const TReportSources& src, const std::string& relative) { return src.Root / relative; }

// False only when the file cannot be opened. A file longer than kMaxSourceSize (1 MiB) is cut at
// that size rather than refused, and an empty file gives an empty text and true.
bool ReadText(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // The string is first grown to the full limit so that read has room to write into, and is then
    // shrunk to gcount, the bytes actually read.
    out.assign(static_cast<size_t>(kMaxSourceSize), '\0');
    in.read(out.data(), kMaxSourceSize);
    out.resize(static_cast<size_t>(in.gcount()));
    return true;
}

// Every byte from 0x00 to 0x20 counts as blank, so tabs, CRs and NULs are stripped as well. The
// unsigned char cast keeps bytes above 0x7F from comparing as negative and being stripped.
std::string Trim(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return std::string(s);
}

// The views point into text, which must outlive them. A trailing newline adds no empty last line:
// "a\nb\n" gives {"a","b"}, while "a\n\nb" keeps its empty middle line. CRs stay in the lines, and
// empty text gives no lines.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// An os-release value: double or single quotes around it, and backslash
// escapes inside double quotes.
std::string Unquote(std::string_view v) {
    // The size check lets a lone quote character fall through unchanged. Single-quoted content is
    // kept verbatim, with no escapes undone.
    if (v.size() >= 2 && v.front() == '\'' && v.back() == '\'') return std::string(v.substr(1, v.size() - 2));
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') {
        v = v.substr(1, v.size() - 2);
        std::string out;
        for (size_t i = 0; i < v.size(); ++i) {
            if (v[i] == '\\' && i + 1 < v.size()) ++i;
            out += v[i];
        }
        return out;
    }
    return std::string(v);
}

// Only the leading digits after trimming are read. from_chars leaves v untouched on an error, so
// text with no digits, such as "abc", and a number past UINT64_MAX both give 0.
uint64_t ParseU64(std::string_view s) {
    uint64_t v = 0;
    const std::string t = Trim(s);
    std::from_chars(t.data(), t.data() + t.size(), v);
    return v;
}

// "MemTotal:  16318480 kB" style lines: the value in bytes by key.
std::map<std::string, uint64_t> ReadKbTable(const fs::path& path, bool& ok) {
    std::map<std::string, uint64_t> table;
    std::string text;
    ok = ReadText(path, text);
    if (!ok) return table;
    for (std::string_view line : Lines(text)) {
        // Lines without a colon are skipped. The key is everything before the first colon,
        // untrimmed, and a later line with the same key overwrites an earlier one.
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        std::string_view rest = line.substr(colon + 1);
        // The unit is detected anywhere after the colon.
        const bool kb = rest.find("kB") != std::string_view::npos;
        // find_first_of stops at the first 'k' or 'B', not at the pair. For "MemTotal:  16318480
        // kB" it reads 16318480, which the kB shift of 10 turns into 16710123520 bytes.
        const uint64_t v = ParseU64(rest.substr(0, rest.find_first_of("kB")));
        // Counters beyond any machine's memory are damaged: they count as 0.
        table[std::string(line.substr(0, colon))] = kb ? (v <= (UINT64_MAX >> 10) ? v << 10 : 0) : v;
    }
    return table;
}

// Octal escapes of mount points ("\040" for a blank).
std::string UnescapeMount(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // The check needs three characters after the backslash. A backslash without three octal
        // digits after it is copied as it is.
        if (s[i] == '\\' && i + 3 < s.size()) {
            const std::string_view oct = s.substr(i + 1, 3);
            if (std::all_of(oct.begin(), oct.end(), [](char c) { return c >= '0' && c <= '7'; })) {
                // For example, "\040" gives 0*64 + 4*8 + 0 = 32, the blank.
                out += static_cast<char>((oct[0] - '0') * 64 + (oct[1] - '0') * 8 + (oct[2] - '0'));
                // Together with the loop's ++i, this steps past the three digits.
                i += 3;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// The mount point holds path when it is "/" or path continues it at a
// folder boundary.
bool Holds(const std::string& mount, const std::string& path) {
    // The root holds every absolute path and no relative one.
    if (mount == "/") return !path.empty() && path.front() == '/';
    // The prefix must end at a '/' boundary, so "/home" holds "/home" and "/home/a" but not
    // "/homework".
    return path.size() >= mount.size() && path.compare(0, mount.size(), mount) == 0 &&
           (path.size() == mount.size() || path[mount.size()] == '/');
}

}  // namespace

std::string ReadFirstLine(const TReportSources& src, const std::string& relative) {
    std::string text;
    // An unreadable file and a blank first line both give the empty string. With no newline, the
    // whole text is the line.
    if (!ReadText(Beneath(src, relative), text)) return {};
    return Trim(text.substr(0, text.find('\n')));
}

std::map<std::string, std::string> ReadOsRelease(const TReportSources& src) {
    std::map<std::string, std::string> values;
    std::string text;
    // usr/lib/os-release is tried only when etc/os-release cannot be opened; a readable but empty
    // etc file still wins.
    if (!ReadText(Beneath(src, "etc/os-release"), text) && !ReadText(Beneath(src, "usr/lib/os-release"), text))
        return values;
    for (std::string_view line : Lines(text)) {
        const std::string t = Trim(line);
        if (t.empty() || t.front() == '#') continue;
        const size_t eq = t.find('=');
        // Lines with no '=' or with an empty key are skipped. The value is everything after the
        // first '=', so it may hold further '='.
        if (eq == std::string::npos || eq == 0) continue;
        values[t.substr(0, eq)] = Unquote(std::string_view(t).substr(eq + 1));
    }
    return values;
}

TCpuInfo ReadCpuInfo(const TReportSources& src) {
    TCpuInfo info;
    std::string text;
    if (!ReadText(Beneath(src, "proc/cpuinfo"), text)) return info;
    std::map<std::string, std::string> first;
    for (std::string_view line : Lines(text)) {
        // Blank lines before the first key are skipped, and the first blank line after a key ends
        // the block, so only the first processor is read.
        if (Trim(line).empty()) {
            if (!first.empty()) break;  // the first processor's block ends
            continue;
        }
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        // emplace keeps the first occurrence of a key within the block.
        first.emplace(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    }
    info.Name = first.count("model name") ? first["model name"] : std::string();
    if (first.count("cpu family") && first.count("model") && first.count("stepping")) {
        // A missing vendor_id is inserted as empty, which then selects "x86".
        const std::string& vendor = first["vendor_id"];
        std::string family = vendor == "GenuineIntel" ? "Intel64" : vendor == "AuthenticAMD" ? "AMD64" : vendor;
        // On a 32-bit build every vendor becomes "x86". For example, GenuineIntel with family 6,
        // model 158 and stepping 10 on a 64-bit build gives "Intel64 Family 6 Model 158 Stepping
        // 10".
        if (sizeof(void*) == 4 || family.empty()) family = "x86";
        info.Identifier = family + " Family " + first["cpu family"] + " Model " + first["model"] + " Stepping " +
                          first["stepping"];
    }
    return info;
}

// Chosen when compiling, from the target architecture; every target other than x86-64 and 32-bit
// x86 gets 0.
int32_t ProcessorType() {
#if defined(__x86_64__)
    return 8664;
#elif defined(__i386__)
    return 586;
#else
    return 0;
#endif
}

TMemoryStatus ReadMemoryStatus(const TReportSources& src) {
    TMemoryStatus m;
    TSysMemory sys;
    bool ok = false;
    auto info = ReadKbTable(Beneath(src, "proc/meminfo"), ok);
    // sysinfo is used only when meminfo is unreadable or lacks MemTotal; when it is absent or
    // fails too, every figure is 0.
    if (ok && info.count("MemTotal")) {
        sys.TotalRam = info["MemTotal"];
        // Kernels before 3.14 have no estimate of their own.
        sys.AvailRam = info.count("MemAvailable") ? info["MemAvailable"]
                                                  : info["MemFree"] + info["Buffers"] + info["Cached"];
        // Missing keys are inserted by operator[] and read as 0.
        sys.TotalSwap = info["SwapTotal"];
        sys.FreeSwap = info["SwapFree"];
    } else if (!src.SysInfo || !src.SysInfo(sys)) {
        sys = TSysMemory{};
    }
    // The clamps keep available at or below total, so the unsigned subtraction in Load cannot
    // wrap.
    sys.AvailRam = std::min(sys.AvailRam, sys.TotalRam);
    sys.FreeSwap = std::min(sys.FreeSwap, sys.TotalSwap);
    m.TotalPhys = sys.TotalRam;
    m.AvailPhys = sys.AvailRam;
    // For example, 16 GiB in total with 4 GiB available gives 12/16*100 = 75; the cast truncates
    // toward zero.
    m.Load = sys.TotalRam == 0 ? 0 : static_cast<uint32_t>((sys.TotalRam - sys.AvailRam) * 100.0 / sys.TotalRam);
    m.TotalPageFile = sys.TotalRam + sys.TotalSwap;
    m.AvailPageFile = sys.AvailRam + sys.FreeSwap;
    // The program's own address space: the user half of a 64-bit one, or
    // the 3 GB a 32-bit program gets, less what it has mapped.
    m.TotalVirtual = sizeof(void*) == 8 ? uint64_t{1} << 47 : uint64_t{3} << 30;
    bool statusOk = false;
    auto status = ReadKbTable(Beneath(src, "proc/self/status"), statusOk);
    // VmSize is already in bytes. When status cannot be read, used is 0 and all of TotalVirtual
    // counts as available.
    const uint64_t used = status.count("VmSize") ? status["VmSize"] : 0;
    m.AvailVirtual = used < m.TotalVirtual ? m.TotalVirtual - used : 0;
    return m;
}

std::string MountPointOf(const TReportSources& src, const std::string& path) {
    std::string text;
    // proc/mounts is read only when proc/self/mounts cannot be opened; neither readable gives the
    // empty string.
    if (!ReadText(Beneath(src, "proc/self/mounts"), text) && !ReadText(Beneath(src, "proc/mounts"), text)) return {};
    std::string best;
    for (std::string_view line : Lines(text)) {
        std::istringstream fields{std::string(line)};
        std::string device, mount;
        // Each line's first two whitespace-separated fields are the device and the mount point;
        // lines with fewer fields are skipped.
        if (!(fields >> device >> mount)) continue;
        mount = UnescapeMount(mount);
        // The longest mount that holds path wins, so for "/home/u/x" the mount "/home" beats "/".
        // The path is compared as given, not normalised.
        if (Holds(mount, path) && mount.size() > best.size()) best = mount;
    }
    return best;
}

}  // namespace px::report

namespace px {

TReportSources SystemReportSources() {
    TReportSources s;
    s.SysInfo = [](TSysMemory& m) {
        struct sysinfo si {};
        if (::sysinfo(&si) != 0) return false;
        // A mem_unit of 0 is treated as 1.
        const uint64_t unit = si.mem_unit ? si.mem_unit : 1;
        m.TotalRam = uint64_t{si.totalram} * unit;
        // Only free and buffer memory count as available here.
        m.AvailRam = (uint64_t{si.freeram} + si.bufferram) * unit;
        m.TotalSwap = uint64_t{si.totalswap} * unit;
        m.FreeSwap = uint64_t{si.freeswap} * unit;
        return true;
    };
    s.FreeSpace = [](const std::string& path) -> int64_t {
        struct statvfs st {};
        if (::statvfs(path.c_str(), &st) != 0) return -1;
        // The 128-bit product cannot overflow, and the result is clamped to INT64_MAX; a statvfs
        // failure gives -1.
        const unsigned __int128 bytes = static_cast<unsigned __int128>(st.f_bavail) * st.f_frsize;
        return bytes > INT64_MAX ? INT64_MAX : static_cast<int64_t>(bytes);
    };
    s.FormatDateTime = [](std::time_t t) {
        std::tm tm{};
        if (!localtime_r(&t, &tm)) return std::string();
        char buf[64];
        // strftime returns 0 when the text does not fit in 64 bytes, which gives an empty string,
        // as does a localtime_r failure.
        const size_t n = std::strftime(buf, sizeof buf, "%x %X", &tm);
        return std::string(buf, n);
    };
    return s;
}

}  // namespace px

#include "imaging/helpers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "helpers_tempdir.h"

namespace px {
namespace {

namespace fs = std::filesystem;

using HelpersFiles = TempDirTest;

TEST(Helpers, AddTrailingBackslash) {
    const struct {
        std::string in, out;
    } cases[] = {{"", ""}, {"/", "/"}, {"/home/games", "/home/games/"}, {"/home/games/", "/home/games/"}};
    for (const auto& c : cases) {
        std::string p = c.in;
        AddTrailingBackslash(p);
        EXPECT_EQ(p, c.out) << c.in;
    }
}

TEST(Helpers, WideStrReplace) {
    const struct {
        std::string s, oldP, newP;
        int32_t flags;
        std::string out;
    } cases[] = {
        {"a.b.c", ".", "/", 0, "a/b.c"},
        {"a.b.c", ".", "/", rfReplaceAll, "a/b/c"},
        {"x$Dy$d", "$d", "-", rfReplaceAll | rfIgnoreCase, "x-y-"},
        {"x$Dy$d", "$d", "-", rfReplaceAll, "x$Dy-"},
        {"x$Dy$d", "$d", "-", rfIgnoreCase, "x-y$d"},
        // The replacement is not searched again.
        {"aaa", "a", "aa", rfReplaceAll, "aaaaaa"},
        {"abc", "abcd", "x", rfReplaceAll, "abc"},
        {"", "a", "b", rfReplaceAll, ""},
        // An empty pattern matches nothing (and must not loop).
        {"abc", "", "x", rfReplaceAll, "abc"},
        {"abc", "", "x", 0, "abc"},
        // Case is ignored beyond ASCII, and the untouched text keeps its case.
        {"Ärger ärger", "ä", "ae", rfReplaceAll | rfIgnoreCase, "aerger aerger"},
        {"ПРИВЕТ мир", "привет", "hi", rfIgnoreCase, "hi мир"},
        {"Ab", "a", "x", 0, "Ab"},
        // Bytes that are not UTF-8 pass through unchanged.
        {"\xFF.a\xC3", ".", "/", rfReplaceAll, "\xFF/a\xC3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WideStrReplace(c.s, c.oldP, c.newP, c.flags), c.out)
            << c.s << " / " << c.oldP << " / " << c.flags;
}

TEST(Helpers, WideStrFromBuf) {
    const char16_t abc[] = {u'a', u'b', u'c', 0, u'd', u'e'};
    EXPECT_EQ(WideStrFromBuf(abc, 10), "abc");
    const char16_t five[] = {u'v', u'w', u'x', u'y', u'z'};
    EXPECT_EQ(WideStrFromBuf(five, 3), "vwx");
    EXPECT_EQ(WideStrFromBuf(five, 0), "");
    EXPECT_EQ(WideStrFromBuf(nullptr, 5), "");
    const char16_t wide[] = {0x00E9, 0xD83D, 0xDE00, 0};  // é and a character beyond 16 bits
    EXPECT_EQ(WideStrFromBuf(wide, 10), "\xC3\xA9\xF0\x9F\x98\x80");
}

TEST(Helpers, FormatFileSize) {
    const struct {
        int64_t size;
        std::string text;
    } cases[] = {
        {0, "0 Bytes"},
        {500, "500 Bytes"},
        {1024, "1024 Bytes"},  // the tests against 1 are strict
        {1025, "1.00 Kb"},
        {2048, "2.00 Kb"},
        {15 * 1024 + 512, "15.5 Kb"},
        {150 * 1024, "150 Kb"},
        {1048576, "1024 Kb"},
        {5 * 1048576 / 2, "2.50 Mb"},
        {150 * 1048576LL, "150 Mb"},
        // Beyond 2 GiB the size must not wrap around.
        {3LL * 1024 * 1048576, "3072 Mb"},
        {int64_t{5} << 40, "5242880 Mb"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatFileSize(c.size), c.text) << c.size;

    // The decimal mark stays a point whatever the process locale says.
    const std::string old = std::setlocale(LC_NUMERIC, nullptr);
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8")) {
        EXPECT_EQ(FormatFileSize(2048), "2.00 Kb");
        std::setlocale(LC_NUMERIC, old.c_str());
    }
}

TEST_F(HelpersFiles, WideFileSizeAboveTwoGigabytes) {
    const std::string big = Path("big.bin");
    {
        std::ofstream(big, std::ios::binary).put('x');
    }
    // A sparse file: no disk space, but a size past the 32-bit range.
    const int64_t size = (int64_t{3} << 30) + 7;
    fs::resize_file(big, static_cast<uintmax_t>(size));
    EXPECT_EQ(WideFileSize(big), size);
    EXPECT_EQ(WideFileSize(Write("small", "12345")), 5);
    EXPECT_EQ(WideFileSize(Path("missing")), 0);
    EXPECT_EQ(WideFileSize(dir_.string()), 0);
}

TEST_F(HelpersFiles, EnsureDirMakesOneLevel) {
    EXPECT_TRUE(EnsureDir(dir_.string()));
    EXPECT_TRUE(EnsureDir(Path("one")));
    EXPECT_TRUE(fs::is_directory(Path("one")));
    EXPECT_FALSE(EnsureDir(Path("two/three")));
    EXPECT_FALSE(fs::exists(Path("two")));
    EXPECT_FALSE(EnsureDir(Write("file", "x")));
    EXPECT_FALSE(EnsureDir(""));
}

TEST_F(HelpersFiles, OpenFileForReadReportsOnlyWhenAsked) {
    EXPECT_EQ(OpenFileForRead(Path("missing"), false), nullptr);
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(OpenFileForRead(Path("missing"), true), nullptr);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("missing"), std::string::npos);
    EXPECT_EQ(OpenFileForRead(dir_.string(), false), nullptr);

    auto in = OpenFileForRead(Write("data", "hello"), true);
    ASSERT_NE(in, nullptr);
    std::string s;
    *in >> s;
    EXPECT_EQ(s, "hello");
}

TEST_F(HelpersFiles, UnicodeTextFileBytes) {
    const std::string path = Path("report.txt");
    auto out = CreateUnicodeTextFile(path);
    ASSERT_NE(out, nullptr);
    WriteUnicodeLine(out.get(), "");
    WriteUnicodeLine(out.get(), "A\xC3\xA9");         // A é
    WriteUnicodeLine(out.get(), "\xF0\x9F\x98\x80");  // one character as a surrogate pair
    WriteUnicodeLine(nullptr, "ignored");
    FreeAndNilStream(out);
    EXPECT_EQ(out, nullptr);
    const std::string expected("\xFF\xFE"
                               "\r\0\n\0"
                               "A\0\xE9\0\r\0\n\0"
                               "\x3D\xD8\x00\xDE\r\0\n\0",
                               2 + 4 + 8 + 8);
    EXPECT_EQ(ReadAll(path), expected);

    // Creating again empties the file.
    out = CreateUnicodeTextFile(path);
    FreeAndNilStream(out);
    EXPECT_EQ(ReadAll(path), "\xFF\xFE");

    EXPECT_EQ(CreateUnicodeTextFile(Path("no/such/folder.txt")), nullptr);
}

TEST_F(HelpersFiles, LoadAnsiTextByByteOrderMark) {
    const struct {
        const char* name;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"utf16le", std::string("\xFF\xFE" "a\0\r\0\n\0\xE9\0", 10), "a\r\n\xC3\xA9\r\n"},
        {"utf16be", std::string("\xFE\xFF" "\0a\0\n\0b", 8), "a\r\nb\r\n"},
        {"utf8", "\xEF\xBB\xBF" "x\ry\n", "x\r\ny\r\n"},
        // No mark: Windows-1252, where 0x80 is the euro sign.
        {"ansi", "\x80 1\r\n\r\n2", "\xE2\x82\xAC 1\r\n\r\n2\r\n"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(LoadAnsiText(Write(c.name, c.bytes)), c.text) << c.name;
    EXPECT_EQ(LoadAnsiText(Path("missing")), "");
}

// Without a mark, a reader that accepts UTF-8 takes it only when every byte
// sequence is valid UTF-8 and some are not ASCII; the rest stays Windows-1252.
TEST_F(HelpersFiles, UnmarkedTextIsUtf8OnlyWhenValid) {
    const struct {
        const char* name;
        std::string bytes;
        std::string asUtf8;  // read with TUnmarkedText::Utf8WhenValid
        std::string asAnsi;  // read with TUnmarkedText::Ansi
    } cases[] = {
        {"utf8", "Fran\xC3\xA7" "ais \xE2\x82\xAC", "Fran\xC3\xA7" "ais \xE2\x82\xAC\r\n",
         "Fran\xC3\x83\xC2\xA7" "ais \xC3\xA2\xE2\x80\x9A\xC2\xAC\r\n"},
        {"cp1252", "Fran\xE7" "ais", "Fran\xC3\xA7" "ais\r\n", "Fran\xC3\xA7" "ais\r\n"},
        {"ascii", "plain\n", "plain\r\n", "plain\r\n"},
        // One bad sequence anywhere: the whole file is Windows-1252.
        {"mixed", "\xC3\xA9 \xE9", "\xC3\x83\xC2\xA9 \xC3\xA9\r\n", "\xC3\x83\xC2\xA9 \xC3\xA9\r\n"},
        {"overlong", "\xC0\xAF", "\xC3\x80\xC2\xAF\r\n", "\xC3\x80\xC2\xAF\r\n"},
        {"surrogate", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC\r\n", "\xC3\xAD\xC2\xA0\xE2\x82\xAC\r\n"},
        {"cut", "ab\xE2\x82", "ab\xC3\xA2\xE2\x80\x9A\r\n", "ab\xC3\xA2\xE2\x80\x9A\r\n"},
    };
    for (const auto& c : cases) {
        const std::string path = Write(c.name, c.bytes);
        EXPECT_EQ(LoadAnsiText(path, TUnmarkedText::Utf8WhenValid), c.asUtf8) << c.name;
        EXPECT_EQ(LoadAnsiText(path, TUnmarkedText::Ansi), c.asAnsi) << c.name;
    }
}

// A text file of the largest size is read; one byte more is not read at all.
TEST_F(HelpersFiles, LoadAnsiTextRefusesHugeFiles) {
    std::string bytes(static_cast<size_t>(kMaxTextFileBytes), 'a');
    EXPECT_EQ(LoadAnsiText(Write("largest", bytes)).size(), bytes.size() + 2);
    bytes.push_back('a');
    EXPECT_EQ(LoadAnsiText(Write("huge", bytes)), "");
}

TEST(Helpers, DetectImageType) {
    const struct {
        std::string bytes;
        TImageFormat format;
    } cases[] = {
        {"\xFF\xD8\xFF\xE0", ifJpeg}, {"GIF89a", ifGif},      {"BM6\x01", ifBmp},
        {"\x89PNG\r\n", ifPng},       {"\xFF\xD8\xFE\xE0", ifUnknown}, {"GIF7", ifUnknown},
        {"BM", ifUnknown},            {"BMx", ifUnknown},     {"<htm", ifUnknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DetectImageType(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()), c.format)
            << c.bytes;
    EXPECT_EQ(DetectImageType(nullptr, 4), ifUnknown);
}

TEST(Helpers, DetectImageTypeInStreamKeepsPosition) {
    std::istringstream s(std::string("xx\xFF\xD8\xFF\xE0yyBMzz", 12));
    // Explicit position: looked at, and the stream is left there.
    EXPECT_EQ(DetectImageTypeInStream(s, 2), ifJpeg);
    EXPECT_EQ(s.tellg(), 2);
    EXPECT_EQ(DetectImageTypeInStream(s, 8), ifBmp);
    EXPECT_EQ(s.tellg(), 8);
    // Current position.
    s.seekg(2);
    EXPECT_EQ(DetectImageTypeInStream(s, -1), ifJpeg);
    EXPECT_EQ(s.tellg(), 2);
    // Two bytes before the end: too few, position kept.
    s.seekg(10);
    EXPECT_EQ(DetectImageTypeInStream(s, -1), ifUnknown);
    EXPECT_EQ(s.tellg(), 10);
    // A position past the end or below -1 changes nothing.
    s.seekg(3);
    EXPECT_EQ(DetectImageTypeInStream(s, 40), ifUnknown);
    EXPECT_EQ(s.tellg(), 3);
    EXPECT_EQ(DetectImageTypeInStream(s, -5), ifUnknown);
    EXPECT_EQ(s.tellg(), 3);
}

TEST_F(HelpersFiles, DetectImageTypeOfFile) {
    EXPECT_EQ(DetectImageTypeOfFile(Write("a.bmp", "BMxy")), ifBmp);
    EXPECT_EQ(DetectImageTypeOfFile(Write("short.bmp", "BMx")), ifUnknown);
    EXPECT_TRUE(IsJpegFile(Write("a.jpg", "\xFF\xD8\xFF\xDB....")));
    EXPECT_FALSE(IsJpegFile(Path("a.bmp")));
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(DetectImageTypeOfFile(Path("missing")), ifUnknown);
    EXPECT_EQ(messages_.size(), 1u);
}

TEST_F(HelpersFiles, IsHtmlFile) {
    const std::string filler(1100, 'x');
    const struct {
        const char* name;
        std::string bytes;
        bool html;
    } cases[] = {
        {"doctype", "<!DOCTYPE HTML PUBLIC>\n<p>", true},
        {"html", "  <Html><body>404</body></Html>", true},
        {"jpeg", "\xFF\xD8\xFF\xE0\0\x10JFIF<html>", false},
        {"after-zero", std::string("abc\0<html>", 10), false},
        {"beyond-1023", filler + "<html>", false},
        // Only the first 1023 bytes count: "<html" ends at byte 1023 here...
        {"at-1018", std::string(1018, ' ') + "<html>", true},
        // ...and one byte later its "l" is cut off.
        {"at-1019", std::string(1019, ' ') + "<html>", false},
        {"empty", "", false},
        {"short", "<b>", false},
    };
    // The long HTML file first: a short file read afterwards must be judged
    // by its own bytes only.
    EXPECT_TRUE(IsHtmlFile(Write("long", "<html>" + filler)));
    for (const auto& c : cases) EXPECT_EQ(IsHtmlFile(Write(c.name, c.bytes)), c.html) << c.name;
    EXPECT_FALSE(IsHtmlFile(Path("missing")));
    EXPECT_TRUE(messages_.empty());
}

}  // namespace
}  // namespace px

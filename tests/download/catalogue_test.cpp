/*
 * Tests the download catalogue helpers: the line grammar of the catalogue text, the cap on kept
 * entries, whole-number parsing, the servers table and its cycling, URL escaping, the checks on
 * local names and paths, and the state each entry gets from the files already on disk. Each parsed
 * entry is flattened into one string by Show, so a whole parse can be compared with one vector and
 * a wrong field shows up directly in the failure message.
 */
#include "download/catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "download/temp_dir.h"

namespace px {
namespace {

// An entry as one line: set|thumbPath|jigPath|thumb|thumbSize|jig|jigSize.
std::string Show(const TDownloadEntry& e) {
    // The fields go in a fixed order, so any two entries that differ in any field give different
    // strings.
    return e.SetName + "|" + e.ThumbPath + "|" + e.JigPath + "|" + e.ThumbName + "|" + std::to_string(e.ThumbSize) +
           "|" + e.JigName + "|" + std::to_string(e.JigSize);
}

// Calls ParseCatalogue without its count argument; only the kept entries matter to the grammar
// cases.
std::vector<std::string> Parse(const std::string& text) {
    std::vector<std::string> out;
    for (const TDownloadEntry& e : ParseCatalogue(text)) out.push_back(Show(e));
    return out;
}

struct GrammarCase {
    const char* what;
    const char* text;
    std::vector<std::string> entries;
};

// Each case holds a description that is printed when it fails, the catalogue text, and the
// expected entries in order. Together the cases pin down header scoping, case rules for tags,
// quoting, token separators, size checks and line ends.
const GrammarCase kGrammar[] = {
    {"a plain set",
     "<set>\r\n<set_name> Harbours \r\n<thumb_path>th/h/\r\n<jig_path>jg/h/\r\n<files>\r\n"
     "a.jpg 1200 a.rar 50000\r\nb.jpg 1300 b.rar 60000\r\n</files>\r\n</set>\r\n",
     {"Harbours|th/h/|jg/h/|a.jpg|1200|a.rar|50000", "Harbours|th/h/|jg/h/|b.jpg|1300|b.rar|60000"}},
    {"a header after <files> is not read; items before a header get what is known then",
     "<set>\n<set_name>S\n<files>\nx.jpg 1 x.rar 2\n</files>\n<jig_path>late/\n<files>\ny.jpg 1 y.rar 2\n"
     "<thumb_path>not-read/\n</files>\n</set>\n",
     {"S|||x.jpg|1|x.rar|2", "S||late/|y.jpg|1|y.rar|2"}},
    {"set and files tags in any case; headers only in lower case",
     "  <SET>\n<Set_Name>Ignored\n<set_name>Real\n<FILES>\nx.jpg 1 x.rar 2\n</Files>\n</SET>\n",
     {"Real|||x.jpg|1|x.rar|2"}},
    {"the first header of a kind wins; an empty value sets nothing",
     "<set>\n<set_name>\n<set_name>   \n<set_name>First\n<set_name>Second\n<files>\na 1 b 2\n",
     {"First|||a|1|b|2"}},
    {"quoted names keep their blanks; a doubled quote is one quote",
     "<set>\n<files>\n\"my thumb.jpg\" 10 \"say \"\"hi\"\".rar\" 20\n",
     {"|||my thumb.jpg|10|say \"hi\".rar|20"}},
    {"tabs and runs of blanks separate; a fifth token is ignored",
     "<set>\n<files>\n\ta.jpg\t\t7   a.rar\t9 extra tokens\n", {"|||a.jpg|7|a.rar|9"}},
    {"sizes of zero, below zero or not a number drop the item",
     "<set>\n<files>\na 0 b 5\na 5 b 0\na -3 b 5\na 5 b x7\na 5 b 7.5\na 5 b 99999999999\na 5 b\nok 1 ok 1\n",
     {"|||ok|1|ok|1"}},
    {"an empty quoted name is skipped as a token",
     "<set>\n<files>\n\"\" a 5 b 6\n", {"|||a|5|b|6"}},
    {"lines outside a set are ignored; </set> ends the items",
     "<files>\na 1 b 2\n<set>\n<files>\nc 1 d 2\n</set>\ne 1 f 2\n", {"|||c|1|d|2"}},
    {"<set> clears the headers of the set before",
     "<set>\n<set_name>One\n<jig_path>p/\n<files>\na 1 b 2\n<set>\n<files>\nc 1 d 2\n",
     {"One||p/|a|1|b|2", "|||c|1|d|2"}},
    {"CR, LF and CR LF all end lines; blank lines are skipped",
     "<set>\r<set_name>Mac\r\r\n\n<files>\ra 1 b 2", {"Mac|||a|1|b|2"}},
};

// Each case is checked on its own, and its description is streamed into the failure message to
// tell which one failed.
TEST(Catalogue, Grammar) {
    for (const GrammarCase& c : kGrammar) EXPECT_EQ(Parse(c.text), c.entries) << c.what;
}

// A server may send far more jigsaws than are kept: the first ones are kept
// in order, the rest only counted; lines that are no jigsaw count for none.
TEST(Catalogue, BeyondTheLimitTheFirstJigsawsAreKeptAndAllCounted) {
    // The first item line has sizes of zero, so it is dropped; because listed must equal total, a
    // dropped line adds nothing to the count.
    std::string text = "<set>\n<set_name> S\n<files>\nbroken 0 line 0\n";
    // Five jigsaws more than are kept, so both the cap and the counting past it are exercised.
    const size_t total = MaxCatalogueEntries + 5;
    for (size_t i = 0; i < total; ++i) text += "t" + std::to_string(i) + " 9 j" + std::to_string(i) + " 9\n";
    size_t listed = 0;
    const std::vector<TDownloadEntry> entries = ParseCatalogue(text, &listed);
    // listed counts every valid item line, including those past the cap that are not in the
    // vector.
    EXPECT_EQ(listed, total);
    ASSERT_EQ(entries.size(), MaxCatalogueEntries);
    EXPECT_EQ(entries.front().JigName, "j0");
    EXPECT_EQ(entries.back().JigName, "j" + std::to_string(MaxCatalogueEntries - 1));
}

// 2147483647 is the largest 32-bit value and is accepted, while 2147483648 is one past it and is
// rejected. Leading or trailing blanks, an exponent, a hexadecimal prefix and a sign with no
// digits or a doubled sign are all rejected.
TEST(Catalogue, WholeNumbers) {
    EXPECT_EQ(ParseWholeNumber("42"), 42);
    EXPECT_EQ(ParseWholeNumber("+42"), 42);
    EXPECT_EQ(ParseWholeNumber("-7"), -7);
    EXPECT_EQ(ParseWholeNumber("2147483647"), 2147483647);
    for (const char* bad : {"", "+", "++1", "2147483648", "1e3", "0x10", " 1", "1 "})
        EXPECT_FALSE(ParseWholeNumber(bad)) << bad;
}

// The host lookup ignores case. A host that is not in the table gets index 0. Starting from entry
// 0, NextDownloadSource gives entries 1, 2 and then 0, and from an unknown host it gives entry 1.
TEST(Catalogue, DownloadSourcesCycle) {
    EXPECT_EQ(IndexOfDownloadSource("DL2.Parvex-Games.example"), 1);
    EXPECT_EQ(IndexOfDownloadSource("my.own.server:8080"), 0);
    std::string host = std::string(DownloadSources()[0]);
    for (int i = 1; i <= 3; ++i) {
        host = NextDownloadSource(host);
        EXPECT_EQ(host, DownloadSources()[i % 3]);
    }
    EXPECT_EQ(NextDownloadSource("my.own.server"), DownloadSources()[1]);
}

// The servers file in the program folder: host names only, so whatever an
// installer writes there can name a server and nothing more.
TEST(DownloadSources, TheServersFileNamesUpToThreeHosts) {
    // Hosts are trimmed, and CR line ends are stripped. Lines starting with "#" and blank lines
    // are skipped, and a repeat that differs only in case is dropped. At most three hosts are
    // taken. A scheme, a path, a user part, an inner blank, a leading hyphen, an empty port, a
    // six-digit port or a non-numeric port each reject the line.
    const struct {
        const char* text;
        std::vector<std::string> hosts;
    } cases[] = {
        {"", {}},
        {"# only a comment\n\n", {}},
        {"  jigsaws.example.org  \r\n", {"jigsaws.example.org"}},
        {"a.example\n#b.example\nlocalhost:8080\n", {"a.example", "localhost:8080"}},
        {"a.example\nA.EXAMPLE\nb.example\nc.example\nd.example\n", {"a.example", "b.example", "c.example"}},
        // Anything that is no plain host name is skipped.
        {"http://a.example\na.example/x\nuser@a.example\na example\n-a.example\nh:\nh:123456\nh:8x\nok\n",
         {"ok"}},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseDownloadSources(c.text), c.hosts) << c.text;
}

TEST(DownloadSources, TheTableComesFromTheFileAndFallsBackToTheBuiltInOnes) {
    test::TTempDir dir;
    const std::string file = dir.File("download-servers.txt");
    test::WriteFile(file, "# our servers\nfirst.example\nsecond.example:81\n");
    // Loading the file changes the table that IndexOfDownloadSource and NextDownloadSource use, as
    // the lines below show.
    EXPECT_EQ(LoadDownloadSources(file), (std::vector<std::string>{"first.example", "second.example:81"}));
    // Two servers: the change offer goes back and forth between them; a
    // host of the player's own counts as the first.
    EXPECT_EQ(IndexOfDownloadSource("SECOND.example:81"), 1);
    EXPECT_EQ(NextDownloadSource("first.example"), "second.example:81");
    EXPECT_EQ(NextDownloadSource("second.example:81"), "first.example");
    // An unknown host counts as index 0, so with two servers its next one is the second.
    EXPECT_EQ(NextDownloadSource("mine.example"), "second.example:81");
    // A file that names no server, or none at all: the built-in table.
    test::WriteFile(file, "# nothing here\n");
    const std::vector<std::string> builtIn(kBuiltInDownloadSources.begin(), kBuiltInDownloadSources.end());
    EXPECT_EQ(LoadDownloadSources(file), builtIn);
    test::WriteFile(file, "first.example\n");
    // The result is ignored here. A table with one server is loaded just before the missing file,
    // so the next line shows that a missing file falls back to the built-in table even after a
    // file was read.
    LoadDownloadSources(file);
    EXPECT_EQ(LoadDownloadSources(dir.File("missing.txt")), builtIn);
}

// A URL is the scheme, the host, a fixed folder prefix and then the escaped path and name. Blanks,
// "#" and "?" are percent-escaped, and the non-ASCII bytes come out as uppercase hex escapes. An
// existing "%25" is kept as it is.
TEST(Catalogue, Urls) {
    TDownloadEntry e;
    e.ThumbPath = "thumbs/Old Towns/";
    e.ThumbName = "Gate #2.jpg";
    e.JigPath = "sets/caf\xC3\xA9/";
    e.JigName = "100%25 done?.rar";
    EXPECT_EQ(CatalogueUrl(false, "dl1.parvex-games.example"),
              "http://dl1.parvex-games.example/parvex/jigsaws-ver2.txt");
    EXPECT_EQ(CatalogueUrl(true, "127.0.0.1:8443"), "https://127.0.0.1:8443/parvex/jigsaws-ver2.txt");
    EXPECT_EQ(ThumbUrl(false, "h", e), "http://h/parvex/thumbs/Old%20Towns/Gate%20%232.jpg");
    EXPECT_EQ(JigsawUrl(true, "h", e), "https://h/parvex/sets/caf%C3%A9/100%25%20done%3F.rar");
    // A backslash becomes %5C. A "%" that is not followed by two hex digits is escaped to %25, as
    // in "%zz" and a trailing "%4".
    EXPECT_EQ(EscapeUrlPath("a\\b%zz%4"), "a%5Cb%25zz%254");
}

// The names rejected are the empty name, "." and "..", any name holding a slash or backslash, and
// names with control bytes. The string with an embedded NUL needs its explicit length of 3. A
// 256-character name is also rejected. Leading dots, blanks and non-ASCII bytes are allowed.
TEST(Catalogue, LocalNames) {
    for (const char* ok : {"Harbours", "a.pz4", "..hidden", "name with blanks", "caf\xC3\xA9"})
        EXPECT_TRUE(LocalNameIsSafe(ok)) << ok;
    for (const std::string& bad : {std::string(), std::string("."), std::string(".."), std::string("a/b"),
                                  std::string("/abs"), std::string("..\\x"), std::string("a\x01"),
                                  std::string("a\0b", 3), std::string(256, 'n')})
        EXPECT_FALSE(LocalNameIsSafe(bad)) << bad;

    // A "/" is added to a base folder that lacks one. An empty or unsafe set name yields just the
    // home folder, never a path outside it.
    EXPECT_EQ(LocalSetFolder("/home/j/", "Harbours"), "/home/j/Harbours/");
    EXPECT_EQ(LocalSetFolder("/home/j", ""), "/home/j/");
    EXPECT_EQ(LocalSetFolder("/home/j/", "../../etc"), "/home/j/");
    EXPECT_EQ(LocalSetFolder("/home/j/", "/etc"), "/home/j/");

    // Only a dot after the last "/" starts an extension, so "dir.x/name" stays unchanged.
    EXPECT_EQ(StripExtension("a.b.rar"), "a.b");
    EXPECT_EQ(StripExtension("noext"), "noext");
    EXPECT_EQ(StripExtension("dir.x/name"), "dir.x/name");

    TDownloadEntry e;
    e.ThumbPath = "th/a/";
    e.ThumbName = "x.jpg";
    // The thumb path and name are joined into one flat file name in the cache folder, with each
    // "/" turned into "~".
    EXPECT_EQ(ThumbCacheFile("/c/", e), "/c/th~a~x.jpg");
    e.ThumbPath = "";
    e.ThumbName = "..";
    // A name of "..", or a backslash path climbing upward, gives no cache file at all.
    EXPECT_FALSE(ThumbCacheFile("/c/", e));
    e.ThumbName = "a\\..\\..\\x";
    EXPECT_FALSE(ThumbCacheFile("/c/", e));
}

// Each jigsaw name's ".rar" is looked up as a local .pz4 or .pz6 file in its set folder under
// home. A file whose length equals JigSize (100 here) is present, any other non-empty length is
// other-size, and an empty or missing file is absent.
TEST(Catalogue, StateFromLocalFile) {
    test::TTempDir home;
    std::filesystem::create_directory(home.Path() / "Set");
    test::WriteFile(home.File("Set/same.pz4"), std::string(100, 'a'));
    test::WriteFile(home.File("Set/other.pz6"), std::string(50, 'a'));
    test::WriteFile(home.File("Set/empty.pz4"), "");
    test::WriteFile(home.File("Set/both.pz4"), std::string(10, 'a'));
    test::WriteFile(home.File("Set/both.pz6"), std::string(100, 'a'));
    test::WriteFile(home.File("loose.pz4"), std::string(100, 'a'));

    struct Case {
        const char* set;
        const char* jig;
        uint8_t state;
    };
    // "both" has a 10-byte .pz4 and a 100-byte .pz6, and it comes out other-size, which shows the
    // .pz4 decides. An unsafe set name falls back to the home folder, but a jigsaw name that
    // climbs with "../" is absent.
    const Case cases[] = {
        {"Set", "same.rar", jsPresent},      {"Set", "other.rar", jsOtherSize}, {"Set", "empty.rar", jsAbsent},
        {"Set", "missing.rar", jsAbsent},    {"Set", "both.rar", jsOtherSize},  // .pz4 is looked at first
        {"", "loose.rar", jsPresent},        {"../x", "loose.rar", jsPresent},  // unsafe set: the home folder
        {"Set", "../loose.rar", jsAbsent},
    };
    std::vector<TDownloadEntry> entries;
    for (const Case& c : cases) {
        TDownloadEntry e;
        e.SetName = c.set;
        e.JigName = c.jig;
        e.JigSize = 100;
        entries.push_back(e);
    }
    // The states are written into the entries in place, in the same order as cases.
    ComputeEntryStates(home.Dir(), entries);
    for (size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(entries[i].State, cases[i].state) << cases[i].set << " " << cases[i].jig;
}

}  // namespace
}  // namespace px

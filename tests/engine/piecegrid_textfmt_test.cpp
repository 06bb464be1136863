/*
 * Checks FormatText. It fills %s and %d in order from a mixed list of strings and numbers, turns
 * %% into one percent sign, and leaves any other sequence, and any placeholder without an
 * argument, as written.
 */
#include "engine/textfmt.h"

#include <gtest/gtest.h>

namespace px {
namespace {

TEST(FormatText, FillsPlaceholdersInOrderAndToleratesMismatches) {
    struct Case {
        std::string got;
        const char* want;
        const char* why;
    };
    // An argument of the other kind is printed as it is. A kept sequence uses no argument, so the
    // next placeholder takes it.
    const Case cases[] = {
        {FormatText("%d pieces", {520}), "520 pieces", "one number"},
        {FormatText("Open %s with %d pieces?", {"a.pz4", 12}), "Open a.pz4 with 12 pieces?", "in order"},
        {FormatText("%d of %d", {3}), "3 of %d", "too few: the rest stays as written"},
        {FormatText("%s", {}), "%s", "no arguments at all"},
        {FormatText("done", {1, "x"}), "done", "too many: ignored"},
        {FormatText("%s|%d", {-7, "text"}), "-7|text", "other kind shown as it is"},
        {FormatText("100%% of %d", {5}), "100% of 5", "escaped percent"},
        {FormatText("%x %5d %", {9}), "%x %5d %", "anything else kept, no argument used"},
        {FormatText("%x %d", {9}), "%x 9", "the kept sequence does not use an argument"},
        {FormatText("%n%p%s", {"ok"}), "%n%pok", "no printf conversions"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.why;
}

}  // namespace
}  // namespace px

/*
 * Checks how a typed set name is trimmed and judged, and how creating or replacing a set writes
 * the files under DATA. The name checks run on tables of cases without touching the disk. The file
 * tests share a fixture with a temporary installation folder, two live arrangements and a set
 * list. CreateSet and ReplaceSet take that list and change it on success, so the tests look at the
 * list in memory as well as at the live files, the numbered copies and CSEL.DAT.
 */
#include "TempFolder.h"
#include "core/Arrangement.h"
#include "core/SetNaming.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

using namespace core;
using coretest::Str;
using coretest::TempFolder;
using coretest::ToString;
using coretest::Word;

namespace {

// The word 2 and the number of entries. An arrangement without entries is this header and nothing
// more.
std::string Header(int count) {
    return Word(2) + Word(count);
}

// Sets named set1, set2 and so on, with numbers that run from 1 to count without a gap, so the
// next free number is count + 1.
SetList Sets(int count) {
    SetList sets;
    for (int i = 1; i <= count; ++i) sets.push_back({"set" + std::to_string(i), std::int16_t(i)});
    return sets;
}

// Trimming works on spaces at both ends and keeps those inside. It judges nothing: a name that
// cannot be stored passes through unchanged, and CheckSetName refuses it later.
TEST(SetNaming, SetNameTrimsSpaces) {
    const struct {
        const char* typed;
        const char* name;
    } kCases[] = {
        {"  Summer 97  ", "Summer 97"},
        {"     ", ""},
        {"", ""},
        {"caf\xC3\xA9", "caf\xC3\xA9"},                            // é is Windows-1252
        {" \xE6\x97\xA5\xE6\x9C\xAC", "\xE6\x97\xA5\xE6\x9C\xAC"}, // kept for the check
        {" a\xE2\x82\xAC ", "a\xE2\x82\xAC"},                      // the euro sign is
    };
    for (const auto& c : kCases) EXPECT_EQ(SetName(c.typed), c.name) << c.typed;
}

// The cases also fix the order of the checks. A name that is too long is TooLong even when listed,
// and a listed name is Known even when the list is full, so a full list still allows a replace.
TEST(SetNaming, CheckSetName) {
    const SetList three = {{"Summer", 1}, {"Winter", 2}, {"WINTER", 3}};
    // 13 characters but 26 bytes in UTF-8. A limit that counted bytes would refuse this name.
    const std::string thirteenE = [] {
        std::string s;
        for (int i = 0; i < 13; ++i) s += "\xC3\xA9";
        return s;
    }();
    const struct {
        const char* what;
        SetList sets;
        // Given as UTF-8. The lone byte E9 is an é in Windows-1252, but in UTF-8 it only begins a
        // longer sequence, so "caf\xE9" is refused.
        std::string name;
        NameVerdict verdict;
        // The place in the list counted from 1 for a Known name, and 0 for the other verdicts.
        int position;
    } kCases[] = {
        {"13 characters", three, "abcdefghijklm", NameVerdict::New, 0},
        {"14 characters", three, "abcdefghijklmn", NameVerdict::TooLong, 0},
        {"13 two-byte characters count as 13", three, thirteenE, NameVerdict::New, 0},
        {"14 two-byte characters", three, thirteenE + "\xC3\xA9", NameVerdict::TooLong, 0},
        {"blanks only, once trimmed", three, SetName("    "), NameVerdict::Empty, 0},
        {"differs only in case", three, "sUMMER", NameVerdict::Known, 1},
        {"the first match wins", three, "winter", NameVerdict::Known, 2},
        {"too long before known",
         {{"abcdefghijklmn", 1}},
         "abcdefghijklmn",
         NameVerdict::TooLong,
         0},
        // Characters outside Windows-1252 would be stored as '?': 日本語 and
        // 한국어 would both become "???".
        {"Japanese", three, "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", NameVerdict::NotStorable, 0},
        {"Korean beside a set named ???",
         {{"???", 1}},
         "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4",
         NameVerdict::NotStorable,
         0},
        {"one such character among others", three, "Summer \xE2\x98\x80", NameVerdict::NotStorable,
         0},
        {"not UTF-8", three, "caf\xE9", NameVerdict::NotStorable, 0},
        {"question marks are storable", three, "???", NameVerdict::New, 0},
        {"a new name with 499 sets", Sets(499), "new", NameVerdict::New, 0},
        {"a new name with 500 sets", Sets(500), "new", NameVerdict::Full, 0},
        {"a known name with 500 sets", Sets(500), "SET500", NameVerdict::Known, 500},
    };
    for (const auto& c : kCases) {
        const NameCheck check = CheckSetName(c.sets, c.name);
        EXPECT_EQ(check.verdict, c.verdict) << c.what;
        EXPECT_EQ(check.position, c.position) << c.what;
    }
}

// An installation folder with its data folder and an arrangement of each kind.
class SetFiles : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each one starts with an empty DATA folder
    // and an empty list.
    void SetUp() override { t.MakeFolder("DATA"); }

    // Ends in a slash because file names are appended to it directly.
    std::string Inst() const { return t.Path() + "/"; }
    // Put together at each call, so a test can change saver or installDir first and the next store
    // uses the new value.
    SetSource Source() const { return {installDir, calendar, saver}; }
    std::string File(const std::string& name) const { return t.Read("DATA/" + name); }
    std::string SetListFile(const SetList& list) const { return ToString(FormatSetList(list)); }

    // Must stay the first member: the initializers below call Inst(), which reads t, and members
    // are initialized in the order of their declaration.
    TempFolder t;
    std::string installDir = Inst();
    CalendarArrangement calendar{
        {1997, 12, Inst() + "TNS\\t1.bmp", Inst() + "PHOTOS\\p1.bmp", 1},
        {1998, 1, Inst() + "TNS\\st2.bmp", Inst() + "PHOTOS\\s2.bmp", 2},
    };
    // The same two paths as in the second calendar entry, but in the opposite order: here the path
    // under PHOTOS comes first.
    SaverArrangement saver{
        {Inst() + "PHOTOS\\s2.bmp", Inst() + "TNS\\st2.bmp", 2},
    };
    SetList sets;
};

TEST_F(SetFiles, TheFirstSetIsListedAsOneAndItsFilesAreCopiesOfTheLiveFiles) {
    const SetStored stored = CreateSet(Source(), sets, "Summer 97");
    ASSERT_EQ(stored.outcome, StoreOutcome::Stored);
    EXPECT_EQ(stored.position, 1);
    EXPECT_EQ(sets, (SetList{{"Summer 97", 1}}));
    // Spelled out instead of going through FormatSetList, so a change in the formatter's layout
    // shows here. Tests that use SetListFile would follow such a change.
    EXPECT_EQ(File("CSEL.DAT"), Header(1) + Str("Summer 97") + Word(1));
    EXPECT_EQ(File("CAL.DAT"), ToString(FormatCalendar(calendar)));
    EXPECT_EQ(File("SAV.DAT"), ToString(FormatSaver(saver)));
    EXPECT_EQ(File("PSC1.DAT"), File("CAL.DAT"));
    EXPECT_EQ(File("PSS1.DAT"), File("SAV.DAT"));
}

// A write over the old bytes without cutting the file would leave a tail: the empty saver takes
// two words, and the rest of the 500 old bytes would still follow them.
TEST_F(SetFiles, LiveFilesAreWrittenAnewNotOverALongerOldFile) {
    t.Write("DATA/CAL.DAT", std::string(500, 'x'));
    t.Write("DATA/SAV.DAT", std::string(500, 'y'));
    saver.clear();
    ASSERT_EQ(CreateSet(Source(), sets, "empty saver").outcome, StoreOutcome::Stored);
    EXPECT_EQ(File("SAV.DAT"), Header(0));
    EXPECT_EQ(File("PSS1.DAT"), Header(0));
    EXPECT_EQ(File("PSC1.DAT"), ToString(FormatCalendar(calendar)));
}

TEST_F(SetFiles, ANewSetGoesAtTheEndOfTheList) {
    sets = {{"a", 1}, {"b", 2}};
    const SetStored stored = CreateSet(Source(), sets, "c");
    ASSERT_EQ(stored.outcome, StoreOutcome::Stored);
    EXPECT_EQ(stored.position, 3);
    // Numbers 1 and 2 are taken, so the new set's number equals its position here. The next test
    // separates the two.
    EXPECT_EQ(sets, (SetList{{"a", 1}, {"b", 2}, {"c", 3}}));
    EXPECT_EQ(File("CSEL.DAT"), SetListFile(sets));
    EXPECT_EQ(File("PSC3.DAT"), File("CAL.DAT"));
}

// After "a" (set 1) was deleted, a new set at position 3 would be set 3 and
// overwrite the files of "c"; it takes the free number 1 instead.
TEST_F(SetFiles, ASetCreatedAfterADeletionLeavesTheOtherSetsFilesAlone) {
    sets = {{"b", 2}, {"c", 3}};
    // Marker texts in place of real contents: a store that touched these files would fail the
    // comparisons at the end.
    t.Write("DATA/PSC2.DAT", "b's calendar");
    t.Write("DATA/PSS2.DAT", "b's saver");
    t.Write("DATA/PSC3.DAT", "c's calendar");
    t.Write("DATA/PSS3.DAT", "c's saver");
    ASSERT_EQ(CreateSet(Source(), sets, "d").outcome, StoreOutcome::Stored);
    // The new set still goes to the end of the list, so the numbers need not rise along it.
    EXPECT_EQ(sets, (SetList{{"b", 2}, {"c", 3}, {"d", 1}}));
    EXPECT_EQ(File("CSEL.DAT"), SetListFile(sets));
    EXPECT_EQ(File("PSC1.DAT"), File("CAL.DAT"));
    EXPECT_EQ(File("PSS1.DAT"), File("SAV.DAT"));
    EXPECT_EQ(File("PSC2.DAT"), "b's calendar");
    EXPECT_EQ(File("PSS2.DAT"), "b's saver");
    EXPECT_EQ(File("PSC3.DAT"), "c's calendar");
    EXPECT_EQ(File("PSS3.DAT"), "c's saver");
}

TEST_F(SetFiles, ReplaceGivesTheSetTheNameAsTypedAndItsPositionAsNumber) {
    sets = {{"a", 1}, {"Summer", 2}, {"c", 3}};
    t.Write("DATA/PSC1.DAT", "a's calendar");
    t.Write("DATA/PSC3.DAT", "c's calendar");
    const SetStored stored = ReplaceSet(Source(), sets, 2, "SUMMER");
    ASSERT_EQ(stored.outcome, StoreOutcome::Stored);
    EXPECT_EQ(stored.position, 2);
    EXPECT_EQ(sets, (SetList{{"a", 1}, {"SUMMER", 2}, {"c", 3}}));
    EXPECT_EQ(File("CSEL.DAT"), SetListFile(sets));
    EXPECT_EQ(File("PSC2.DAT"), File("CAL.DAT"));
    EXPECT_EQ(File("PSS2.DAT"), File("SAV.DAT"));
    EXPECT_EQ(File("PSC1.DAT"), "a's calendar");
    EXPECT_EQ(File("PSC3.DAT"), "c's calendar");
}

// After set 1 was deleted, "c" (set 3) sits at position 2, where "b" (set 2)
// stays listed: replacing "c" must not write set 2's files.
TEST_F(SetFiles, AReplaceAfterADeletionLeavesTheOtherSetsFilesAlone) {
    // A replace takes the position as the set's number unless another listed set holds it, and
    // then the smallest number the others leave free.
    sets = {{"c", 3}, {"b", 2}};
    t.Write("DATA/PSC2.DAT", "b's calendar");
    t.Write("DATA/PSS2.DAT", "b's saver");
    // Position 2: the other set holds 3, so 2 is used although 1 is free and smaller.
    ASSERT_EQ(ReplaceSet(Source(), sets, 2, "B").outcome, StoreOutcome::Stored);
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[1].name, "B");
    EXPECT_EQ(sets[1].number, 2); // its own number: no other listed set has 2
    // Position 1: the other set holds 2, so "c" moves from number 3 to 1.
    ASSERT_EQ(ReplaceSet(Source(), sets, 1, "c").outcome, StoreOutcome::Stored);
    EXPECT_EQ(sets, (SetList{{"c", 1}, {"B", 2}}));
    EXPECT_EQ(File("PSC1.DAT"), File("CAL.DAT"));

    sets = {{"c", 3}, {"b", 2}, {"x", 1}};
    // The markers are written again because the replaces above put real contents into both files.
    t.Write("DATA/PSC1.DAT", "x's calendar");
    t.Write("DATA/PSC2.DAT", "b's calendar");
    ASSERT_EQ(ReplaceSet(Source(), sets, 1, "c").outcome, StoreOutcome::Stored);
    EXPECT_EQ(sets[0].number, 3); // 1 belongs to "x": the smallest free number, its own
    EXPECT_EQ(File("PSC1.DAT"), "x's calendar");
    EXPECT_EQ(File("PSC2.DAT"), "b's calendar");
}

TEST_F(SetFiles, TheFiveHundredSetLimit) {
    sets = Sets(499);
    ASSERT_EQ(CreateSet(Source(), sets, "the last").outcome, StoreOutcome::Stored);
    EXPECT_EQ(sets.size(), 500u);
    // The limit includes 500 itself: 499 sets and one more are accepted, and the new set gets
    // number 500.
    EXPECT_EQ(sets.back(), (PhotoSet{"the last", 500}));
    const std::string list = File("CSEL.DAT");

    const SetStored refused = CreateSet(Source(), sets, "one more");
    EXPECT_EQ(refused.outcome, StoreOutcome::Refused);
    EXPECT_EQ(sets.size(), 500u);
    // The refused call leaves the list on disk as it was, too.
    EXPECT_EQ(File("CSEL.DAT"), list);
    EXPECT_FALSE(t.Exists("DATA/PSC501.DAT"));
    // Replacing stays possible with a full list.
    EXPECT_EQ(ReplaceSet(Source(), sets, 500, "renamed").outcome, StoreOutcome::Stored);
    EXPECT_EQ(sets.back().name, "renamed");
}

// The names that cannot be stored are only two characters long, so their length is not the reason
// for the refusal. Positions count from 1, which makes 0 invalid as well as 2 in a list of one.
TEST_F(SetFiles, RefusedInputChangesNothing) {
    sets = {{"a", 1}};
    const struct {
        const char* what;
        // A function, so that the store runs inside the loop, where the list and the files are
        // checked right after it.
        std::function<SetStored()> store;
    } kCases[] = {
        {"empty name", [&] { return CreateSet(Source(), sets, ""); }},
        {"14 characters", [&] { return CreateSet(Source(), sets, "abcdefghijklmn"); }},
        {"a name Windows-1252 cannot hold",
         [&] { return CreateSet(Source(), sets, "\xE6\x97\xA5\xE6\x9C\xAC"); }},
        {"a replace with such a name",
         [&] { return ReplaceSet(Source(), sets, 1, "\xED\x95\x9C\xEA\xB5\xAD"); }},
        {"position 0", [&] { return ReplaceSet(Source(), sets, 0, "a"); }},
        {"position past the end", [&] { return ReplaceSet(Source(), sets, 2, "a"); }},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(c.store().outcome, StoreOutcome::Refused) << c.what;
        EXPECT_EQ(sets, (SetList{{"a", 1}})) << c.what;
        EXPECT_FALSE(t.Exists("DATA/CSEL.DAT")) << c.what;
        // The refusal has to come before any live file is written, not just before the list is.
        EXPECT_FALSE(t.Exists("DATA/CAL.DAT")) << c.what;
    }
}

// A file that cannot be written (here a folder in its place) stops the store
// there: the list, in memory and on disk, does not name the set.
TEST_F(SetFiles, AFailedWriteLeavesTheListAsItWas) {
    const struct {
        const char* blocked;
        const char* failedEnd;
        // Whether both numbered files are there after the failure. Only a failure at CSEL.DAT
        // leaves them, which shows that the list is written after them.
        bool setFilesWritten;
    } kCases[] = {
        {"CAL.DAT", "DATA\\CAL.DAT", false},
        {"SAV.DAT", "DATA\\SAV.DAT", false},
        {"PSS2.DAT", "DATA\\PSS2.DAT", false},
        {"CSEL.DAT", "DATA\\CSEL.DAT", true},
    };
    for (const auto& c : kCases) {
        TempFolder folder;
        folder.MakeFolder("DATA");
        // The blocking folder holds another folder, so it cannot be removed as an empty one to
        // make room for the file.
        folder.MakeFolder(std::string("DATA/") + c.blocked + "/inside");
        // Source() now points at this case's own folder, so files from an earlier case cannot be
        // mistaken for its results.
        installDir = folder.Path() + "/";
        SetList list = {{"a", 1}};
        // Number 1 is taken, so "b" becomes set 2. That is why the table blocks PSS2.DAT.
        const SetStored stored = CreateSet(Source(), list, "b");
        EXPECT_EQ(stored.outcome, StoreOutcome::WriteFailed) << c.blocked;
        EXPECT_NE(stored.failed.find(c.failedEnd), std::string::npos)
            << c.blocked << ": " << stored.failed;
        EXPECT_EQ(list, (SetList{{"a", 1}})) << c.blocked;
        // In the PSS2.DAT case the blocking folder itself exists under that name, so existence
        // alone would count it as a written file.
        EXPECT_EQ(folder.Exists("DATA/PSC2.DAT") && folder.Exists("DATA/PSS2.DAT") &&
                      !std::filesystem::is_directory(folder / "DATA/PSS2.DAT"),
                  c.setFilesWritten)
            << c.blocked;
    }
}

} // namespace

/*
 * Checks the files that hold the calendar, the saver's pictures and the list of saved sets. The
 * reading tests build files byte by byte with Header, Word and Str and compare the parsed entries,
 * while the writing tests compare the formatted bytes or read the written file back. Photo numbers
 * are not stored in the calendar and saver files, so the readers need a PhotoLookup that finds
 * them from the paths. The last tests cover the files on disk and the choice of a set's number,
 * which names its two files.
 */
#include "TempFolder.h"
#include "core/Arrangement.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>

using namespace core;
using coretest::Str;
using coretest::TempFolder;
using coretest::ToBytes;
using coretest::ToString;
using coretest::Word;

namespace {

// Serves only as the prefix of paths; the tests that write files use a TempFolder instead.
const std::string kInst = "/inst/";

// Tag first, then the number of records, each as a 16-bit word: Header(1) is 02 00 01 00. Tag 2 is
// the one the readers accept.
std::string Header(int count, int tag = 2) {
    return Word(tag) + Word(count);
}

// A photo's number is its place in this list counted from 1, so caf\xC3\xA9.bmp is photo 3. Paths
// are UTF-8 in memory, while the files store the same name in Windows-1252, with é as the single
// byte E9.
const std::vector<std::string> kPhotos = {kInst + "PHOTOS\\p1.bmp", kInst + "PHOTOS\\s2.bmp",
                                          kInst + "PHOTOS\\caf\xC3\xA9.bmp"};

// One reader, seen from the outside: how its records look and how many it reads.
struct ReaderCase {
    const char* name;
    std::string beforeFirstString; // the record's fields before its first string
    // Builds the whole record number i, so that a test can cut it short or string several
    // together.
    std::function<std::string(int)> record;
    std::function<std::size_t(const std::string&)> count;
};

// Gives one entry for each reader: calendar and saver, each as a live file and as a set file, and
// the list of sets. The damage cases can then be written once and run against all of them.
std::vector<ReaderCase> Readers() {
    // Static because the count functions below use it after this function has returned.
    static const PhotoLookup photos(kPhotos);
    std::vector<ReaderCase> readers;
    for (auto kind : {FileKind::Live, FileKind::Set}) {
        const bool live = kind == FileKind::Live;
        // A calendar record is year, month, thumbnail name and photo name. Its first string
        // therefore comes after two words, which beforeFirstString supplies when a test wants to
        // damage that string's length.
        readers.push_back({live ? "CAL.DAT" : "PSC", Word(1997) + Word(1),
                           [](int i) {
                               return Word(1997) + Word(i) + Str("\\t" + std::to_string(i)) +
                                      Str("\\p" + std::to_string(i));
                           },
                           [kind](const std::string& b) {
                               return ParseCalendar(ToBytes(b), kind, kInst, photos).size();
                           }});
        // A saver record is two strings with the photo before the thumbnail, the reverse of the
        // calendar's order, and no words precede them.
        readers.push_back(
            {live ? "SAV.DAT" : "PSS", "",
             [](int i) { return Str("\\p" + std::to_string(i)) + Str("\\t" + std::to_string(i)); },
             [kind](const std::string& b) {
                 return ParseSaver(ToBytes(b), kind, kInst, photos).size();
             }});
    }
    readers.push_back({"CSEL.DAT", "",
                       [](int i) { return Str("set" + std::to_string(i)) + Word(i); },
                       [](const std::string& b) { return ParseSetList(ToBytes(b)).size(); }});
    return readers;
}

} // namespace

// A reader stops at the count in the header or at the first record that is not whole, whichever
// comes first, and keeps what it has read until then. A wrong tag or a count of zero or less gives
// no records, even if whole ones follow.
TEST(ArrangementRead, DamagedFilesKeepTheWholeRecords) {
    struct Case {
        const char* what;
        std::function<std::string(const ReaderCase&)> file;
        std::size_t count;
    } kCases[] = {
        {"zero bytes", [](auto&) { return std::string(); }, 0},
        {"part of a header", [](auto&) { return std::string("\x02\x00\x01", 3); }, 0},
        {"header only, N = 0", [](auto&) { return Header(0); }, 0},
        {"N = 0 with records", [](auto& r) { return Header(0) + r.record(1); }, 0},
        {"whole records", [](auto& r) { return Header(2) + r.record(1) + r.record(2); }, 2},
        {"tag 3", [](auto& r) { return Header(1, 3) + r.record(1); }, 0},
        {"tag 0", [](auto& r) { return Header(1, 0) + r.record(1); }, 0},
        {"negative N", [](auto& r) { return Header(-2) + r.record(1) + r.record(2); }, 0},
        {"N beyond the records", [](auto& r) { return Header(0x7FFF) + r.record(1) + r.record(2); },
         2},
        {"cut inside a record",
         [](auto& r) {
             // One missing byte is enough to lose the record: in the set list it is half of the
             // number, in the other files the last letter of the second string.
             const std::string second = r.record(2);
             return Header(2) + r.record(1) + second.substr(0, second.size() - 1);
         },
         1},
        {"cut after a record's first word",
         [](auto& r) { return Header(2) + r.record(1) + r.record(2).substr(0, 2); }, 1},
        {"negative string length",
         [](auto& r) { return Header(2) + r.record(1) + r.beforeFirstString + Word(-1) + "abc"; },
         1},
        {"string length beyond the end",
         [](auto& r) {
             // The length promises 32767 bytes and only three follow, so the second record is
             // dropped and the first one stays.
             return Header(2) + r.record(1) + r.beforeFirstString + Word(0x7FFF) + "abc";
         },
         1},
        {"record shorter than its length field",
         [](auto& r) { return Header(1) + r.beforeFirstString + Word(10) + "abc"; }, 0},
        {"trailing bytes", [](auto& r) { return Header(1) + r.record(1) + "\x01\x02\x03"; }, 1},
    };
    for (const auto& reader : Readers())
        for (const auto& c : kCases)
            EXPECT_EQ(reader.count(c.file(reader)), c.count) << reader.name << ": " << c.what;
}

// Each case goes through the calendar and the saver reader. A live thumbnail name gets a backslash
// if it has none. In a set file its first two characters are replaced by "t", or by "st" when the
// photo's name begins with s or S: "xx2.BMP" beside "\\S2.BMP" becomes "st2.BMP". A photo that the
// lookup does not know gets number 0, and its entry is kept.
TEST(ArrangementRead, PathsAndPhotoNumbers) {
    const PhotoLookup photos(kPhotos);
    struct Case {
        const char* what;
        FileKind kind;
        std::string photo, thumb;         // as stored
        std::string photoPath, thumbPath; // rebuilt, after kInst
        std::int16_t calendarNumber, saverNumber;
    } kCases[] = {
        {"live", FileKind::Live, "\\p1.bmp", "\\t1.bmp", "PHOTOS\\p1.bmp", "TNS\\t1.bmp", 1, 1},
        {"live, thumb without backslash", FileKind::Live, "\\s2.bmp", "st2.bmp", "PHOTOS\\s2.bmp",
         "TNS\\st2.bmp", 2, 2},
        {"live, empty thumb", FileKind::Live, "\\p1.bmp", "", "PHOTOS\\p1.bmp", "TNS\\", 1, 1},
        // Letter case: the live saver file alone compares exactly.
        {"live, other case", FileKind::Live, "\\P1.BMP", "\\t1.bmp", "PHOTOS\\P1.BMP",
         "TNS\\t1.bmp", 1, 0},
        {"live, unknown photo", FileKind::Live, "\\gone.bmp", "\\tgone.bmp", "PHOTOS\\gone.bmp",
         "TNS\\tgone.bmp", 0, 0},
        {"live, Windows-1252", FileKind::Live, "\\caf\xE9.bmp", "\\t\xE9.bmp",
         "PHOTOS\\caf\xC3\xA9.bmp", "TNS\\t\xC3\xA9.bmp", 3, 3},
        // Set files: the thumbnail name is rebuilt from the photo name.
        {"set, p photo", FileKind::Set, "\\p1.bmp", "\\t1.bmp", "PHOTOS\\p1.bmp", "TNS\\t1.bmp", 1,
         1},
        {"set, s photo", FileKind::Set, "\\s2.bmp", "st2.bmp", "PHOTOS\\s2.bmp", "TNS\\st2.bmp", 2,
         2},
        {"set, S photo", FileKind::Set, "\\S2.BMP", "xx2.BMP", "PHOTOS\\S2.BMP", "TNS\\st2.BMP", 2,
         2},
        {"set, any thumb", FileKind::Set, "\\p1.bmp", "abcdef", "PHOTOS\\p1.bmp", "TNS\\tcdef", 1,
         1},
        {"set, other case", FileKind::Set, "\\P1.bmp", "\\t1.bmp", "PHOTOS\\P1.bmp", "TNS\\t1.bmp",
         1, 1},
        {"set, short names", FileKind::Set, "\\", "x", "PHOTOS\\", "TNS\\t", 0, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // The same two names go in as thumbnail and photo here, and as photo and thumbnail for the
        // saver below, following each file's own order.
        const auto calendar =
            ParseCalendar(ToBytes(Header(1) + Word(1997) + Word(3) + Str(c.thumb) + Str(c.photo)),
                          c.kind, kInst, photos);
        ASSERT_EQ(calendar.size(), 1u);
        EXPECT_EQ(calendar[0], (CalendarEntry{1997, 3, kInst + c.thumbPath, kInst + c.photoPath,
                                              c.calendarNumber}));

        const auto saver =
            ParseSaver(ToBytes(Header(1) + Str(c.photo) + Str(c.thumb)), c.kind, kInst, photos);
        ASSERT_EQ(saver.size(), 1u);
        // The saver set reader spells the folders in lower case.
        std::string photoPath = c.photoPath, thumbPath = c.thumbPath;
        // Only the expected folder names change, not the numbers. The saver set reader must
        // therefore look photos up without regard to letter case, since "photos" would never match
        // "PHOTOS" exactly.
        if (c.kind == FileKind::Set) {
            photoPath.replace(0, 6, "photos");
            thumbPath.replace(0, 3, "tns");
        }
        EXPECT_EQ(saver[0], (SaverEntry{kInst + photoPath, kInst + thumbPath, c.saverNumber}));
    }
}

// The list holds a.bmp twice and A.bmp between them. Exact finds 1 and 2 for the two spellings,
// NoCase takes the first that matches in any case, and 0 means that there is no such photo.
TEST(ArrangementRead, FirstPhotoOfAPathWins) {
    const PhotoLookup photos({"/i/PHOTOS\\a.bmp", "/i/PHOTOS\\A.bmp", "/i/PHOTOS\\a.bmp"});
    EXPECT_EQ(photos.Exact("/i/PHOTOS\\a.bmp"), 1);
    EXPECT_EQ(photos.Exact("/i/PHOTOS\\A.bmp"), 2);
    EXPECT_EQ(photos.NoCase("/i/photos\\A.BMP"), 1);
    EXPECT_EQ(photos.Exact("/i/PHOTOS\\b.bmp"), 0);
    EXPECT_EQ(photos.NoCase(""), 0);
}

TEST(ArrangementRead, PhotoNumbersStopAtTheLargestSixteenBitNumber) {
    std::vector<std::string> paths;
    // The path inserted at the front below moves these up by one, so p32766 becomes photo 32767,
    // the largest value of a signed 16-bit number. Later photos must be reported as 0, not wrapped
    // to a negative number.
    for (int i = 1; i <= 32769; ++i) paths.push_back("/i/PHOTOS\\p" + std::to_string(i) + ".bmp");
    paths.push_back("/i/PHOTOS\\Caf\xC3\xA9.bmp");             // UTF-8 "Café", photo 32770
    paths.insert(paths.begin(), "/i/PHOTOS\\caf\xC3\xA9.bmp"); // photo 1
    const PhotoLookup photos(paths);
    EXPECT_EQ(photos.Exact("/i/PHOTOS\\p32766.bmp"), 32767);
    EXPECT_EQ(photos.Exact("/i/PHOTOS\\p32767.bmp"), 0);       // photo 32768: no number left
    EXPECT_EQ(photos.NoCase("/I/PHOTOS\\CAF\xC3\x89.BMP"), 1); // "CAFÉ" without regard to case
    EXPECT_EQ(photos.Exact("/i/PHOTOS\\Caf\xC3\xA9.bmp"), 0);
}

TEST(ArrangementRead, SetListNames) {
    // The name's byte ED is Windows-1252 and comes back as the two UTF-8 bytes C3 AD. An empty
    // name and a negative number are passed on as they are.
    const auto sets = ParseSetList(ToBytes(Header(3) + Str("Summer") + Word(1) + Str("Fam\xEDlia") +
                                           Word(3) + Str("") + Word(-4)));
    EXPECT_EQ(sets, (SetList{{"Summer", 1}, {"Fam\xC3\xADlia", 3}, {"", -4}}));
}

TEST(ArrangementWrite, EmptyArrangementsAreAHeader) {
    // The length is given because the text contains zero bytes; without it the string would end
    // after the first byte.
    const std::string header("\x02\x00\x00\x00", 4);
    EXPECT_EQ(ToString(FormatSaver({})), header);
    EXPECT_EQ(ToString(FormatCalendar({})), header);
    EXPECT_EQ(ToString(FormatSetList({})), header);
}

// The photo is stored from its last backslash on. The thumbnail is stored as the last bytes of its
// path, as many as the photo's name has, and spaces around it are dropped. "\\s2.bmp" has 7 bytes,
// so "TNS\\st2.bmp" is stored as "st2.bmp" without its backslash, which the live reader puts back.
// A character outside Windows-1252 becomes "?".
TEST(ArrangementWrite, StoredNames) {
    struct Case {
        const char* what;
        std::string photoPath, thumbPath;
        std::string photo, thumb; // as stored
    } kCases[] = {
        {"same length", kInst + "PHOTOS\\p1.bmp", kInst + "TNS\\t1.bmp", "\\p1.bmp", "\\t1.bmp"},
        {"longer thumb name", kInst + "PHOTOS\\s2.bmp", kInst + "TNS\\st2.bmp", "\\s2.bmp",
         "st2.bmp"},
        {"trailing spaces", kInst + "PHOTOS\\p1.bmp  ", kInst + "TNS\\t1.bmp  ", "\\p1.bmp",
         "\\t1.bmp"},
        {"spaces inside and around", kInst + "PHOTOS\\my p.bmp ", kInst + "TNS\\  t p.bmp ",
         "\\my p.bmp", "t p.bmp"},
        {"thumb path shorter", kInst + "PHOTOS\\longname.bmp", "t.b", "\\longname.bmp", "t.b"},
        {"Windows separators", "C:\\QVM\\PHOTOS\\p1.bmp", "C:\\QVM\\TNS\\t1.bmp", "\\p1.bmp",
         "\\t1.bmp"},
        {"Windows-1252 counts bytes", kInst + "PHOTOS\\caf\xC3\xA9.bmp",
         kInst + "TNS\\tcaf\xC3\xA9.bmp", "\\caf\xE9.bmp", "tcaf\xE9.bmp"},
        {"not storable", kInst + "PHOTOS\\\xE2\x82\xAD.bmp", kInst + "TNS\\t.bmp", "\\?.bmp",
         "\\t.bmp"},
        // Damaged input: no "\" at all stops at the whole path.
        {"photo path without backslash", "/x/PHOTOSab", "/x/TNS/t/ab", "/x/PHOTOSab",
         "/x/TNS/t/ab"},
        {"empty paths", "", "", "", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // The entry's last field, the photo number, does not appear in the expected bytes.
        EXPECT_EQ(ToString(FormatSaver({{c.photoPath, c.thumbPath, 1}})),
                  Header(1) + Str(c.photo) + Str(c.thumb));
        EXPECT_EQ(ToString(FormatCalendar({{2001, 12, c.thumbPath, c.photoPath, 1}})),
                  Header(1) + Word(2001) + Word(12) + Str(c.thumb) + Str(c.photo));
    }
}

TEST(ArrangementWrite, FilesRoundTripInOrder) {
    TempFolder t;
    const std::string inst = t.Path() + "/";
    t.MakeFolder("DATA");
    // The numbers in the arrangements below must agree with this list, since reading looks them up
    // again: p1 is 1, s2 is 2, and gone.bmp is not listed and so has 0.
    const PhotoLookup photos({inst + "PHOTOS\\p1.bmp", inst + "PHOTOS\\s2.bmp"});
    const CalendarArrangement calendar = {
        {1998, 2, inst + "TNS\\t1.bmp", inst + "PHOTOS\\p1.bmp", 1},
        {1997, 11, inst + "TNS\\st2.bmp", inst + "PHOTOS\\s2.bmp", 2},
        {1997, 12, inst + "TNS\\tgone.bmp", inst + "PHOTOS\\gone.bmp", 0},
    };
    // The same picture stands here twice on purpose: repeated entries and their order must
    // survive.
    const SaverArrangement saver = {
        {inst + "PHOTOS\\s2.bmp", inst + "TNS\\st2.bmp", 2},
        {inst + "PHOTOS\\p1.bmp", inst + "TNS\\t1.bmp", 1},
        {inst + "PHOTOS\\s2.bmp", inst + "TNS\\st2.bmp", 2},
    };
    ASSERT_TRUE(WriteCalendar(CalendarFilePath(inst), calendar));
    ASSERT_TRUE(WriteSaver(SaverFilePath(inst), saver));
    EXPECT_EQ(ReadCalendar(CalendarFilePath(inst), FileKind::Live, inst, photos), calendar);
    EXPECT_EQ(ReadSaver(SaverFilePath(inst), FileKind::Live, inst, photos), saver);

    // A shorter calendar over a longer one leaves no old tail behind.
    ASSERT_TRUE(WriteCalendar(CalendarFilePath(inst), {calendar[0]}));
    // The paths are built with a backslash before the file's name, yet the file is found at
    // DATA/CAL.DAT, so the file functions must turn the separators into the host's.
    EXPECT_EQ(t.Read("DATA/CAL.DAT"), ToString(FormatCalendar({calendar[0]})));

    const SetList sets = {{"Summer", 1}, {"Winter", 5}, {"Fam\xC3\xADlia", 2}};
    ASSERT_TRUE(WriteSetList(inst, sets));
    EXPECT_EQ(ReadSetList(inst), sets);
}

// These are paths as text, with the backslash kept. The set's number is written in decimal without
// leading zeros, so sets 7 and 12 give PSS7.DAT and PSS12.DAT.
TEST(ArrangementFiles, NamesAndPlaces) {
    EXPECT_EQ(CalendarFilePath(kInst), kInst + "DATA\\CAL.DAT");
    EXPECT_EQ(SaverFilePath(kInst), kInst + "DATA\\SAV.DAT");
    EXPECT_EQ(SetListFilePath(kInst), kInst + "DATA\\CSEL.DAT");
    EXPECT_EQ(SetCalendarFilePath(kInst, 12), kInst + "DATA\\PSC12.DAT");
    EXPECT_EQ(SetSaverFilePath(kInst, 12), kInst + "DATA\\PSS12.DAT");
    EXPECT_EQ(SetSaverFilePath(kInst, 7), kInst + "DATA\\PSS7.DAT");
}

TEST(ArrangementFiles, MissingFilesAreCreatedEmpty) {
    TempFolder t;
    const std::string inst = t.Path() + "/";
    t.MakeFolder("data"); // found in any letter case
    const PhotoLookup photos(std::vector<std::string>{});
    // Reading a file that is missing creates it with no bytes at all, not even a header. A later
    // read finds zero bytes, which also count as no records.
    EXPECT_TRUE(ReadCalendar(CalendarFilePath(inst), FileKind::Live, inst, photos).empty());
    EXPECT_TRUE(ReadSaver(SaverFilePath(inst), FileKind::Live, inst, photos).empty());
    EXPECT_TRUE(ReadSetList(inst).empty());
    // A set whose files were never written loads as empty and leaves them behind.
    EXPECT_TRUE(ReadCalendar(SetCalendarFilePath(inst, 4), FileKind::Set, inst, photos).empty());
    EXPECT_TRUE(ReadSaver(SetSaverFilePath(inst, 4), FileKind::Set, inst, photos).empty());
    for (const char* name : {"CAL.DAT", "SAV.DAT", "CSEL.DAT", "PSC4.DAT", "PSS4.DAT"}) {
        // This check must come before the next one, because reading a missing file through
        // TempFolder gives an empty string too.
        ASSERT_TRUE(t.Exists(std::string("data/") + name)) << name;
        EXPECT_EQ(t.Read(std::string("data/") + name), "") << name;
    }
}

TEST(ArrangementFiles, FailedWritesKeepTheOldFile) {
    TempFolder t;
    t.Write("DATA/SAV.DAT", "old");
    // No file can be opened below a path whose parent is itself a file, so these writes fail even
    // for root, whom permissions would not stop.
    const std::string blocked = t.Path() + "/DATA/SAV.DAT/"; // a file used as a folder
    EXPECT_FALSE(WriteCalendar(blocked + "DATA\\CAL.DAT", {}));
    EXPECT_FALSE(WriteSaver(blocked + "DATA\\SAV.DAT", {}));
    EXPECT_FALSE(WriteSetList(blocked, {}));
    // A missing folder makes the write fail; it is not created on the way.
    EXPECT_FALSE(WriteSaver(t.Path() + "/missing/SAV.DAT", {}));
    EXPECT_EQ(t.Read("DATA/SAV.DAT"), "old");
    EXPECT_FALSE(t.Exists("missing"));
}

TEST(ArrangementFiles, CopySetIsAByteCopy) {
    TempFolder t;
    const std::string inst = t.Path() + "/";
    // The extra bytes at the end would be lost if the set were parsed and formatted again, so they
    // show that the copy takes the file as it is.
    const std::string calendar =
        Header(1) + Word(1997) + Word(1) + Str("\\t1") + Str("\\p1") + "tail";
    t.Write("DATA/CAL.DAT", calendar);
    t.Write("DATA/SAV.DAT", Header(0));
    t.Write("DATA/PSS12.DAT", std::string(100, 'x')); // replaced, not kept in part
    ASSERT_TRUE(CopySet(inst, 12));
    EXPECT_EQ(t.Read("DATA/PSC12.DAT"), calendar);
    EXPECT_EQ(t.Read("DATA/PSS12.DAT"), Header(0));

    // Without a source nothing is written for it.
    std::filesystem::remove(t / "DATA/SAV.DAT");
    // The two files are copied independently: the result is false because the saver's file is
    // missing, but the calendar's copy is still made and stays.
    EXPECT_FALSE(CopySet(inst, 3));
    EXPECT_EQ(t.Read("DATA/PSC3.DAT"), calendar);
    EXPECT_FALSE(t.Exists("DATA/PSS3.DAT"));
}

// The position itself is taken if no other set has that number, otherwise the lowest free number
// from 1 up. The set being replaced does not count as a user of its number: with numbers 2 and 1
// and position 1, the second set holds 1, so the first gets its own 2 back. Position 0 is no valid
// number and leads to the lowest free one.
TEST(SetNumbers, ChooseSetNumber) {
    struct Case {
        const char* what;
        SetList sets;
        int position;
        std::int16_t number;
    } kCases[] = {
        {"first set", {}, 1, 1},
        {"appended", {{"a", 1}, {"b", 2}}, 3, 3},
        {"after deleting the first", {{"b", 2}, {"c", 3}}, 3, 1},
        {"after deleting two", {{"c", 3}, {"d", 4}, {"e", 1}}, 4, 2},
        {"replace keeps its position", {{"a", 1}, {"b", 2}}, 2, 2},
        {"replace where another has the position", {{"b", 2}, {"c", 3}}, 2, 1},
        {"replace takes its own number back", {{"x", 2}, {"y", 1}}, 1, 2},
        {"no position", {{"a", 1}}, 0, 2},
    };
    for (const auto& c : kCases) EXPECT_EQ(ChooseSetNumber(c.sets, c.position), c.number) << c.what;
}

// Adds, replaces and deletes sets at random, as the editor does, and checks
// after every step that no two listed sets share their files.
TEST(SetNumbers, ListedSetsNeverShareFiles) {
    // The fixed seed gives the same steps in every run, so a failure at a given step can be
    // repeated.
    std::mt19937 random(1997);
    SetList sets;
    for (int step = 0; step < 5000; ++step) {
        const int action = int(random() % 3);
        // Action 0 adds and action 1 replaces. Action 2 deletes, and so does action 0 when the
        // list is already full; an empty list is left alone unless a set is added.
        if (action == 0 && sets.size() < kMaxSets) {
            const int position = int(sets.size()) + 1;
            sets.push_back({"s" + std::to_string(step), ChooseSetNumber(sets, position)});
        } else if (action == 1 && !sets.empty()) {
            const int position = int(random() % sets.size()) + 1;
            const std::int16_t number = ChooseSetNumber(sets, position);
            // The old number is still in the list at this point, so the replaced set itself is
            // skipped; positions count from 1 and indices from 0.
            for (int i = 0; i < int(sets.size()); ++i)
                if (i + 1 != position) ASSERT_NE(sets[std::size_t(i)].number, number);
            sets[std::size_t(position - 1)].number = number;
        } else if (!sets.empty()) {
            sets.erase(sets.begin() + std::ptrdiff_t(random() % sets.size()));
        }
        std::vector<std::int16_t> numbers;
        for (const auto& s : sets) numbers.push_back(s.number);
        // Sorting brings equal numbers together for adjacent_find and puts the smallest in front,
        // where one comparison shows that all are positive.
        std::sort(numbers.begin(), numbers.end());
        ASSERT_EQ(std::adjacent_find(numbers.begin(), numbers.end()), numbers.end())
            << "step " << step;
        ASSERT_TRUE(numbers.empty() || numbers.front() > 0);
    }
}

#pragma once
// What the widget tests share: a temporary installation folder, sound devices
// that record which cue is heard (and let a test look at the windows at that
// moment), a seeded random source that a test may fix to one fraction, a
// fixed clock, the session built from them, and the program's end caught.
// A test's fixture derives from SessionTest, fills the installation in its
// SetUp after SessionTest::SetUp, and sets clock.today where the date matters.
#include "TestApp.h"
#include "common/FakeSound.h"
#include "common/Tone.h"
#include "core/HostFile.h"
#include "core/Session.h"
#include "core/Wave.h"
#include "platform/EndProgram.h"
#include "platform/Pointer.h"

#include <QCursor>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The saver's two scale settings on the tests' 800 x 800 screen, with the
// factor each gives the saver's windows.
struct ScaleCase {
    core::SaverScale setting;
    double scale;
};
inline constexpr ScaleCase kScalesOn800[] = {{core::SaverScale::Fit, 1.25},
                                             {core::SaverScale::Classic, 1}};

// The seeded random source, or one fraction every time once a test sets it.
struct TestRandom : core::RandomSource {
    core::SeededRandom seeded{7};
    std::optional<double> fixed;
    double Fraction() override { return fixed ? *fixed : seeded.Fraction(); }
};

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApp();
        ASSERT_TRUE(dir.isValid());
        session.installation.InstallDir = Install();
        session.positions = core::ComputeCentredPositions(9600, 7200);
        platform::SetEndProgramHandler([this](int code) { ends.push_back(code); });
        RestPointerAway();
    }
    void TearDown() override {
        platform::SetEndProgramHandler({});
        platform::ShowPointer(session.pointer);
        platform::SetScreenPointer(session.pointer, platform::PointerShape::Default);
    }

    // The pointer rests outside every window, so that a window shown now
    // is not entered at the place where an earlier test left the pointer:
    // the exit rule counts the entry as a movement report.
    static void RestPointerAway() { QCursor::setPos(-100, -100); }

    // The installation folder, ending with a separator as the record gives it.
    std::string Install() const { return dir.path().toStdString() + "/"; }
    void MakeFolders(std::initializer_list<const char*> names) {
        for (const char* name : names) QDir(dir.path()).mkpath(name);
    }
    // A short sound in DATA, for the cues that open it (Click.wav, drop.wav).
    void WriteSound(const char* name) {
        MakeFolders({"DATA"});
        core::WriteFileAtomic(Install() + "DATA/" + name, core::FormatWave(Tone(20)));
    }

    // How many sounds started while action ran, and how many of one cue
    // ("click", "camera" or "drop") were heard so far.
    int HeardDuring(const std::function<void()>& action) {
        const std::size_t before = heard.size();
        action();
        return int(heard.size() - before);
    }
    int Heard(const std::string& cue) const {
        return int(std::count(heard.begin(), heard.end(), cue));
    }

    QTemporaryDir dir;
    // The cues heard, in order; onHeard runs as each one starts.
    std::vector<std::string> heard;
    std::function<void()> onHeard;
    // The players are made in the order of SoundCues' members.
    int made = 0;
    core::SoundCues cues{[this] {
        static const char* names[] = {"click", "camera", "drop"};
        return std::make_unique<FakeSound>([this, name = std::string(names[made++ % 3])] {
            heard.push_back(name);
            if (onHeard) onHeard();
        });
    }};
    TestRandom random;
    core::FixedClock clock{{2026, 6, 17}};
    core::Session session{cues, random, clock};
    // The codes the program ended with.
    std::vector<int> ends;
};

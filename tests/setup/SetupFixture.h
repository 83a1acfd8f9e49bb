#pragma once
// What the setup panel's tests share: an installation with a click sound and
// tile pictures of known colours, a session whose sound device records the
// clicks that are heard, and the program's end caught.
#include "TestApp.h"
#include "common/FakeSound.h"
#include "common/Modal.h"
#include "common/Tone.h"
#include "core/HostFile.h"
#include "core/Session.h"
#include "editor/MagnifierCursor.h"
#include "platform/EndProgram.h"
#include "platform/Pointer.h"
#include "setup/SetupPanel.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace setuptest {

// The colour of tile picture n of the fixture.
inline QColor TileColourOf(int n) {
    return QColor(QColor::fromHsv(n * 60, 200, 220).rgb());
}

class SetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApp();
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath("DATA");
        QDir(dir.path()).mkpath("program");
        core::WriteFileAtomic((dir.path() + "/DATA/Click.wav").toStdString(),
                              core::FormatWave(Tone(20)));
        for (int n = 1; n <= 5; ++n) {
            QImage tile(16, 16, QImage::Format_RGB32);
            tile.fill(TileColourOf(n));
            tile.save(dir.path() + QString("/DATA/tile%1.bmp").arg(n), "BMP");
        }
        session.installation.InstallDir = dir.path().toStdString() + "/";
        session.programDir = ProgramDir();
        session.positions = core::ComputeCentredPositions(9600, 7200);
        cues.OpenClickSound(session.installation.InstallDir);
        platform::SetEndProgramHandler([this](int code) { ends.push_back(code); });
    }
    void TearDown() override {
        panel.reset();
        platform::SetEndProgramHandler({});
        platform::SetScreenPointer(session.pointer, platform::PointerShape::Default);
        editor::RestoreEditorCursor();
    }

    std::string ProgramDir() const { return dir.path().toStdString() + "/program"; }
    std::string SettingsFile() const { return ProgramDir() + "/MODEN1.DAT"; }

    // A panel filled from the settings and shown (not modally).
    setup::SetupPanel& Open() {
        panel = std::make_unique<setup::SetupPanel>(session);
        panel->FillSetupPanel();
        panel->show();
        return *panel;
    }
    // Clicks heard while action runs.
    int HeardDuring(const std::function<void()>& action) {
        const int before = heard;
        action();
        return heard - before;
    }

    QTemporaryDir dir;
    // The clicks heard (a play that starts the sound), and a test's look at
    // the windows at that moment.
    int heard = 0;
    std::function<void()> onHeard;
    core::SoundCues cues{[this] {
        return std::make_unique<FakeSound>([this] {
            ++heard;
            if (onHeard) onHeard();
        });
    }};
    core::SeededRandom random{3};
    core::FixedClock clock{{2026, 6, 17}};
    core::Session session{cues, random, clock};
    std::unique_ptr<setup::SetupPanel> panel;
    std::vector<int> ends;
};

inline void Click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton);
}

} // namespace setuptest

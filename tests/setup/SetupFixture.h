#pragma once
// What the setup panel's tests share: an installation with a click sound and
// tile pictures of known colours, and a program folder for the settings.
#include "common/Modal.h"
#include "common/SessionFixture.h"
#include "editor/MagnifierCursor.h"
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

class SetupTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        MakeFolders({"DATA", "program"});
        WriteSound("Click.wav");
        for (int n = 1; n <= 5; ++n) {
            QImage tile(16, 16, QImage::Format_RGB32);
            tile.fill(TileColourOf(n));
            tile.save(dir.path() + QString("/DATA/tile%1.bmp").arg(n), "BMP");
        }
        session.programDir = ProgramDir();
        cues.OpenClickSound(Install());
    }
    void TearDown() override {
        panel.reset();
        editor::RestoreEditorCursor();
        SessionTest::TearDown();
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
    std::unique_ptr<setup::SetupPanel> panel;
};

inline void Click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton);
}

} // namespace setuptest

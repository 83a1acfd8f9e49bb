#pragma once
// tessera-install: builds an installation folder (PHOTOS, TNS, DATA) from the
// user's picture folders or from generated demo photos, keeps one made from
// folders in step with them, and writes the installation record into the
// Windows folder.
#include <atomic>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace install {

inline constexpr int kMaxPhotos = 32767; // photo numbers are 16-bit

struct InstallerOptions {
    enum class Source { Photos, Demo, Update };
    Source source = Source::Demo;
    // Source::Photos: the folders whose pictures are imported. On an
    // installation made from folders, the run is an update, with these folders
    // added to the ones it was made from.
    std::vector<std::string> photoDirs;
    int demoCount = 0; // Source::Demo: how many demo photos, 1 to kMaxPhotos
    // The installation folder: new, empty, or (Photos, Update) one made from
    // folders. Empty: Photos installs into DefaultTarget(), Update updates the
    // installation that the record names.
    std::string target;
    bool progress = false;      // draw a progress bar on the error stream
    bool progressLines = false; // write the progress as lines "done/total" on the output
    int threads = 0;            // pictures made at once; 0: one per processor we may use
    // Remove the installation that an update replaced in a process of its own
    // that outlives this one, rather than before returning.
    bool removeInBackground = false;
    // Set (from a signal handler) to stop early; the run then fails cleanly.
    const std::atomic<bool>* cancel = nullptr;
    // For the command line: a cancel while the new installation is being made
    // ends the process at once, with the pictures in the making left
    // unfinished and the build folder removed by a process of its own, rather
    // than once they are done.
    bool endAtOnceOnCancel = false;
    // For tests: called in an update's last step, before it takes the lock of
    // the data folder (locked false) and with the lock held, just before the
    // new installation takes the old one's place (locked true).
    std::function<void(bool locked)> lastStep;
};

// File names of photo and thumbnail `number` in an installation of `count`
// photos: p0001.bmp and t0001.bmp, five digits for all when count passes 9999,
// so that both names have the same length and sort in number order.
std::string PhotoFileName(int number, int count);
std::string ThumbFileName(int number, int count);
// The large copy of a stored file: X.jpg beside X.bmp.
std::string LargeCopyName(const std::string& storedName);

// The installation folder in the user's data folder: $XDG_DATA_HOME/tessera,
// else ~/.local/share/tessera.
std::string DefaultTarget();

// Creates the QGuiApplication that drawing text needs, on the offscreen
// platform, unless an application object exists already.
void EnsureGuiApplication();

// Runs the installer. Returns the exit status (0 done, 1 failed). Each file
// left out is named on `err`, and a done run ends with the line "Installed N
// photos, skipped M" on `out`. A failure is reported as one line on `err`
// starting "tessera-install: ", and leaves everything as it was: no new
// installation folder or record, an updated installation untouched.
int RunInstaller(const InstallerOptions& options, std::ostream& out, std::ostream& err);

} // namespace install

#pragma once
// tessera-install: builds an installation folder (PHOTOS, TNS, DATA) from the
// user's photos or from generated demo photos, and writes the installation
// record into the Windows folder.
#include <atomic>
#include <ostream>
#include <string>

namespace install {

inline constexpr int kMaxPhotos = 32767; // photo numbers are 16-bit

struct InstallerOptions {
    enum class Source { Photos, Demo };
    Source source = Source::Demo;
    std::string photosDir; // Source::Photos: the folder whose pictures are imported
    int demoCount = 0;     // Source::Demo: how many demo photos, 1 to kMaxPhotos
    std::string target;    // the installation folder to create (new, or empty)
    bool progress = false; // draw a progress bar on the error stream
    // Set (from a signal handler) to stop early; the run then fails cleanly.
    const std::atomic<bool>* cancel = nullptr;
};

// File names of photo and thumbnail `number` in an installation of `count`
// photos: p0001.bmp and t0001.bmp, five digits for all when count passes 9999,
// so that both names have the same length and sort in number order.
std::string PhotoFileName(int number, int count);
std::string ThumbFileName(int number, int count);

// Creates the QGuiApplication that drawing text needs, on the offscreen
// platform, unless an application object exists already.
void EnsureGuiApplication();

// Runs the installer. Returns the exit status (0 done, 1 failed); a failure is
// reported as one line on `err` starting "tessera-install: ", and leaves
// neither an installation folder nor a record behind.
int RunInstaller(const InstallerOptions& options, std::ostream& err);

} // namespace install

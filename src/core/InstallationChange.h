#pragma once
// An installation that changes under a running program: the installer updates
// it (or the record comes to name another) while the panel and the editor hold
// what they read of it, the editor's changes not yet saved among them.
#include "core/AppState.h"

#include <optional>
#include <string>
#include <string_view>

namespace core {

// Whether the installation on the disk is no longer the one read into
// installation: an update put new folders in the place of those read. An
// installation whose data folder was not there when it was read is taken as
// unchanged. (A record that comes to name another installation leaves this one
// as it was, and what was read of it stays true.)
bool InstallationChanged(const Installation& installation);

// Held around writes of arrangement files made from what was read of the
// installation: holds the lock of its data folder, under which an update puts
// the new installation in place, and says whether the installation is still
// the one read (InstallationChanged). The writers under it lock nothing again.
class InstallationWrite {
public:
    explicit InstallationWrite(const Installation& installation);
    bool Current() const { return current_; }

private:
    FolderLock lock_;
    bool current_;
};

// Reads where the installation's photos were made from into state.origins,
// unless the installation changed since it was read (then nothing is read).
void ReadPhotoOrigins(AppState& state);

// Carries the entries of the arrangements over to the installation `to`,
// which took the place of the one they were made for (whose photos came from
// fromOrigins). An entry keeps its photo under the number
// and file names that the photo has now: where the photos came from tells
// which photo is which when both are known (an update may give a removed
// photo's number to a new one, or lengthen every file name), else the photo's
// file name does. Entries whose photo is gone leave; entries that named no
// photo stay as they are. Returns how many left.
int CarryOver(const PhotoOrigins& fromOrigins, const Installation& to,
              const PhotoOrigins& toOrigins, SaverArrangement& saver,
              CalendarArrangement& calendar);

struct Reload {
    // The installation cannot be used: its message; the state is as it was.
    std::optional<std::string> fatal;
    int dropped = 0;      // entries that left the arrangements: their photos are gone
    bool another = false; // the record names another installation
};

// Reads the installation again after the installer changed it: the record,
// the folder checks with both picture lists and the set list. The
// arrangements in memory, which may hold changes not saved yet, are carried
// over (CarryOver) when where the photos came from was read; otherwise, and
// for another installation, they are read from its files.
Reload ReloadInstallation(std::string_view windowsDir, AppState& state);

// What the editor tells of a reload; nothing when there is nothing to tell (an
// update that took nothing away). notSaved: a write was refused for it.
std::optional<std::string> ReloadNotice(const Reload& reload, bool notSaved);

} // namespace core

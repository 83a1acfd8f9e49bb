/*
 * Moves the program's state onto photo folders that were replaced while it ran. The data folder's
 * identity, kept from loading, tells whether the folders are still the same ones, with or without
 * holding the folder's lock. A reload builds a new installation beside the old one, then either
 * carries the arrangements in memory over to its photo list or reads them from its files. Carrying
 * over depends on state.origins having been set before the change.
 */
#include "core/InstallationChange.h"

#include "core/HostPath.h"

#include <map>

namespace core {

namespace {

// A path without a separator is returned whole, one that ends in a separator gives an empty name.
// The result points into path.
std::string_view LastName(std::string_view path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The photos of `to` by what identifies them: the picture they were made
// from, else their file name in upper case.
class NewPhotos {
public:
    // Joins two tables over the stored number: if PhotoFiles[4] has stored number 12 and origins
    // maps 12 to X, then X leads to photo 5. Files whose stored number is 0 get no origin, and of
    // duplicates emplace keeps the first.
    NewPhotos(const Installation& to, const PhotoOrigins& origins)
        : to_(to), lookup_(to.PhotoFiles) {
        std::map<int, int> byNumber; // stored number to photo number
        for (std::size_t i = 0; i < to.PhotoFiles.size(); ++i)
            if (const int number = StoredPhotoNumber(LastName(to.PhotoFiles[i])))
                byNumber.emplace(number, int(i) + 1);
        for (const auto& [number, origin] : origins)
            if (const auto photo = byNumber.find(number); photo != byNumber.end())
                byOrigin_.emplace(origin, photo->second);
    }
    // The photo number made from origin; 0 for none.
    int FromOrigin(const std::string& origin) const {
        const auto photo = byOrigin_.find(origin);
        return photo == byOrigin_.end() ? 0 : photo->second;
    }
    int Named(std::string_view path, bool exact) const {
        return exact ? lookup_.Exact(path) : lookup_.NoCase(path);
    }
    const Installation& To() const { return to_; }
    bool HasOrigins() const { return !byOrigin_.empty(); }

private:
    // A reference, so the installation must outlive this object.
    const core::Installation& to_;
    PhotoLookup lookup_;
    std::map<std::string, int> byOrigin_;
};

// Carries one arrangement over; `exact`: its photo names are matched exactly,
// as the reader of its file matches them. Returns how many entries left.
template <typename Entry>
int CarryEntries(std::vector<Entry>& entries, const PhotoOrigins& fromOrigins,
                 const NewPhotos& photos, bool exact) {
    // Origins count only when both sides have them; with one side empty, every entry would
    // otherwise find no photo and be dropped.
    const bool byOrigin = !fromOrigins.empty() && photos.HasOrigins();
    int dropped = 0;
    std::vector<Entry> kept;
    kept.reserve(entries.size());
    for (Entry& entry : entries) {
        // Such an entry is never dropped: it gains a number if its name now exists, else stays at
        // 0.
        if (entry.photoNumber == 0) { // named no photo: as it was
            entry.photoNumber = std::int16_t(photos.Named(entry.photoPath, exact));
            kept.push_back(std::move(entry));
            continue;
        }
        int photo = 0;
        const auto origin = byOrigin
                                ? fromOrigins.find(StoredPhotoNumber(LastName(entry.photoPath)))
                                : fromOrigins.end();
        // A known origin decides alone, without falling back to the name, since the same file name
        // may now hold another picture.
        if (origin != fromOrigins.end())
            photo = photos.FromOrigin(origin->second);
        else
            photo = photos.Named(entry.photoPath, exact);
        if (photo == 0) {
            ++dropped;
            continue;
        }
        const Installation& to = photos.To();
        const std::string& path = to.PhotoFiles[std::size_t(photo - 1)];
        if (path != entry.photoPath) {
            entry.photoPath = path;
            entry.thumbPath = ThumbnailFor(to, photo);
        }
        // Set even when the path is unchanged, because the photo's position in the list may have
        // shifted.
        entry.photoNumber = std::int16_t(photo);
        kept.push_back(std::move(entry));
    }
    entries = std::move(kept);
    return dropped;
}

} // namespace

// Without a recorded identity no change is ever reported. No lock is held, so the folder can still
// be replaced after the answer.
bool InstallationChanged(const Installation& installation) {
    return installation.dataFolder != FolderIdentity{} &&
           IdentifyFolder(DataFolderHostPath(installation.InstallDir)) != installation.dataFolder;
}

// current_ reads lock_, so lock_ has to be declared before it in the class. The comparison is made
// once, here.
InstallationWrite::InstallationWrite(const Installation& installation)
    : lock_(DataFolderHostPath(installation.InstallDir)),
      // A data folder that cannot be locked is compared without its lock.
      current_(installation.dataFolder == FolderIdentity{} ||
               (lock_.Held() != FolderIdentity{}
                    ? lock_.Held()
                    : IdentifyFolder(DataFolderHostPath(installation.InstallDir))) ==
                   installation.dataFolder) {}

void ReadPhotoOrigins(AppState& state) {
    // Under the lock, so that the record read belongs to the folders read.
    const InstallationWrite reading(state.installation);
    // Leaves state.origins untouched when the folders were replaced.
    if (!reading.Current()) return;
    const std::optional<Sources> sources = ReadSources(state.installation.InstallDir);
    // Empty origins still differ from unset ones: they let ReloadInstallation carry over by name.
    state.origins = sources ? OriginsOf(*sources) : PhotoOrigins{};
}

int CarryOver(const PhotoOrigins& fromOrigins, const Installation& to,
              const PhotoOrigins& toOrigins, SaverArrangement& saver,
              CalendarArrangement& calendar) {
    const NewPhotos photos(to, toOrigins);
    // The live files' readers: the saver's names exactly, the calendar's without regard to case.
    return CarryEntries(saver, fromOrigins, photos, true) +
           CarryEntries(calendar, fromOrigins, photos, false);
}

Reload ReloadInstallation(std::string_view windowsDir, AppState& state) {
    Installation installation;
    auto installDir = ReadInstallDir(windowsDir);
    if (!installDir) return {std::string(kNoInstallRecordMessage)};
    installation.InstallDir = std::move(*installDir);
    // Up to here only the local installation was filled, so a fatal message leaves state as it
    // was.
    if (auto message = CheckPhotoFolders(installation)) return {std::move(message)};
    const std::string& dir = installation.InstallDir;
    Reload reload;
    reload.another = dir != state.installation.InstallDir;
    std::optional<PhotoOrigins> origins;
    if (state.origins) {
        const std::optional<Sources> sources = ReadSources(dir);
        origins = sources ? OriginsOf(*sources) : PhotoOrigins{};
    }
    // Carrying over keeps arrangement changes that exist only in memory; the other branch replaces
    // them with what the files hold.
    if (state.origins && !reload.another) {
        reload.dropped =
            CarryOver(*state.origins, installation, *origins, state.saver, state.calendar);
    } else {
        const PhotoLookup photos(installation.PhotoFiles);
        state.saver = ReadSaver(SaverFilePath(dir), FileKind::Live, dir, photos);
        state.calendar = ReadCalendar(CalendarFilePath(dir), FileKind::Live, dir, photos);
    }
    // Only now, as CarryOver needed the old origins.
    state.origins = std::move(origins);
    state.sets = ReadSetList(dir);
    // Comes last because dir refers into the installation moved from here.
    state.installation = std::move(installation);
    return reload;
}

std::optional<std::string> ReloadNotice(const Reload& reload, bool notSaved) {
    if (reload.fatal) return *reload.fatal;
    // An update that cost no entry and no save passes silently.
    if (!notSaved && !reload.another && reload.dropped == 0) return std::nullopt;
    std::string text = reload.another
                           ? "Another installation of photos was recorded while the editor was "
                             "open; the editor now shows its photos and arrangements."
                           : "The photos were updated while the editor was open.";
    if (notSaved) text += " Nothing was saved.";
    if (reload.dropped > 0)
        text += " " + std::to_string(reload.dropped) +
                (reload.dropped == 1 ? " place of a photo that is gone was"
                                     : " places of photos that are gone were") +
                " taken out of the arrangements.";
    if (notSaved) text += " Save again to keep the arrangement as it is now.";
    return text;
}

} // namespace core

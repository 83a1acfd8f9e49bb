#pragma once
// The hidden folder beside the target, ".TARGET.tessera-XXXXXX", in which a run
// builds its installation (its subfolder "new") before moving it into place.
// A run keeps its folder locked (flock) for as long as it lives, and the folder
// holds a marker file made after the lock is taken, so that a later run can tell
// what a killed run left behind from the folder of a run still going.
#include <string>

namespace install {

class BuildFolder {
public:
    BuildFolder() = default;
    // Removes the folder with whatever is left in it, then releases the lock.
    ~BuildFolder();
    BuildFolder(const BuildFolder&) = delete;
    BuildFolder& operator=(const BuildFolder&) = delete;

    // Makes and locks a new build folder for `target` (an absolute path), with
    // an empty installation folder in it; false, with errno set, when it cannot.
    bool Create(const std::string& target);
    const std::string& Path() const { return path_; }
    // Removes the folder in a process of its own that goes on after this one
    // has ended (and holds the folder's lock, and no other descriptor of this
    // process, until it is done), instead of in the destructor: a replaced
    // installation of many files takes a while, and the next run need not
    // wait for it. Nobody waits for that process: one that outlives this
    // process is the system's to reap.
    void RemoveInBackground();
    const std::string& Installation() const { return installation_; }

private:
    std::string path_, installation_;
    int lock_ = -1;
};

// Removes what killed runs left behind for `target`: its sibling folders of the
// exact name pattern that are real folders (never a symbolic link), belong to
// this user, hold the marker, and whose lock no run holds. Leaves all else.
void RemoveLeftoverBuildFolders(const std::string& target);

} // namespace install

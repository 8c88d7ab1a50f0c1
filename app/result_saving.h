#pragma once

// File helpers behind saving a result and exporting a report: free names that never overwrite
// anything, new files written into the user's folder by descriptor and linked to such a name
// without ever replacing a file that appeared meanwhile, and an all-or-nothing JSON writer.

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <sys/types.h>

#include <functional>

#include "common/regular_file.h"

namespace olm::repair {

// The mode of a saved result or report: never more open than the input it came from. The owner
// reads and writes it; group and others keep what they may do with the input, less the umask. An
// input that could not be looked at gives the owner's alone.
mode_t savedFileMode(const FileIdentity& input);

// "folder/name" when nothing stands there, else "base (2).suffix", "base (3).suffix", ... up to
// "(10000)" ("base (n)" for a name without suffix). A dangling link counts as taken. An empty
// string, with the system's text in `error`, when every name is taken or a name cannot be looked
// at (too long, a folder that cannot be searched).
QString uniqueOutputPath(const QString& folder, const QString& fileName, QString* error = nullptr);

// Why a file could not be written into a folder the user chose.
enum class FolderWriteFailure {
    None,
    System,      // the system refused a step; its error number says why
    ForeignLink, // the folder's name is a link another user put there: never followed
    Replaced,    // the folder, or the file's name in it, was changed by someone else meanwhile
};

// The steps of a FolderFile, for the tests that change the folder between them.
enum class FolderFileStep {
    Created, // the new file exists (unnamed, or under `hiddenName`), nothing written yet
    Written, // its bytes are written, it has no final name yet
    Linked,  // it was given `finalName`; not yet checked to be there
};
struct FolderFileView {
    QString folder;
    QString hiddenName; // empty while the file has no name at all
    QString finalName;
};
// Called between the steps of every FolderFile; empty by default.
void setFolderFileHook(std::function<void(FolderFileStep, const FolderFileView&)> hook);
// Off: files are made under a hidden name, as on file systems that cannot make unnamed files.
void setUnnamedFilesAllowed(bool allowed);

// A new file written into a folder the user chose, where others may be able to write too. The
// folder is opened once, and every later step works from that descriptor, never from a path
// another user could change: the file is made owner-only without a name (or under a hidden name
// made exclusively), written and flushed through its own descriptor, given its mode there, and
// linked to a free name without replacing anything. It counts as placed only when the path the
// user is shown leads to the very file written and it has no other name; otherwise its contents
// are wiped, so the user's data stays nowhere in the folder. Not placed, the same happens on
// destruction.
class FolderFile {
public:
    FolderFile() = default;
    ~FolderFile();
    FolderFile(const FolderFile&) = delete;
    FolderFile& operator=(const FolderFile&) = delete;

    // Opens `folder` (a link only when the user or the system owns it) and checks that new files
    // can be made in it. False with failure() telling why.
    bool openFolder(const QString& folder);
    // Makes the new file, owner-only; `bytes` is the room it needs (0: unknown).
    bool create(qint64 bytes = 0);
    int fd() const { return fd_; }
    // Writes all of `bytes` at the file's position.
    bool write(const QByteArray& bytes);
    // Gives the finished file `mode`, flushes it and links it to `fileName` in the folder, or with
    // `numbered` to the first free "base (n).suffix" after it (as uniqueOutputPath names them).
    // Returns the path shown to the user, or an empty string with failure() telling why.
    QString place(const QString& fileName, mode_t mode, bool numbered);

    FolderWriteFailure failure() const { return failure_; }
    int systemError() const { return systemError_; }
    // Why it failed, for the user: the system's text for a System failure.
    UiText reason() const;
    // Where the opened folder really is (links resolved), whatever its name is now.
    QString openedFolderPath() const;

private:
    bool fail(FolderWriteFailure failure, int systemError = 0);
    void hook(FolderFileStep step, const QString& finalName) const;
    bool isOnlyNameOfFile(const QString& name, const QString& shownPath) const;
    void discard();

    QString folder_;
    int folderFd_ = -1;
    int fd_ = -1;
    QString hiddenName_;
    bool placed_ = false;
    FolderWriteFailure failure_ = FolderWriteFailure::None;
    int systemError_ = 0;
};

// Writes the map as an indented JSON object to a path that must be free: the target is complete
// or absent, and an existing file or link there is never replaced or followed. The file is as open
// as the umask lets a new file be, never more than 0644.
bool writeJsonFile(const QString& path, const QVariantMap& map, QString* error = nullptr);

// The folder checks behind the save-folder dialog. Every answer is a map with "url" (the folder)
// and "error": "" when it went well, else "missing" (no such folder), "notFolder" (a file stands
// there), "invalid" (not a name a folder can have), "exists" (the name is taken) or "failed" (the
// system refused to make it); the dialog words them.
class SaveFolders : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The first of `candidates` (folder URLs, empty ones skipped) that is an existing folder, else
    // `fallback`.
    Q_INVOKABLE static QUrl firstExisting(const QVariantList& candidates, const QUrl& fallback);
    // What the user typed into the path field: an absolute path, "~" or "~/..." (the home
    // folder), a file URL, or a path relative to `current`; it must name an existing folder.
    Q_INVOKABLE static QVariant resolve(const QString& typed, const QUrl& current);
    // Makes the folder `name` inside `parent`; never reuses or replaces what stands there.
    Q_INVOKABLE static QVariant create(const QUrl& parent, const QString& name);
};

} // namespace olm::repair

#pragma once

// File helpers behind saving a result and exporting a report: free names that never overwrite
// anything, a move into such a name that never replaces a file that appeared meanwhile, and an
// all-or-nothing JSON writer.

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

// Moves the finished file `sourcePath` to the first free name that uniqueOutputPath would give,
// without ever replacing a file: a name taken between the choice and the move is skipped for the
// next one. Returns the final path, or an empty string when the move failed (source left as is),
// with the system's text in `error` and its error number in `systemError`.
QString moveToFreeOutputPath(const QString& sourcePath, const QString& folder, const QString& fileName,
                             QString* error = nullptr, int* systemError = nullptr);

// Gives the finished file written under `partial` (by this user, in `folder`) its mode and moves
// it to a free name as moveToFreeOutputPath does. The file is reached through a descriptor opened
// without following a link, and only the regular file this user owns under that name is changed:
// in a folder others may write in, a link or another's file put in its place is never given the
// mode (nor the name). The move counts only when the final name then leads to that same file.
// Returns the final path, or an empty string with the error number in `systemError` (EACCES when
// something else stood in the file's place).
QString placeFinishedFile(const QString& partial, const QString& folder, const QString& fileName, mode_t mode,
                          int* systemError);
// Called with the partial file's path just before placeFinishedFile opens it; for tests that put
// something else in its place. Empty by default.
void setFinishedFileHook(std::function<void(const QString& partial)> hook);

// A short hidden name in `folder` for a file being written, independent of its final name.
QString partialFilePath(const QString& folder);

// Writes the bytes to a new file under partialFilePath(folder), created exclusively and never
// through a link, and checks that every byte reached the disk. Returns its path, or an empty
// string (nothing left behind) with the system's text in `error`. The file is created with `mode`
// less the umask.
QString writeNewFile(const QString& folder, const QByteArray& bytes, QString* error = nullptr, mode_t mode = 0644);

// Writes the map as an indented JSON object to a path that must be free: the target is complete
// or absent, and an existing file or link there is never replaced or followed.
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

#pragma once

// Opening a file the program reads without trusting what stands at its path. A pipe opened for
// reading blocks until a writer appears, and a device or folder is no file to read: the path is
// opened without waiting and what was opened is checked to be a regular file before anything is
// read, so a pipe or device put in a file's place fails at once instead of freezing a job or the
// window.

#include "common/ui_text.h"

#include <QFile>
#include <QString>

class QSettings;

#include <sys/types.h>

namespace olm::repair {

// Opens `path` read-only into `file` (any extra open flags, such as Unbuffered, are added). On
// failure returns false with `error` (when given) holding why: the system's error text, or that the
// path is no regular file (a folder, pipe, socket or device), which also sets `notRegular`.
bool openRegularFile(QFile& file, const QString& path, UiText* error = nullptr,
                     QIODevice::OpenMode extraMode = QIODevice::NotOpen, bool* notRegular = nullptr);

// What tells one file apart from a file put in its place: device, inode, size and modification
// time. Invalid when the file could not be looked at.
struct FileIdentity {
    bool valid = false;
    dev_t device = 0;
    ino_t inode = 0;
    qint64 size = 0;
    qint64 modifiedSeconds = 0;
    qint64 modifiedNanoseconds = 0;
    // The file's permission bits (not part of what tells files apart).
    mode_t permissions = 0;

    // Two identities match only when both are valid and every field agrees.
    bool matches(const FileIdentity& other) const;
};

// The identity of an open file, and of the file at a path (its link followed).
FileIdentity fileIdentity(const QFile& openFile);
FileIdentity fileIdentity(const QString& path);

// Writing into the program's own settings, cache and data folders. A link put where one of our
// files or folders belongs would make a write land on whatever it points at (a file of the user's
// overwritten, a folder of theirs narrowed to 0700): nothing is written through a link.

// Makes the folder `path` (mode `mode`; folders above it as QDir::mkpath would) or accepts the one
// that is there when it is a real folder, no link, owned by the current user; with `narrow`, an
// existing folder is narrowed to `mode`. On failure returns false with `error` (when given) naming
// the folder.
bool makeOwnFolder(const QString& path, UiText* error = nullptr, mode_t mode = 0700, bool narrow = false);

// True when `path` is absent or a real folder (no link) owned by the current user; false with
// `error` (when given) naming the folder otherwise.
bool checkOwnFolder(const QString& path, UiText* error = nullptr);

// The program's own folders lie below the platform's shared locations (the user's cache, config
// and data folders): "<location>/<organisation>/<application>/...". Every folder from the first
// one below such a location down to `path` is made (mode `mode`) or checked as makeOwnFolder does
// and narrowed to `mode`, so a link at any of them (the organisation's folder included) is refused
// with the folder named. A path under no such location has only its own folder made and checked.
bool makeOwnFolderPath(const QString& path, UiText* error = nullptr, mode_t mode = 0700);

// checkOwnFolder for every folder from the first one below the shared location down to `path`.
bool checkOwnFolderPath(const QString& path, UiText* error = nullptr);

// True when a file may be written at `path`: nothing is there yet, or a regular file, no link, of
// the current user's. False with `error` (when given) naming the path otherwise.
bool checkWriteTarget(const QString& path, UiText* error = nullptr);

// checkWriteTarget, and the folder holding `path` is a real folder (no link) of the user's: for a
// file in one of the program's own folders.
bool checkOwnWriteTarget(const QString& path, UiText* error = nullptr);

// The file of a settings store (`settings.fileName()`) may be written: its folders are made or are
// real folders of the user's (0700), and the file is no link. Checked before every write to the
// store, as QSettings itself writes through a link at its path. The file is made (or narrowed to)
// 0600 beforehand: QSettings replaces it keeping the mode it finds.
bool checkSettingsTarget(const QSettings& settings, UiText* error = nullptr);

// Takes the rights of others and of the group off an open file of ours (files in the program's
// folders are the user's alone).
bool keepOwnerOnly(const QFile& file, UiText* error = nullptr);

// Opens `path` for writing (O_CREAT with `mode`, plus `flags` such as O_APPEND or O_TRUNC) without
// following a link, into `file` (opened with `openMode`); a target that is no regular file of the
// user's is refused. On failure returns false with `error` (when given) holding why.
bool openOwnFileForWriting(QFile& file, const QString& path, int flags, mode_t mode, QIODevice::OpenMode openMode,
                           UiText* error = nullptr);

} // namespace olm::repair

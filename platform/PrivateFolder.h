#pragma once

#include <QString>

// A folder inside `parent` that only the current user can enter, for files the program runs.
// Created with owner-only access when missing. An existing one is accepted only when it is a real
// folder (not a symbolic link) that belongs to the current user; wider access bits are taken away.
// Returns the folder's path; throws Failure when the folder cannot be made safe.
QString EnsurePrivateFolder(const QString &parent, const QString &name);

// The name of the current user's private folder for this program, e.g. "valdremo-1000".
QString PrivateFolderName();

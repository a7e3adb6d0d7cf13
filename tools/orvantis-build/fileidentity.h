// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef FILEIDENTITY_H
#define FILEIDENTITY_H

#include <QString>

// What tells a file from one written or put in its place since: the volume,
// the file's number on it, its size and the time it was last written. Two
// identities are compared; an empty one stands for a file that could not be
// looked at.
class FileIdentity
{
public:
    // The file open as FD.
    static QString ofDescriptor(int fd);
    // The file that PATH names now, links followed.
    static QString ofPath(const QString &path);
};

#endif // FILEIDENTITY_H

// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileidentity.h"

#include <QFile>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#ifdef Q_OS_WIN
// Joins the volume serial number, the two halves of the file index, the two halves of the size and
// the two halves of the last-write FILETIME into one string, such as "123 0.4567 0.2048 30.99"; it
// is empty when GetFileInformationByHandle fails.
static QString identityOf(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION status;
    if (!GetFileInformationByHandle(file, &status))
        return QString();
    return QStringLiteral("%1 %2.%3 %4.%5 %6.%7")
        .arg(status.dwVolumeSerialNumber)
        .arg(status.nFileIndexHigh)
        .arg(status.nFileIndexLow)
        .arg(status.nFileSizeHigh)
        .arg(status.nFileSizeLow)
        .arg(status.ftLastWriteTime.dwHighDateTime)
        .arg(status.ftLastWriteTime.dwLowDateTime);
}

QString FileIdentity::ofDescriptor(int fd)
{
    return identityOf(reinterpret_cast<HANDLE>(_get_osfhandle(fd)));
}

QString FileIdentity::ofPath(const QString &path)
{
    // Access 0 reads only the file's attributes, and the three sharing flags let it open while
    // another process writes, renames or deletes the file; OPEN_EXISTING never creates one.
    const HANDLE file = CreateFileW(reinterpret_cast<const wchar_t *>(path.utf16()), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return QString();
    const QString identity = identityOf(file);
    CloseHandle(file);
    return identity;
}
#else
// Device, inode, size and last-write time to the nanosecond, so two writes within one second still
// differ where the file system keeps nanoseconds.
static QString identityOf(const struct stat &status)
{
    return QStringLiteral("%1 %2 %3 %4.%5")
        .arg(status.st_dev)
        .arg(status.st_ino)
        .arg(status.st_size)
        .arg(status.st_mtim.tv_sec)
        .arg(status.st_mtim.tv_nsec);
}

QString FileIdentity::ofDescriptor(int fd)
{
    struct stat status;
    return fstat(fd, &status) == 0 ? identityOf(status) : QString();
}

QString FileIdentity::ofPath(const QString &path)
{
    struct stat status;
    // stat follows symbolic links, so a link gets the identity of the file it names; that is what
    // ofDescriptor gives for the same file once it is open.
    return stat(QFile::encodeName(path).constData(), &status) == 0 ? identityOf(status) : QString();
}
#endif

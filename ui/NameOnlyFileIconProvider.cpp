// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "ui/NameOnlyFileIconProvider.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMimeType>
#include <QStyle>

namespace orvane {

namespace {

QIcon StyleIcon(QStyle::StandardPixmap pixmap) {
    return QApplication::style()->standardIcon(pixmap);
}

} // namespace

// The same pictures as Qt's provider shows when no desktop theme supplies file icons.
NameOnlyFileIconProvider::NameOnlyFileIconProvider()
    : homePath_(QDir::homePath()), driveIcon_(StyleIcon(QStyle::SP_DriveHDIcon)),
      folderIcon_(StyleIcon(QStyle::SP_DirIcon)),
      folderLinkIcon_(StyleIcon(QStyle::SP_DirLinkIcon)),
      homeIcon_(StyleIcon(QStyle::SP_DirHomeIcon)), fileIcon_(StyleIcon(QStyle::SP_FileIcon)),
      fileLinkIcon_(StyleIcon(QStyle::SP_FileLinkIcon)) {}

QIcon NameOnlyFileIconProvider::icon(const QFileInfo& info) const {
    if (info.isRoot())
        return driveIcon_;
    if (info.isFile())
        return info.isSymLink() ? fileLinkIcon_ : fileIcon_;
    if (info.isDir()) {
        if (info.isSymLink())
            return folderLinkIcon_;
        return info.absoluteFilePath() == homePath_ ? homeIcon_ : folderIcon_;
    }
    return {};
}

QString NameOnlyFileIconProvider::type(const QFileInfo& info) const {
    // Qt's own names for drives, folders, links and the rest never look inside a file.
    if (!info.isFile())
        return QFileIconProvider::type(info);
    // By the name's pattern only: the name-only lookup neither opens nor even stats the file.
    const QMimeType mimeType =
        mimeDatabase_.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    return mimeType.comment().isEmpty() ? mimeType.name() : mimeType.comment();
}

} // namespace orvane

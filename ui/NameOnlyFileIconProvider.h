// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <QFileIconProvider>
#include <QIcon>
#include <QMimeDatabase>
#include <QString>

namespace orvane {

// Icons and type names for the save dialog's file list, told from each file's name and kind
// alone. Qt's own provider, and the desktop themes it asks, open files to guess their type by
// content; a read that never returns (/proc/kmsg) would hang the dialog and the whole tool.
class NameOnlyFileIconProvider : public QFileIconProvider {
public:
    NameOnlyFileIconProvider();

    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;

private:
    QMimeDatabase mimeDatabase_;
    QString homePath_;
    QIcon driveIcon_;
    QIcon folderIcon_;
    QIcon folderLinkIcon_;
    QIcon homeIcon_;
    QIcon fileIcon_;
    QIcon fileLinkIcon_;
};

} // namespace orvane

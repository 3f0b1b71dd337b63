#include "ConfigFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <system_error>

#include <cstring>
#include <unistd.h>

namespace orvane {
namespace {

// The file that a save to `path` writes: QSaveFile follows symbolic links, dangling ones too.
QString ResolvedTarget(const QString& path) {
    QFileInfo info(path);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.filePath();
}

// QSaveFile reports why it could not open in its own words; the user is shown the system's.
// Learn it by repeating the attempt without changing anything: open an existing file for
// writing without truncating it, or create a missing one exclusively and remove it again.
int CreateErrorCode(const QString& chosenPath) {
    const QString path = ResolvedTarget(chosenPath);
    const bool exists = QFileInfo::exists(path);
    const QByteArray name = QFile::encodeName(path);
    const int fd = exists ? ::open(name.constData(), O_WRONLY)
                          : ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    const int error = errno;
    if (fd >= 0) {
        ::close(fd);
        if (!exists)
            ::unlink(name.constData());
    }
    return fd >= 0 ? 0 : error;
}

QString SystemErrorText(int code) {
    return TrimSystemText(QString::fromLocal8Bit(std::strerror(code)));
}

QString CannotCreate(const QString& path, const QSaveFile& file) {
    const int code = CreateErrorCode(path);
    return CannotCreateMessage(path, code != 0 ? SystemErrorText(code) : file.errorString());
}

bool SyncToDisk(QSaveFile& file) {
    return ::fsync(file.handle()) == 0;
}

// Every byte must reach the disk before the file may replace the old one: QSaveFile::commit()
// flushes its own buffer without checking the result, so a full disk would go unnoticed there.
bool WriteAndSync(QSaveFile& file, std::string_view bytes) {
    const auto size = static_cast<qint64>(bytes.size());
    if (file.write(bytes.data(), size) != size)
        return false;
    while (file.bytesToWrite() > 0) { // flush() writes one buffered block per call
        if (!file.flush())
            return false;
    }
    return file.flush() && SyncToDisk(file);
}

} // namespace

void WriteConfigFile(const QString& path, std::string_view bytes) {
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        throw SaveError(CannotCreate(path, file));
    if (!WriteAndSync(file, bytes)) {
        file.cancelWriting();
        throw SaveError(StreamWriteErrorMessage());
    }
    if (!file.commit()) {
        // The text is complete; only giving it the target's name failed (the name is too long
        // for the file system, say), so the file itself could not be created.
        if (file.error() == QFileDevice::RenameError)
            throw SaveError(CannotCreate(path, file));
        throw SaveError(StreamWriteErrorMessage());
    }
}

} // namespace orvane

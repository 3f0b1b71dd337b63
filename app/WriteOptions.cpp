// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "app/WriteOptions.h"

#include "app/FileMode.h"

#include <array>

namespace orvane {

namespace {

constexpr QLatin1StringView kWrite("write");
constexpr QLatin1StringView kForce("force");
constexpr QLatin1StringView kGroup("group");
constexpr QLatin1StringView kMode("mode");
constexpr QLatin1StringView kVerbose("verbose");

// Options that end the tool before anything is written.
constexpr std::array<QLatin1StringView, 3> kAnsweringOptions{
    QLatin1StringView("help"), QLatin1StringView("help-all"), QLatin1StringView("version")};

struct ValueOption {
    Field field;
    const char* name;
    const char* valueName;
};

// Named after the captions beside the window's fields.
constexpr std::array<ValueOption, 5> kValueOptions{{
    {Field::Host, "database-host", "host"},
    {Field::Name, "database-name", "name"},
    {Field::User, "database-user", "user"},
    {Field::AdminUser, "admin-user", "user"},
    {Field::TablePrefix, "table-prefix", "prefix"},
}};

constexpr std::array<const char*, 3> kPasswordOptions{
    "database-password",
    "admin-password",
    "add-member-password",
};

// "--name=value", "--name" or, as Qt's options allow, "-name": the option's name.
QString OptionName(const QString& argument) {
    if (!argument.startsWith(u'-'))
        return {};
    const QString name = argument.mid(argument.startsWith(QStringLiteral("--")) ? 2 : 1);
    return name.section(u'=', 0, 0);
}

} // namespace

void AddWriteOptions(QCommandLineParser& parser) {
    parser.addOption(QCommandLineOption(
        QString(kWrite), QStringLiteral("Writes config.php to <path> without a window or display."),
        QStringLiteral("path")));
    for (const ValueOption& option : kValueOptions) {
        const QString startup = QString::fromUtf8(StartupText(option.field));
        parser.addOption(
            QCommandLineOption(QString::fromLatin1(option.name),
                               QStringLiteral("%1 (default: %2).")
                                   .arg(QString::fromUtf8(Caption(option.field)), startup),
                               QString::fromLatin1(option.valueName), startup));
    }
    parser.addOption(QCommandLineOption(
        QString(kForce), QStringLiteral("With --write: replaces a file that is already there.")));
    QCommandLineOption group(
        QString(kGroup),
        QStringLiteral("With --write: gives the file this group (a name or number), as the file "
                       "takes its name."),
        QStringLiteral("group"));
    QCommandLineOption mode(
        QString(kMode),
        QStringLiteral("With --write: gives the file exactly these permissions, as install -m "
                       "takes them (640, u=rw,g=r), as the file takes its name. A new file "
                       "otherwise gets 640 less the umask (umask 077 makes it 600)."),
        QStringLiteral("mode"));
#ifdef Q_OS_WIN
    // Still parsed, to be refused with the reason; a Windows file takes its folder's rights.
    group.setFlags(QCommandLineOption::HiddenFromHelp);
    mode.setFlags(QCommandLineOption::HiddenFromHelp);
#endif
    parser.addOption(group);
    parser.addOption(mode);
    parser.addOption(QCommandLineOption(
        QString(kVerbose),
        QStringLiteral("With --write: prints one line naming the file written.")));
}

std::optional<QString> PasswordOptionRefusal(const QStringList& arguments) {
    for (const QString& argument : arguments.mid(1)) {
        const QString name = OptionName(argument);
        for (const char* password : kPasswordOptions) {
            if (name == QLatin1String(password)) {
                return QStringLiteral(
                           "--%1: passwords are not taken from the command line, where other "
                           "users can read them. Give the three passwords on standard input, one "
                           "line each (database, admin, add-member page), or type them at the "
                           "prompts.")
                    .arg(name);
            }
        }
    }
    return std::nullopt;
}

bool WriteRequested(const QCommandLineParser& parser) {
    return parser.isSet(QString(kWrite));
}

std::optional<QString> OptionNeedingWrite(const QCommandLineParser& parser) {
    QStringList names{kForce, kGroup, kMode, kVerbose};
    for (const ValueOption& option : kValueOptions)
        names << QString::fromLatin1(option.name);
    for (const QString& name : names) {
        if (parser.isSet(name))
            return name;
    }
    return std::nullopt;
}

std::variant<WriteRequest, QString> ReadWriteRequest(const QCommandLineParser& parser) {
    for (const QLatin1StringView name : kAnsweringOptions) {
        if (parser.isSet(QString(name)))
            return QStringLiteral("--%1 cannot be used with --write.").arg(name);
    }
    WriteRequest request;
    request.path = parser.value(QString(kWrite));
    if (request.path.isEmpty())
        return QStringLiteral("--write needs the path of the file to write.");
    request.force = parser.isSet(QString(kForce));
    request.verbose = parser.isSet(QString(kVerbose));
    if (parser.isSet(QString(kGroup)))
        request.group = parser.value(QString(kGroup));
    if (parser.isSet(QString(kMode))) {
        request.mode = ParseMode(parser.value(QString(kMode)).toStdString());
        if (!request.mode)
            return QStringLiteral("--mode takes permissions as install -m does, such as 640 or "
                                  "u=rw,g=r, not '%1'.")
                .arg(parser.value(QString(kMode)));
    }
    if (request.ToStandardOutput()) {
        for (const QLatin1StringView name : {kForce, kGroup, kMode}) {
            if (parser.isSet(QString(name)))
                return QStringLiteral("--%1 cannot be used when writing to standard output (-).")
                    .arg(name);
        }
    }
    for (const ValueOption& option : kValueOptions)
        request.values[option.field] = parser.value(QString::fromLatin1(option.name));
    return request;
}

} // namespace orvane

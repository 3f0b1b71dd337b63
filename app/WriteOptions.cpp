// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "app/WriteOptions.h"

#include <array>

using namespace orvane;

namespace {

constexpr QLatin1StringView kWrite("write");
constexpr QLatin1StringView kForce("force");
constexpr QLatin1StringView kVerbose("verbose");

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
    QStringList names{kForce, kVerbose};
    for (const ValueOption& option : kValueOptions)
        names << QString::fromLatin1(option.name);
    for (const QString& name : names) {
        if (parser.isSet(name))
            return name;
    }
    return std::nullopt;
}

QString WritePath(const QCommandLineParser& parser) {
    return parser.value(QString(kWrite));
}

FieldMap<QString> ValuesFromOptions(const QCommandLineParser& parser) {
    FieldMap<QString> texts;
    for (const ValueOption& option : kValueOptions)
        texts[option.field] = parser.value(QString::fromLatin1(option.name));
    return texts;
}

bool ForceRequested(const QCommandLineParser& parser) {
    return parser.isSet(QString(kForce));
}

bool VerboseRequested(const QCommandLineParser& parser) {
    return parser.isSet(QString(kVerbose));
}

// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
// The tool's copy of Qt's own command-line options (app/QtOptions.cpp) against the Qt in use:
// every option that Qt's help lists is in the copy, with a value where Qt's takes one, and Qt
// takes every option of the copy out of the command line of a widgets program on X11, so that
// none is refused by the tool nor left over for it.
#include "app/QtOptions.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <cstdio>
#include <vector>

namespace {

// The two halves that need an application object of their own run in a child process.
constexpr char kProbeVariable[] = "ORVANE_QT_OPTIONS_PROBE";

// Prints Qt's help with Qt's options, as any Qt program's --help-all does, and ends.
[[noreturn]] void PrintQtHelp(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.process(QStringList{QStringLiteral("probe"), QStringLiteral("--help-all")});
    std::exit(3); // process() ends the program
}

// Makes a widgets application on X11 with every option of the copy and prints what Qt left.
int PrintLeftOver(int argc, char* argv[]) {
    std::vector<QByteArray> words{argv[0], "-platform", "xcb"};
    for (const QCommandLineOption& option : orvane::QtOwnOptions()) {
        const QString name = option.names().constFirst();
        if (name == QLatin1String("platform"))
            continue;
        words.push_back('-' + name.toLatin1());
        if (option.valueName().isEmpty())
            continue;
        // Values that Qt accepts quietly and that change nothing here.
        if (name == QLatin1String("display"))
            words.push_back(qgetenv("DISPLAY"));
        else if (name.contains(QLatin1String("geometry")))
            words.emplace_back("100x100+10+10");
        else if (name == QLatin1String("qmljsdebugger"))
            words.emplace_back("port:0");
        else if (name == QLatin1String("style"))
            words.emplace_back("fusion");
        else if (name == QLatin1String("visual"))
            words.emplace_back("0");
        else
            words.emplace_back("value");
    }
    std::vector<char*> arguments;
    arguments.reserve(words.size() + 1);
    for (QByteArray& word : words)
        arguments.push_back(word.data());
    arguments.push_back(nullptr);
    int count = int(arguments.size()) - 1;
    { const QApplication application(count, arguments.data()); }
    for (int i = 1; i < count; ++i)
        std::printf("%s\n", arguments[size_t(i)]);
    Q_UNUSED(argc);
    return 0;
}

QStringList ProbeOutput(const QString& probe, const QProcessEnvironment& environment) {
    QProcess child;
    QProcessEnvironment childEnvironment = environment;
    childEnvironment.insert(QString::fromLatin1(kProbeVariable), probe);
    child.setProcessEnvironment(childEnvironment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {});
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit) {
        child.kill();
        child.waitForFinished(5000);
        return {QStringLiteral("(the %1 probe did not finish)").arg(probe)};
    }
    return QString::fromLocal8Bit(child.readAllStandardOutput())
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// An X server of the test's own for the X11 plugin.
class Xvfb {
public:
    Xvfb() {
        server_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                               QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (server_.waitForStarted(10000) && server_.waitForReadyRead(30000))
            display_ = QLatin1Char(':') + QString::fromLatin1(server_.readLine().trimmed());
    }
    ~Xvfb() {
        server_.terminate();
        if (!server_.waitForFinished(10000))
            server_.kill();
        server_.waitForFinished(5000);
    }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;
    QString Display() const { return display_; }

private:
    QProcess server_;
    QString display_;
};

} // namespace

class QtOptionsTest : public QObject {
    Q_OBJECT

private slots:
    void everyOptionOfQtsHelpIsInTheCopy() {
        QMap<QString, bool> copy; // name -> takes a value
        for (const QCommandLineOption& option : orvane::QtOwnOptions())
            copy.insert(option.names().constFirst(), !option.valueName().isEmpty());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        const QStringList help = ProbeOutput(QStringLiteral("help"), environment);
        // "  --platform <platformName[:options]>  QPA plugin. ..." and "  --reverse  Sets ..."
        static const QRegularExpression optionLine(QStringLiteral("^  --?([a-z]+)( <[^>]+>)?"));
        QStringList listed;
        for (const QString& line : help) {
            const QRegularExpressionMatch match = optionLine.match(line);
            if (!match.hasMatch())
                continue;
            const QString name = match.captured(1);
            if (name == QLatin1String("help") || name == QLatin1String("h"))
                continue;
            listed << name;
            QVERIFY2(copy.contains(name),
                     qPrintable(QStringLiteral("Qt's -%1 is missing").arg(name)));
            QCOMPARE(copy.value(name), match.hasCaptured(2));
        }
        // Qt 6's help lists at least these; an empty or changed help would pass the loop above.
        for (const char* name :
             {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
              "qwindowicon", "qwindowtitle", "reverse", "session", "qmljsdebugger"})
            QVERIFY2(listed.contains(QLatin1String(name)), name);
    }

    void qtTakesEveryOptionOfTheCopy() {
        const Xvfb xvfb;
        QVERIFY2(!xvfb.Display().isEmpty(), "Xvfb did not start");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), xvfb.Display());
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        QCOMPARE(ProbeOutput(QStringLiteral("take"), environment), QStringList());
    }
};

int main(int argc, char* argv[]) {
    const QByteArray probe = qgetenv(kProbeVariable);
    if (probe == "help")
        PrintQtHelp(argc, argv);
    if (probe == "take")
        return PrintLeftOver(argc, argv);
    QCoreApplication application(argc, argv);
    QtOptionsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_qtoptions.moc"
